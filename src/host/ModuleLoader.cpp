/*
 * Loads the module's shared library, calls its exports and unloads it. load must succeed before
 * dbSync and open, which call through pointers that are null until then. These calls and the one
 * in release go through guarded, which turns foreign exceptions into HostFailure. release is the
 * normal end; the destructor does the same work silently if release was not reached.
 */
#include "host/ModuleLoader.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <utility>

#include "host/HostFailure.h"

namespace host {
namespace {

QString lastLoaderError() {
    const char* e = dlerror();
    return e ? QString::fromLocal8Bit(e) : QStringLiteral("erro desconhecido");
}

}  // namespace

ModuleLoader::ModuleLoader(QString path) : path_(std::move(path)) {}

ModuleLoader::~ModuleLoader() {
    if (!library_) return;
    if (libExit_) {
        try {
            libExit_();
        } catch (...) {
            // Already leaving on another failure; unloading still follows.
        }
    }
    unload();
}

QString ModuleLoader::besideExecutable() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("librequisicoes.so"));
}

void* ModuleLoader::symbol(const char* name) {
    // Clears any older error, so the reason read below belongs to this dlsym.
    dlerror();
    void* s = dlsym(library_, name);
    if (!s) {
        // Copied before unload, since dlclose may replace the loader's message. Unloading leaves
        // library_ null, so the destructor does not call LibExit on a half resolved module.
        const QString reason = lastLoaderError();
        unload();
        throw HostFailure(kExitModuleLoad, QStringLiteral("Não foi possível carregar o módulo %1: %2").arg(path_, reason));
    }
    return s;
}

void ModuleLoader::load() {
    if (library_) return;
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps the module's symbols from libraries loaded later.
    library_ = dlopen(QFile::encodeName(path_).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library_)
        throw HostFailure(kExitModuleLoad,
                          QStringLiteral("Não foi possível carregar o módulo %1: %2").arg(path_, lastLoaderError()));
    dbSync_ = reinterpret_cast<DBSyncFn>(symbol("DBSync"));
    executa_ = reinterpret_cast<ExecutaFn>(symbol("executa_requisicao"));
    libExit_ = reinterpret_cast<LibExitFn>(symbol("LibExit"));
}

template <class Call>
void ModuleLoader::guarded(Call&& call) {
    try {
        call();
    } catch (const HostFailure&) {
        // Keeps the exit code it already carries instead of becoming kExitModuleFailed.
        throw;
    } catch (const std::exception& e) {
        throw HostFailure(kExitModuleFailed, QStringLiteral("Falha no módulo: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        throw HostFailure(kExitModuleFailed, QStringLiteral("Falha no módulo: exceção desconhecida"));
    }
}

void ModuleLoader::dbSync(void* databaseHandle) {
    guarded([&] { dbSync_(nullptr, databaseHandle, nullptr); });
}

void ModuleLoader::open(bool modal) {
    guarded([&] { executa_(nullptr, modal); });
}

void ModuleLoader::release() {
    if (!library_) return;
    // Taken out before the call, so no later path can run LibExit again.
    const LibExitFn libExit = std::exchange(libExit_, nullptr);
    try {
        guarded([&] { libExit(); });
    } catch (...) {
        unload();
        throw;
    }
    unload();
}

void ModuleLoader::unload() noexcept {
    // The export pointers lead into the library and are invalid once it is closed, so they are
    // cleared with it.
    if (library_) dlclose(library_);
    library_ = nullptr;
    dbSync_ = nullptr;
    executa_ = nullptr;
    libExit_ = nullptr;
}

}  // namespace host
