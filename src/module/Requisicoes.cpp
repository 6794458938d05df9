#include "module/Requisicoes.h"

#include <QApplication>

#include "database/U_Datamodule_Library.h"
#include "database/U_Rotinas.h"
#include "errors/U_Erro.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "module/ModuleApplication.h"
#include "platform/db/Database.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/LocalClock.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "requisitions/U_Requisicao_Novo.h"

namespace {

// The library's main block runs when the library is loaded into a process
// that already has its GUI application (the host's); a program that links
// the library before creating its application (a test) runs it through the
// first export instead.
__attribute__((constructor)) void libraryLoad() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) ModuleApplication::load();
}

__attribute__((destructor)) void libraryUnload() {
    if (QCoreApplication::instance()) ModuleApplication::unload();
}

// The language number of a parameter text; 1 when missing or not a number.
int languageOf(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 1;
}

}  // namespace

extern "C" void DBSync(void* /*application*/, void* databaseHandle, void* /*reserved*/) {
    ModuleApplication::load();
    ModuleApplication* app = ModuleApplication::instance();
    app->HandleNeeded();
    app->OnException = [](QObject* sender, std::exception_ptr e) {
        if (!F_Erro) std::rethrow_exception(e);  // released: the plain box shows it
        F_Erro->Translate(sender, e);
    };
    ui::ExceptionHook::set([app](std::exception_ptr e) { app->handleException(app, e); });

    db::Database* database = DataModule_Library->Database1;
    database->closeDatasets();
    database->close();
    database->adoptHandle(databaseHandle);
    const QString params = DataModule_Library->LeParametrosDaSessao();
    database->detachHandle();
    if (params.isEmpty()) {
        // The host left this session nothing: the module would run with no
        // server, user, company or language of its own. It says so and stays
        // unsynchronised rather than go on with an empty list.
        database->setParams(QStringList());
        ui::MessageDialogs::error(QStringLiteral(
            "Os parâmetros da sessão não foram encontrados: o aplicativo deve preparar a sessão antes de "
            "abrir este módulo."));
        return;
    }
    database->setParams(params.split(QStringLiteral("\r\n")));
    database->adoptHandle(databaseHandle);

    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(
        languageOf(database->paramValue(QStringLiteral("LANGUAGE"))));
}

extern "C" void executa_requisicao(void* /*application*/, bool modal) {
    ModuleApplication::load();
    auto* window = framework::CreateForm<TF_Requisicao_Novo>();
    ModuleApplication::instance()->own(window);
    if (!modal) {
        window->show();
        return;
    }
    // The window is freed before returning, whether it was shown or not.
    std::unique_ptr<TF_Requisicao_Novo> owned(window);
    const QDateTime server = DataHoraDoServidor();
    const QDateTime local = ui::LocalClock::now();
    constexpr qint64 kLimit = 3 * 3600 * 1000;  // 0.125 day in ms; exactly three hours passes
    const qint64 apart = server.msecsTo(local);
    if (apart > kLimit || apart < -kLimit) {
        ui::MessageDialogs::show(ui::MsgKind::Warning, QString(),
                                 QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                                 ui::MsgButton::Ok);
        return;
    }
    ui::ModalRunner::exec(window);
}

extern "C" void LibExit() {
    if (!ModuleApplication::loaded()) return;
    ui::ExceptionHook::set({});
    auto release = [](auto*& global) {
        auto* object = global;
        global = nullptr;
        delete object;
    };
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_Erro);
    release(DataModule_Library);
}
