// orbex-host: the host application of the suite. Logs a user in on a
// database folder, sets the session up, leaves the connection parameters
// for the module, loads librequisicoes.so with dlopen and calls its exports
// in their order. Every failure is one line on standard error and an exit
// code of its own (HostFailure.h).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "host/DatabaseFolder.h"
#include "host/HostFailure.h"
#include "host/HostOptions.h"
#include "host/HostSession.h"
#include "host/LoginWindow.h"
#include "host/ModuleLoader.h"
#include "host/Snapshot.h"

namespace {

using namespace host;

int report(const HostFailure& failure) {
    QString line = failure.message();
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    std::fprintf(stderr, "orbex-host: %s\n", line.toLocal8Bit().constData());
    return failure.code();
}

// The database folder of the options, made absolute: the one given, or the
// demo database, created on first use and upgraded when an earlier version
// made it. Throws unless it is sound.
QString databaseFolder(const HostOptions& options) {
    const bool demo = options.databaseFolder.isEmpty();
    const QString folder =
        QDir::cleanPath(QDir().absoluteFilePath(demo ? DatabaseFolder::defaultDemoFolder() : options.databaseFolder));
    if (demo && DatabaseFolder::isMissing(folder)) {
        std::printf("orbex-host: criando o banco de demonstração em %s\n", QFile::encodeName(folder).constData());
        std::fflush(stdout);
        DatabaseFolder::createDemo(folder);
    } else if (demo) {
        DatabaseFolder::upgradeDemo(folder);
    }
    DatabaseFolder::verify(folder);
    return folder;
}

// Logs on with the password of the command line, which is wiped afterwards.
std::unique_ptr<HostSession> logonWithPassword(const QString& folder, HostOptions& options) {
    QString password = *std::exchange(options.password, std::nullopt);
    const auto wipe = qScopeGuard([&] { password.fill(QLatin1Char('\0')); });
    return HostSession::logon(folder, options.user, password);
}

// Asks in the login window until the logon succeeds; null when cancelled.
std::unique_ptr<HostSession> logonInWindow(const QString& folder, const QString& user, int language) {
    std::unique_ptr<HostSession> session;
    LoginWindow window(
        [&](const QString& name, const QString& password) -> QString {
            try {
                session = HostSession::logon(folder, name, password);
                return {};
            } catch (const HostFailure& f) {
                return f.code() == kExitLogon ? logonDeniedText(language) : f.message();
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            }
        },
        user, language);
    if (window.exec() != QDialog::Accepted) return nullptr;
    return session;
}

// Opens the requisition maintenance in the mode the options ask for and
// returns when the host may release the module.
void runModule(ModuleLoader& module, const HostOptions& options) {
    if (!options.snapshotFile.isEmpty()) {
        module.open(false);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        Snapshot::save(Snapshot::findModuleWindow(), options.snapshotFile);
        return;
    }
    if (!options.modeless) {
        module.open(true);
        return;
    }
    module.open(false);
    // Closing a module window hides it, which ends the loop once no window
    // is left visible.
    if (Snapshot::findModuleWindow()) QApplication::exec();
}

// Everything that needs the application object: the login window when no
// password was given, the session set up for the module, the module loaded,
// run and released (LibExit, then unloaded) before returning.
void runHost(const QString& folder, std::unique_ptr<HostSession>& session, const HostOptions& options) {
    if (!session) session = logonInWindow(folder, options.user, options.language);
    if (!session) throw HostFailure(kExitLogon, QStringLiteral("Login cancelado."));
    session->prepareForModule(options.language);
    // The module reads its installation settings from here when it must
    // open a connection of its own.
    qputenv("ORBEX_INSTALLATION", QFile::encodeName(folder));

    ModuleLoader module(ModuleLoader::besideExecutable());
    try {
        module.load();
    } catch (const HostFailure&) {
        session->discardModuleParameters();
        throw;
    }
    module.dbSync(session->handle());
    runModule(module, options);
    module.release();
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    HostOptions options;
    try {
        options = HostOptions::parse(args);
    } catch (const HostFailure& f) {
        return report(f);
    }
    if (options.help) {
        std::fputs(HostOptions::usageText().toLocal8Bit().constData(), stdout);
        return kExitOk;
    }
    if (options.passwordFromStdin) options.password = readPasswordLine();

    // The folder and a logon with a given password need no display, so
    // their failures read the same with or without one. The session is
    // declared before the application object, which outlives the module:
    // the module goes first, the session closes last.
    QString folder;
    std::unique_ptr<HostSession> session;
    try {
        folder = databaseFolder(options);
        if (options.password) session = logonWithPassword(folder, options);
    } catch (const HostFailure& f) {
        return report(f);
    }

    // A picture needs no screen: without a platform chosen, draw offscreen.
    if (!options.snapshotFile.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        runHost(folder, session, options);
    } catch (const HostFailure& f) {
        return report(f);
    }
    return kExitOk;
}
