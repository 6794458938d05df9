// The shared data module: its own connection's after-connect step, the
// company switch, and the grids' translation file beside the host.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "database/U_Datamodule_Library.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/GridLocalizer.h"
#include "suite/Installation.h"
#include "suite/Security.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

// Opens the statement in a query that names no connection, so a data module must already be alive
// when a test calls this. The open is also what makes that module's connection log in, and a login
// failure comes out of here as an exception.
QVariant scalar(const QString& sql) {
    db::Query q;
    q.setSql({sql});
    q.open();
    return q.field(0).value();
}

// An installation whose module account can log in by itself.
struct Installation {
    // Everything a data module reads must be in place before one is constructed, so each test
    // declares this object first. The folder member is declared last but is already built when the
    // body runs.
    Installation() {
        auto s = suite::Installation::readSettings(folder.path());
        s.serviceName = folder.path();
        s.accountUser = QStringLiteral("REQUISICOES");
        s.accountPassword = QStringLiteral("conta-do-modulo-1");
        suite::Installation::writeSettings(folder.path(), s);
        // The settings hold what the module logs in with; this gives the database user the same
        // password, so both must come from the same fields.
        suite::Security::setUserPassword(folder.path(), s.accountUser, s.accountPassword);
        qputenv("ORBEX_INSTALLATION", folder.path().toUtf8());
    }
    // Runs before the folder member is destroyed, so the variable does not outlive the folder it
    // names.
    ~Installation() { qunsetenv("ORBEX_INSTALLATION"); }
    testsupport::TempSuiteFolder folder;
};

TEST(DataModule, OwnConnectionSetsRoleNlsAndDefaultCompanyOne) {
    Installation inst;
    TDataModule_Library dm;
    // The delivered list names the installation's service and account, never
    // the role password.
    EXPECT_EQ(dm.Database1->paramValue(QStringLiteral("SERVER NAME")), inst.folder.path());
    EXPECT_EQ(dm.Database1->paramValue(QStringLiteral("USER NAME")), QStringLiteral("REQUISICOES"));
    const QString role = suite::Installation::readSettings(inst.folder.path()).rolePassword;
    // contains() is true for an empty string, so an empty password would fail the next check for
    // the wrong reason.
    ASSERT_FALSE(role.isEmpty());
    EXPECT_FALSE(dm.Database1->params().join(QLatin1Char('\n')).contains(role));

    // Without DBSync the first query connects by itself.
    QStringList list = dm.Database1->params();
    // With the entry gone the connection is told no company, yet the query below must still answer
    // 1. The list has to change before that query, because it opens the connection.
    list.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("DEFAULT COMPANY=")); });
    dm.Database1->setParams(list);
    EXPECT_EQ(scalar(QStringLiteral("select ORBEX.PKG_ORBEX.Get_Empresa EMPRESA from dual")).toDouble(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select user from dual")).toString(), QStringLiteral("REQUISICOES"));
    // The cast holds only because the handle behind this connection is a suite session, and the
    // queries above have already opened it.
    auto* session = static_cast<suite::Session*>(dm.Database1->nativeHandle());
    EXPECT_TRUE(session->state().enabledRoles.contains(QStringLiteral("ORBEX_USER")));
}

TEST(DataModule, DefaultCompanyParameterAndSetEmpresa) {
    Installation inst;
    TDataModule_Library dm;
    QStringList list = dm.Database1->params();
    // Relies on the delivered list holding exactly "DEFAULT COMPANY=1"; with other text nothing
    // would be replaced and the 7 would not arrive.
    list.replaceInStrings(QStringLiteral("DEFAULT COMPANY=1"), QStringLiteral("DEFAULT COMPANY=7"));
    dm.Database1->setParams(list);
    EXPECT_EQ(scalar(QStringLiteral("select ORBEX.PKG_ORBEX.Get_Empresa from dual")).toDouble(), 7);
    // The session is already open with company 7 from the query above, so this switches it while
    // in use.
    dm.SetEmpresa(12);
    EXPECT_EQ(scalar(QStringLiteral("select ORBEX.PKG_ORBEX.Get_Empresa from dual")).toDouble(), 12);
}

TEST(DataModule, WrongRolePasswordEndsTheConnectionAttempt) {
    Installation inst;
    auto s = suite::Installation::readSettings(inst.folder.path());
    s.rolePassword = QStringLiteral("ERRADA123");
    // Only the role password is spoilt and the account's own stays right, so the attempt gets past
    // the account's password and fails at the role. The file must be rewritten before the module
    // is created.
    suite::Installation::writeSettings(inst.folder.path(), s);
    TDataModule_Library dm;
    EXPECT_THROW(scalar(QStringLiteral("select 1 from dual")), db::DatabaseError);
    EXPECT_FALSE(dm.Database1->connected());
}

// A translation file beside the host executable.
struct HostFolder {
    explicit HostFolder(const QByteArray& ini) {
        // A null array means that no file is written at all, which an empty but non-null array
        // would not express.
        if (!ini.isNull()) {
            QFile f(QDir(dir.path()).filePath(QStringLiteral("traducaodevexpress.ini")));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        TDataModule_Library::setHostFolder(dir.path());
    }
    // The host folder is static and would carry over into later tests, pointing at a temporary
    // directory that is removed right after this body.
    ~HostFolder() { TDataModule_Library::setHostFolder({}); }
    QTemporaryDir dir;
};

// With sections ENU, PTB and ESP the second one supplies "Sem dados". With a single section the
// second position lies past the end, so the only one is used and gives "Nada". Without a file the
// caller's own default text comes back.
TEST(DataModule, GridTranslationsComeFromTheFileBesideTheHost) {
    struct Case {
        const char* name;
        QByteArray ini;
        bool active;
        QString text;
    } cases[] = {
        {"missing file", QByteArray(), false, QStringLiteral("builtin")},
        {"second language chosen", "[ENU]\nNoData=No data\n[PTB]\nNoData=Sem dados\n[ESP]\nNoData=Sin datos\n", true,
         QStringLiteral("Sem dados")},
        {"one language clamped", "[PTB]\nNoData=Nada\n", true, QStringLiteral("Nada")},
    };
    for (const Case& c : cases) {
        // Declared before the module so that the folder is set when the module is constructed and
        // is reset only after the module is gone.
        HostFolder host(c.ini);
        TDataModule_Library dm;
        EXPECT_EQ(dm.cxLocalizer->active(), c.active) << c.name;
        EXPECT_EQ(dm.cxLocalizer->text(QStringLiteral("NoData"), QStringLiteral("builtin")), c.text) << c.name;
    }
    EXPECT_EQ(ui::GridLocalizer::current(), nullptr) << "a freed localizer is no longer current";
}

}  // namespace
