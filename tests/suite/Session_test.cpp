// What every session offers: DUAL, the schemas attached by name, the session
// state behind USER and the company package, and the triggers dictionary.
#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "suite/DayNumber.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

QVariant scalar(db::Connection& c, const QString& sql) {
    auto st = c.prepare(sql);
    if (!st->next()) return QVariant(QStringLiteral("<no row>"));
    return st->value(0);
}

TEST(Session, DualSysdateUserAndCompany) {
    testsupport::TempSuiteFolder f;
    suite::ServerClock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)));
    auto s = f.ownerSession(QStringLiteral("ana"));
    db::Connection c(s.get());
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT DUMMY FROM DUAL")).toString(), QStringLiteral("X"));
    EXPECT_EQ(scalar(c, QStringLiteral("select user \"USER\" from dual")).toString(), QStringLiteral("ANA"));
    EXPECT_DOUBLE_EQ(scalar(c, QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")).toDouble(),
                     suite::dayNumberFromDateTime(QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26))));
    EXPECT_EQ(scalar(c, QStringLiteral("select ORBEX.PKG_ORBEX.Get_Empresa EMPRESA from dual")).toDouble(), 1);
    auto set = c.prepare(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(:empresa); END;"));
    set->bind(QStringLiteral("empresa"), 7.0);
    set->execute();
    EXPECT_EQ(scalar(c, QStringLiteral("select ORBEX.PKG_ORBEX.Get_Empresa EMPRESA from dual")).toDouble(), 7);
    suite::ServerClock::reset();
}

TEST(Session, TwoHoldersOfOneHandleShareItsState) {
    testsupport::TempSuiteFolder f;
    auto s = f.ownerSession();
    db::Connection host(s.get());
    db::Connection module(s.get());
    host.exec(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(3); END;"));
    EXPECT_EQ(scalar(module, QStringLiteral("select ORBEX.PKG_ORBEX.Get_Empresa from dual")).toDouble(), 3);
    f.execRaw("CREATE TABLE ORBEX.T (N NUMBER)");
    host.begin();
    host.exec(QStringLiteral("INSERT INTO ORBEX.T (N) VALUES (1)"));
    EXPECT_EQ(scalar(module, QStringLiteral("SELECT COUNT(*) FROM ORBEX.T")).toDouble(), 1);
    host.rollback();
    EXPECT_EQ(scalar(module, QStringLiteral("SELECT COUNT(*) FROM ORBEX.T")).toDouble(), 0);
}

TEST(Session, AllTriggersShowsWorkflowTriggersOfEverySchema) {
    testsupport::TempSuiteFolder f;
    f.execRaw(
        "CREATE TRIGGER ORBEX_MAT.\"WF$REQUISICAO\" AFTER INSERT ON REQUISICAO BEGIN SELECT 1; END;");
    auto s = f.ownerSession();
    db::Connection c(s.get());
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM ALL_TRIGGERS WHERE OWNER = 'ORBEX_MAT'"
                                       " AND TABLE_NAME = 'REQUISICAO' AND TRIGGER_NAME LIKE 'WF$%'"
                                       " AND STATUS = 'ENABLED'"))
                  .toDouble(),
              1);
}

TEST(Session, MissingOrDamagedFolderFailsWithOneClearMessage) {
    try {
        db::Connection::openOwnerSession(QStringLiteral("/nonexistent/orbex"));
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("/nonexistent/orbex")));
    }
}

}  // namespace
