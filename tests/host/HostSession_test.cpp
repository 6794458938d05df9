// The host's session: logon refusals that do not tell an unknown user from
// a wrong password, the user's default company, and the parameters left
// for the module (in order, replacing earlier ones, never the password).
#include <gtest/gtest.h>

#include <QStringList>

#include "host/HostFailure.h"
#include "host/HostSession.h"
#include "platform/db/Connection.h"
#include "suite/Security.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

using host::HostFailure;
using host::HostSession;

// Tests HostSession from logon to the parameters it leaves for a module, against a fresh suite
// folder per test. The fixture gives PEDRO this password, logon opens a session as that user, and
// sessionRows reads ORBEX.ORBEX_SESSION back through the session's own handle. That handle
// matters, since two sessions on one folder are expected to see different rows. The same constant
// is later searched for in those rows to show that the password is not among them.
const QString kPassword = QStringLiteral("Segredo-Do-Pedro-7");

class HostSessionTest : public ::testing::Test {
protected:
    void SetUp() override { suite::Security::setUserPassword(folder.path(), "PEDRO", kPassword); }

    // The default user is lower case while the password was set for "PEDRO", so a plain logon also
    // depends on the name being matched without regard to case.
    std::unique_ptr<HostSession> logon(const QString& user = QStringLiteral("pedro")) {
        return HostSession::logon(folder.path(), user, kPassword);
    }

    // Every row of a host's ORBEX.ORBEX_SESSION as "NAME|C_VALUE|N_VALUE",
    // by N_VALUE then NAME.
    static QStringList sessionRows(HostSession& host) {
        // The connection is built on the host's handle, not on a new session, because the
        // parameters are looked up per session.
        db::Connection conn(host.handle());
        auto st = conn.prepare("SELECT NAME, C_VALUE, N_VALUE FROM ORBEX.ORBEX_SESSION ORDER BY N_VALUE, NAME");
        QStringList rows;
        while (st->next())
            rows << st->value(0).toString() + '|' + st->value(1).toString() + '|' +
                        QString::number(st->value(2).toDouble());
        return rows;
    }
    static void exec(HostSession& host, const QString& sql) { db::Connection(host.handle()).exec(sql); }

    testsupport::TempSuiteFolder folder;
};

TEST_F(HostSessionTest, RefusedLogonsReadTheSame) {
    // Covers a wrong password, an unknown user, an empty password and an empty user; all four must
    // give the same code and the same text.
    const std::pair<QString, QString> cases[] = {
        {"PEDRO", "errada"}, {"NINGUEM", kPassword}, {"PEDRO", ""}, {"", kPassword}};
    for (const auto& [user, password] : cases) {
        try {
            HostSession::logon(folder.path(), user, password);
            ADD_FAILURE() << "logged on as " << user.toStdString();
        } catch (const HostFailure& f) {
            EXPECT_EQ(f.code(), host::kExitLogon) << user.toStdString();
            EXPECT_EQ(f.message(), host::logonDeniedText());
        }
    }
    // The right password still works after the refusals, and the session reports the name in upper
    // case.
    EXPECT_EQ(logon()->user(), "PEDRO");
}

TEST_F(HostSessionTest, DefaultCompanyIsTheLowestPermittedOrOne) {
    struct Case {
        const char* rows;
        double company;
    };
    // With rows 7 and 3 for PEDRO and 1 for OUTRO the answer is 3: the other user's lower number
    // is not considered. With no row of his own, PEDRO gets 1.
    const Case cases[] = {
        {"", 1},
        {"('OUTRO', 2)", 1},
        {"('PEDRO', 7), ('PEDRO', 3), ('OUTRO', 1)", 3},
        {"('PEDRO', 12)", 12},
    };
    for (const Case& c : cases) {
        // Rows from the previous case would otherwise still be there and change which company is
        // lowest.
        folder.execRaw("DELETE FROM ORBEX.USUARIO_EMPRESA");
        // The first case has no rows, and an INSERT ending at VALUES would not be valid SQL.
        if (*c.rows)
            folder.execRaw(("INSERT INTO ORBEX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES " +
                            std::string(c.rows))
                               .c_str());
        EXPECT_EQ(logon()->defaultCompany(), c.company) << c.rows;
    }
}

TEST_F(HostSessionTest, PreparesTheSessionAndLeavesTheModuleParametersInOrder) {
    folder.execRaw("INSERT INTO ORBEX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('PEDRO', 7), ('PEDRO', 3);");
    auto session = logon();
    // Plants two leftover parameters and one foreign row. Preparing must drop the old password
    // row, replace language 2 at position 9 with the new one at position 4, and leave the foreign
    // row alone.
    exec(*session, QStringLiteral("INSERT INTO ORBEX.ORBEX_SESSION (NAME, C_VALUE, N_VALUE) VALUES "
                                  "('*BDE*PASSWORD', 'velha', 0), ('*BDE*LANGUAGE', '2', 9), "
                                  "('OUTRO PARAMETRO', 'fica', 50)"));
    // The argument is the language. The company, also 3, comes from the lower of PEDRO's two rows.
    session->prepareForModule(3);

    const suite::SessionState& state = session->handle()->state();
    EXPECT_EQ(state.company, 3);
    EXPECT_EQ(state.program, "2054");
    EXPECT_EQ(state.nls.value("NLS_DATE_FORMAT"), "DD/MM/YYYY");

    // The last part of each entry is N_VALUE, which numbers the parameters 1 to 4 and so fixes
    // their order; the foreign row sorts last with 50.
    const QStringList expected = {
        "*BDE*SERVER NAME|" + folder.path() + "|1",
        "*BDE*USER NAME|PEDRO|2",
        "*BDE*DEFAULT COMPANY|3|3",
        "*BDE*LANGUAGE|3|4",
        "OUTRO PARAMETRO|fica|50",
    };
    EXPECT_EQ(sessionRows(*session), expected);
    EXPECT_FALSE(sessionRows(*session).join('\n').contains(kPassword));

    session->discardModuleParameters();
    // Discarding removes the host's own parameters only, so the foreign row outlives both steps.
    EXPECT_EQ(sessionRows(*session), QStringList{"OUTRO PARAMETRO|fica|50"});
}

// Two hosts on one folder, each preparing its module in turn: each finds
// its own parameters, however the preparations interleave (before, the
// last host to start replaced the other's in one shared table).
TEST_F(HostSessionTest, TwoHostsOnOneFolderKeepTheirOwnParameters) {
    folder.execRaw("INSERT INTO ORBEX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('PEDRO', 3);");
    for (int round = 0; round < 20; ++round) {
        // Both sessions are open before either one prepares, so the second preparation has a
        // chance to disturb the first one's rows.
        auto a = logon();
        auto b = logon();
        // The languages swap each round: in even rounds a gets 3 and b gets 2, in odd rounds the
        // reverse. A value kept from the other session would therefore show up as a mismatch.
        a->prepareForModule(round % 2 ? 2 : 3);
        b->prepareForModule(round % 2 ? 3 : 2);
        EXPECT_TRUE(sessionRows(*a).contains(QStringLiteral("*BDE*LANGUAGE|%1|4").arg(round % 2 ? 2 : 3))) << round;
        EXPECT_TRUE(sessionRows(*b).contains(QStringLiteral("*BDE*LANGUAGE|%1|4").arg(round % 2 ? 3 : 2))) << round;
        // Exactly four rows means that the other session's parameters were not added to this
        // one's.
        EXPECT_EQ(sessionRows(*a).size(), 4);
        EXPECT_EQ(sessionRows(*b).size(), 4);
    }
}

}  // namespace
