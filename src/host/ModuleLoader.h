#pragma once
// The requisition module as the host sees it: a library loaded with dlopen
// and its three exports, called in their order (DBSync, executa_requisicao,
// LibExit). The host links nothing of the module; a failure inside an export
// reaches the caller as HostFailure(kExitModuleFailed).
#include <QString>

namespace host {

class ModuleLoader {
public:
    explicit ModuleLoader(QString path);
    // Releases the module when the caller did not (LibExit, then dlclose),
    // reporting nothing. Must run while the application object exists: the
    // module frees its windows on the way out.
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // librequisicoes.so in the folder of the running executable.
    static QString besideExecutable();
    const QString& path() const { return path_; }

    // Loads the library and resolves the exports; throws
    // HostFailure(kExitModuleLoad) naming the library and the loader's reason.
    void load();
    // Hands the host's open session to the module.
    void dbSync(void* databaseHandle);
    // Opens the requisition maintenance; modal: returns when it was closed.
    void open(bool modal);
    // LibExit, then unloads the library (also when LibExit failed, which is
    // then reported).
    void release();

private:
    using DBSyncFn = void (*)(void*, void*, void*);
    using ExecutaFn = void (*)(void*, bool);
    using LibExitFn = void (*)();

    void* symbol(const char* name);
    template <class Call>
    void guarded(Call&& call);
    void unload() noexcept;

    QString path_;
    void* library_ = nullptr;
    DBSyncFn dbSync_ = nullptr;
    ExecutaFn executa_ = nullptr;
    LibExitFn libExit_ = nullptr;
};

}  // namespace host
