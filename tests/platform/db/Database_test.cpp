// The named database: alias table, parameter list, own connection with the
// after-connect step, adopted sessions, explicit transactions.
#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "suite/Security.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

double scalar(db::Database& d, const QString& sql) {
    auto st = d.connection().prepare(sql);
    st->next();
    return st->valueDouble(0);
}

TEST(Database, AliasTableFollowsTheObject) {
    {
        db::Database d;
        d.setDatabaseName(QStringLiteral("Data_Base"));
        EXPECT_EQ(db::Database::byAlias(QStringLiteral("DATA_BASE")), &d);
    }
    EXPECT_EQ(db::Database::byAlias(QStringLiteral("Data_Base")), nullptr);
}

TEST(Database, OwnConnectionRunsAfterConnectAndChecksThePassword) {
    testsupport::TempSuiteFolder f;
    suite::Security::setUserPassword(f.path(), QStringLiteral("ANA"), QStringLiteral("pw-Ana-1"));
    db::Database d;
    d.setDatabaseName(QStringLiteral("Data_Base"));
    d.setParams({QStringLiteral("SERVER NAME=") + f.path(), QStringLiteral("USER NAME=ANA"),
                 QStringLiteral("PASSWORD=pw-Ana-1"), QStringLiteral("DEFAULT COMPANY=4")});
    int calls = 0;
    d.afterConnect = [&](db::Database& db) {
        ++calls;
        auto st = db.connection().prepare(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(:empresa); END;"));
        st->bind(QStringLiteral("empresa"), db.paramValue(QStringLiteral("default company")).toDouble());
        st->execute();
    };
    EXPECT_EQ(scalar(d, QStringLiteral("select ORBEX.PKG_ORBEX.Get_Empresa from dual")), 4);
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(d.setParams({}), db::DatabaseError) << "parameters change only while closed";

    db::Database wrong;
    wrong.setParams({QStringLiteral("SERVER NAME=") + f.path(), QStringLiteral("USER NAME=ANA"),
                     QStringLiteral("PASSWORD=errada")});
    EXPECT_THROW(wrong.open(), db::DatabaseError);
    EXPECT_FALSE(wrong.connected());
}

TEST(Database, FailingAfterConnectLeavesItClosed) {
    testsupport::TempSuiteFolder f;
    suite::Security::setUserPassword(f.path(), QStringLiteral("ANA"), QStringLiteral("pw-Ana-1"));
    db::Database d;
    d.setParams({QStringLiteral("SERVER NAME=") + f.path(), QStringLiteral("USER NAME=ANA"),
                 QStringLiteral("PASSWORD=pw-Ana-1")});
    d.afterConnect = [](db::Database& db) {
        db.connection().exec(QStringLiteral("SET ROLE ORBEX_USER IDENTIFIED BY WRONGWRONG"));
    };
    EXPECT_THROW(d.open(), db::DatabaseError);
    EXPECT_FALSE(d.connected());
}

TEST(Database, AdoptedSessionSkipsAfterConnectAndSurvivesDetach) {
    testsupport::TempSuiteFolder f;
    auto host = f.ownerSession(QStringLiteral("HOST"));
    db::Database d;
    bool ran = false;
    d.afterConnect = [&](db::Database&) { ran = true; };
    d.adoptHandle(host.get());
    EXPECT_TRUE(d.connected());
    EXPECT_EQ(d.nativeHandle(), host.get());
    EXPECT_FALSE(ran);
    d.connection().exec(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(5); END;"));
    EXPECT_EQ(d.detachHandle(), host.get());
    EXPECT_FALSE(d.connected());
    d.setParams({QStringLiteral("LANGUAGE=3")});
    d.adoptHandle(host.get());
    EXPECT_EQ(host->state().company, 5);
    EXPECT_EQ(scalar(d, QStringLiteral("select ORBEX.PKG_ORBEX.Get_Empresa from dual")), 5);
}

TEST(Database, TransactionsCommitRollbackAndBlockCommitKeepsOneOpen) {
    testsupport::TempSuiteFolder f;
    f.execRaw("CREATE TABLE ORBEX_MAT.T (N NUMBER)");
    auto s = f.ownerSession();
    db::Database d;
    d.adoptHandle(s.get());
    d.startTransaction();
    EXPECT_THROW(d.startTransaction(), db::DatabaseError);
    d.connection().exec(QStringLiteral("INSERT INTO ORBEX_MAT.T VALUES (1)"));
    d.rollback();
    EXPECT_EQ(scalar(d, QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.T")), 0);

    d.startTransaction();
    d.connection().exec(QStringLiteral("BEGIN INSERT INTO ORBEX_MAT.T VALUES (1); COMMIT; END;"));
    EXPECT_TRUE(d.connection().inEngineTransaction()) << "the block's COMMIT starts the next transaction";
    d.connection().exec(QStringLiteral("INSERT INTO ORBEX_MAT.T VALUES (2)"));
    d.rollback();
    EXPECT_EQ(scalar(d, QStringLiteral("SELECT SUM(N) FROM ORBEX_MAT.T")), 1);

    d.startTransaction();
    d.connection().exec(QStringLiteral("INSERT INTO ORBEX_MAT.T VALUES (10)"));
    d.commit();
    EXPECT_FALSE(d.connection().inEngineTransaction());
    EXPECT_EQ(scalar(d, QStringLiteral("SELECT SUM(N) FROM ORBEX_MAT.T")), 11);
}

TEST(Database, FailingBlockUndoesItsEarlierSteps) {
    testsupport::TempSuiteFolder f;
    f.execRaw("CREATE TABLE ORBEX_MAT.T (N NUMBER PRIMARY KEY)");
    auto s = f.ownerSession();
    db::Database d;
    d.adoptHandle(s.get());
    EXPECT_THROW(d.connection().exec(QStringLiteral(
                     "BEGIN INSERT INTO ORBEX_MAT.T VALUES (1); INSERT INTO ORBEX_MAT.T VALUES (1); END;")),
                 db::DatabaseError);
    EXPECT_EQ(scalar(d, QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.T")), 0);
    EXPECT_FALSE(d.connection().inEngineTransaction());
}

}  // namespace
