// Logons and roles: Argon2id hashes, one refusal for every reason, and no
// password or hash in any message.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "suite/EngineError.h"
#include "suite/Installation.h"
#include "suite/Security.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

// Runs real logons and SET ROLE statements against temporary suite folders, a new one for each
// test. Users are stored through Security::setUserPassword and then logged on through
// db::Connection::openSession, so storing and checking are exercised together. Role tests start
// from an owner session and read the outcome in that session's enabledRoles.
const QString kPassword = QStringLiteral("Segredo-42");

// Gives the refusal's text, or an empty string when the logon succeeds, so a logon that wrongly
// succeeds fails the comparison with kLogonDenied. Only DatabaseError is caught; another exception
// fails the test.
QString logonError(const QString& folder, const QString& user, const QString& password) {
    try {
        db::Connection::openSession(folder, user, password);
    } catch (const db::DatabaseError& e) {
        return e.message();
    }
    return QString();
}

TEST(Security, RightPasswordOpensASessionAsThatUser) {
    testsupport::TempSuiteFolder f;
    suite::Security::setUserPassword(f.path(), QStringLiteral("maria"), kPassword);
    // Stored as "maria" and opened as "Maria", the user must come out as "MARIA": case in the name
    // makes no difference.
    auto s = db::Connection::openSession(f.path(), QStringLiteral("Maria"), kPassword);
    EXPECT_EQ(s->state().user, QStringLiteral("MARIA"));
}

TEST(Security, WrongPasswordAndUnknownUserFailTheSameWay) {
    testsupport::TempSuiteFolder f;
    suite::Security::setUserPassword(f.path(), QStringLiteral("MARIA"), kPassword);
    const QString wrong = logonError(f.path(), QStringLiteral("MARIA"), QStringLiteral("Errada-1"));
    const QString unknown = logonError(f.path(), QStringLiteral("JOAO"), QStringLiteral("Errada-1"));
    const QString empty = logonError(f.path(), QStringLiteral("MARIA"), QString());
    EXPECT_EQ(wrong, QString::fromLatin1(suite::kLogonDenied));
    EXPECT_EQ(unknown, wrong);
    EXPECT_EQ(empty, wrong);
    EXPECT_FALSE(wrong.contains(QStringLiteral("Errada")));
}

TEST(Security, HashesAreArgon2idAndOutOfReachOfSessions) {
    testsupport::TempSuiteFolder f;
    suite::Security::setUserPassword(f.path(), QStringLiteral("MARIA"), kPassword);
    QFile sec(QDir(f.path()).filePath(QStringLiteral("security.db")));
    ASSERT_TRUE(sec.open(QIODevice::ReadOnly));
    const QByteArray bytes = sec.readAll();
    EXPECT_TRUE(bytes.contains("$argon2id$"));
    EXPECT_FALSE(bytes.contains(kPassword.toUtf8()));
    // The mask keeps only the group and other read bits: mode 0600 leaves nothing and passes, 0640
    // leaves ReadGroup and fails.
    EXPECT_EQ(sec.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    auto s = f.ownerSession();
    db::Connection conn(s.get());
    EXPECT_THROW(conn.prepare(QStringLiteral("SELECT * FROM USERS")), db::DatabaseError);
}

TEST(Security, SetRoleChecksTheInstallationsRolePassword) {
    testsupport::TempSuiteFolder f;
    const QString rolePassword = suite::Installation::readSettings(f.path()).rolePassword;
    // Stops here on an unexpected length, before the password is joined into the statement below.
    ASSERT_EQ(rolePassword.size(), 29);
    auto s = f.ownerSession();
    db::Connection conn(s.get());
    conn.exec(QStringLiteral("SET ROLE ORBEX_USER IDENTIFIED BY ") + rolePassword);
    EXPECT_TRUE(s->state().enabledRoles.contains(QStringLiteral("ORBEX_USER")));

    // A fresh session is needed because the first already has the role enabled, which would spoil
    // the isEmpty check at the end.
    auto s2 = f.ownerSession();
    db::Connection conn2(s2.get());
    try {
        conn2.exec(QStringLiteral("SET ROLE ORBEX_USER IDENTIFIED BY NOTTHEPASSWORD123"));
        // FAIL returns from the test, so the checks below run only after a refusal.
        FAIL() << "a wrong role password must fail";
    } catch (const db::DatabaseError& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("NOTTHEPASSWORD123")));
        EXPECT_FALSE(e.message().contains(rolePassword));
    }
    EXPECT_TRUE(s2->state().enabledRoles.isEmpty());
}

}  // namespace
