// orbex-db init with demo or benchmark data: the demo folder passes the
// integrity check and its users log in with the demo password or the one
// given; a wrong combination of options is a usage error, a refused run is
// one line on standard error, and neither leaves data behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "suite/EngineError.h"
#include "suite/Security.h"
#include "support/TestSupport.h"

namespace {

using testsupport::runDbTool;

// Only an EngineError counts as a refused login; any other exception leaves this function and
// fails the test.
bool logsIn(const QString& folder, const char* user, const char* password) {
    try {
        suite::Security::verifyUser(folder, QString::fromLatin1(user), QString::fromLatin1(password));
        return true;
    } catch (const suite::EngineError&) {
        return false;
    }
}

// Builds the path only. The folder is left for init to make, which the tests of refused runs
// depend on.
QString folderIn(const QTemporaryDir& tmp, const char* name) { return QDir(tmp.path()).filePath(QString::fromLatin1(name)); }

TEST(OrbexDbDemo, InitDemoGivesAFolderToExploreThatPassesTheCheck) {
    QTemporaryDir tmp;
    const QString dir = folderIn(tmp, "demo");
    auto init = runDbTool({QStringLiteral("init"), dir, QStringLiteral("--demo")});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    // A successful run keeps standard error empty; the list of users belongs on standard output.
    EXPECT_TRUE(init.err.isEmpty()) << init.err.toStdString();
    EXPECT_TRUE(init.out.contains(QStringLiteral("ANA, BRUNO, CARLA"))) << init.out.toStdString();

    auto check = runDbTool({QStringLiteral("check"), dir});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    EXPECT_EQ(check.out.trimmed(), QStringLiteral("ok"));
    for (const char* user : {"ANA", "BRUNO", "CARLA"}) {
        EXPECT_TRUE(logsIn(dir, user, "demo")) << user;
        // The wrong password shows that the successful login above depends on the password and not
        // merely on the user existing.
        EXPECT_FALSE(logsIn(dir, user, "senha-errada")) << user;
    }

    // The data reads through the module's own driver and dialect.
    auto companies = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("--csv"),
                                QStringLiteral("SELECT COUNT(*) FROM ORBEX_FIS.EMPRESA E, ORBEX_MAT.PARAMETRO_MATERIAIS P"
                                               " WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA")});
    // With --csv a count comes out as the bare number and a newline, without a heading. The join
    // counts companies that have a row in PARAMETRO_MATERIAIS, so a company lacking one would
    // lower the 3.
    EXPECT_EQ(companies.out, QStringLiteral("3\n")) << companies.err.toStdString();
    // Runs as a named user, given here in lower case, to see what the view shows that user. A
    // failed query would not print 0, so the comparison also proves that the statement ran.
    auto user = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("--user"), QStringLiteral("ana"),
                           QStringLiteral("--csv"),
                           QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.V_ALMOXARIFADO WHERE NOME = 'Ferramentaria'")});
    EXPECT_EQ(user.out, QStringLiteral("0\n")) << "the tool room is reserved to other users; " << user.err.toStdString();

    // A folder with data is not filled twice.
    auto again = runDbTool({QStringLiteral("init"), dir, QStringLiteral("--demo")});
    // Exit code 1 stands for a run that was refused, as opposed to 2 for wrong usage. Exactly one
    // newline means that the message is a single complete line.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err.count(QLatin1Char('\n')), 1) << again.err.toStdString();
    EXPECT_TRUE(again.err.startsWith(QStringLiteral("orbex-db: "))) << again.err.toStdString();
}

TEST(OrbexDbDemo, DemoPasswordReplacesDemo) {
    QTemporaryDir tmp;
    const QString dir = folderIn(tmp, "demo");
    auto init = runDbTool({QStringLiteral("init"), dir, QStringLiteral("--demo"), QStringLiteral("--demo-password"),
                           QStringLiteral("Serra-Verde-7")});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    // Both streams are searched together, as the chosen password must not be echoed on either.
    EXPECT_FALSE((init.out + init.err).contains(QStringLiteral("Serra-Verde-7")));
    for (const char* user : {"ANA", "BRUNO", "CARLA"}) {
        EXPECT_TRUE(logsIn(dir, user, "Serra-Verde-7")) << user;
        // The given password takes the place of the usual one; it is not accepted in addition to
        // it.
        EXPECT_FALSE(logsIn(dir, user, "demo")) << user;
    }
}

TEST(OrbexDbDemo, ScaleWritesTheVolumeItReports) {
    QTemporaryDir tmp;
    const QString dir = folderIn(tmp, "scale");
    auto init = runDbTool({QStringLiteral("init"), dir, QStringLiteral("--scale"), QStringLiteral("0.005")});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    // These figures belong to the scale 0.005, with 4 items to a requisition (2000 / 500). Another
    // scale needs both this text and the count below changed.
    EXPECT_TRUE(init.out.contains(QStringLiteral("500 requisitions with 2000 items, 10000 stock movements")))
        << init.out.toStdString();
    auto count = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("--csv"),
                            QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE")});
    // Compares the report with the table itself: the 10000 movements announced must be 10000 rows.
    EXPECT_EQ(count.out, QStringLiteral("10000\n")) << count.err.toStdString();
    EXPECT_EQ(runDbTool({QStringLiteral("check"), dir}).exitCode, 0);
    // No --demo was given, so this shows that a folder filled by --scale has the demo users and
    // their usual password as well.
    EXPECT_TRUE(logsIn(dir, "CARLA", "demo"));
}

TEST(OrbexDbDemo, BadOptionsAreRefusedBeforeAnythingIsWritten) {
    QTemporaryDir tmp;
    const struct {
        QStringList options;
        // The code expected: 2 when the options cannot be read or combined, 1 when they can be
        // read but the value is refused. So --scale with a word gives 2, while --scale 0 and
        // --scale 1000 give 1.
        int exitCode;
    } cases[] = {
        {{QStringLiteral("--demo"), QStringLiteral("--scale"), QStringLiteral("1")}, 2},
        {{QStringLiteral("--demo-password"), QStringLiteral("x")}, 2},
        {{QStringLiteral("--demo"), QStringLiteral("--demo")}, 2},
        {{QStringLiteral("--demo"), QStringLiteral("--demo-password")}, 2},
        {{QStringLiteral("--scale")}, 2},
        {{QStringLiteral("--scale"), QStringLiteral("muito")}, 2},
        {{QStringLiteral("--frobnicate")}, 2},
        {{QStringLiteral("--scale"), QStringLiteral("0")}, 1},
        {{QStringLiteral("--scale"), QStringLiteral("1000")}, 1},
        {{QStringLiteral("--demo"), QStringLiteral("--demo-password"), QString()}, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case gets a folder of its own, db1, db2 and so on, so that one left behind by a
        // case cannot affect the next.
        const QString dir = QDir(tmp.path()).filePath(QStringLiteral("db%1").arg(++n));
        auto r = runDbTool(QStringList{QStringLiteral("init"), dir} + c.options);
        const std::string what = c.options.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, c.exitCode) << what;
        // The single-line form is required of refused runs only; the text of a usage error is left
        // unchecked.
        if (c.exitCode == 1) {
            EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << what << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.startsWith(QStringLiteral("orbex-db: "))) << what;
        }
        // Even an empty folder counts as something written, so options must be judged before the
        // folder is made.
        EXPECT_FALSE(QDir(dir).exists()) << what << ": refused, yet the folder was created";
    }
}

}  // namespace
