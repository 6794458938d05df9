// The named database: alias table, parameter list, own connection with the
// after-connect step, adopted sessions, explicit transactions.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "suite/Security.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

// Runs a named database object against temporary suite folders and checks how it opens, borrows a
// session and handles transactions. The object reaches the engine in one of two ways: it opens its
// own connection from the parameter list and then runs the after-connect step, or it adopts a
// session that the caller keeps owning, and the step is skipped. Statements then go through
// connection(), and this helper reads back the first column of the first row as a number to show
// what was really stored or set.
double scalar(db::Database& d, const QString& sql) {
    auto st = d.connection().prepare(sql);
    st->next();
    return st->valueDouble(0);
}

TEST(Database, AliasTableFollowsTheObject) {
    {
        // The inner scope matters: the object must be destroyed before the second lookup, which
        // then has to give null instead of a dangling pointer. The first lookup uses another
        // letter case on purpose, since aliases match without regard to case.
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
        // The parameter was given as "DEFAULT COMPANY=4" and is asked for in lower case, so names
        // in the list match in any case. The text "4" becomes the number 4 before it is bound.
        st->bind(QStringLiteral("empresa"), db.paramValue(QStringLiteral("default company")).toDouble());
        st->execute();
    };
    // Nothing has called open() yet: asking for the connection opens it and runs the after-connect
    // step first, so the query already sees company 4. The step itself asks for the connection
    // too, and the count of 1 shows that this does not start it again.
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
        // The role password is wrong, so this throws from inside the callback. open() has to pass
        // the error on and also undo the connection it had already made.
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
    // Only a raw pointer is handed over; the session still belongs to host. Host is declared
    // before the database, so it is destroyed after it and outlives the borrowed pointer.
    d.adoptHandle(host.get());
    EXPECT_TRUE(d.connected());
    EXPECT_EQ(d.nativeHandle(), host.get());
    EXPECT_FALSE(ran);
    d.connection().exec(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(5); END;"));
    EXPECT_EQ(d.detachHandle(), host.get());
    EXPECT_FALSE(d.connected());
    // Changing the parameters is accepted again here because the detach left the database closed.
    // Company 5, set before the detach, is kept in the session and not in the database object, so
    // it is still there after the second adoption.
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
    // Transactions do not nest: a second start is refused and the first one stays open, so the
    // insert and rollback that follow still belong to it.
    EXPECT_THROW(d.startTransaction(), db::DatabaseError);
    d.connection().exec(QStringLiteral("INSERT INTO ORBEX_MAT.T VALUES (1)"));
    d.rollback();
    EXPECT_EQ(scalar(d, QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.T")), 0);

    d.startTransaction();
    // The value 1 is made permanent by the COMMIT inside the block, while the 2 inserted
    // afterwards falls into the follow-on transaction and goes away with the rollback. The sum is
    // therefore 1, not 0 or 3.
    d.connection().exec(QStringLiteral("BEGIN INSERT INTO ORBEX_MAT.T VALUES (1); COMMIT; END;"));
    EXPECT_TRUE(d.connection().inEngineTransaction()) << "the block's COMMIT starts the next transaction";
    d.connection().exec(QStringLiteral("INSERT INTO ORBEX_MAT.T VALUES (2)"));
    d.rollback();
    EXPECT_EQ(scalar(d, QStringLiteral("SELECT SUM(N) FROM ORBEX_MAT.T")), 1);

    d.startTransaction();
    d.connection().exec(QStringLiteral("INSERT INTO ORBEX_MAT.T VALUES (10)"));
    // An explicit commit, unlike the one inside a block, leaves no transaction open. The sum
    // becomes 1 + 10 = 11.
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
    // The second insert breaks the primary key. No transaction was started by the caller, so the
    // block has to undo its own first insert and leave nothing open behind it.
    EXPECT_THROW(d.connection().exec(QStringLiteral(
                     "BEGIN INSERT INTO ORBEX_MAT.T VALUES (1); INSERT INTO ORBEX_MAT.T VALUES (1); END;")),
                 db::DatabaseError);
    EXPECT_EQ(scalar(d, QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.T")), 0);
    EXPECT_FALSE(d.connection().inEngineTransaction());
}

// Two processes run blocks that write two schema files, one in each order,
// released at the same moment: each block starts as a writer, so they take
// turns and every block succeeds (before, each could hold one file and wait
// for the other until both timed out).
TEST(Database, BlocksWritingTwoFilesInOppositeOrderTakeTurns) {
    testsupport::TempSuiteFolder f;
    f.execRaw("CREATE TABLE ORBEX_MAT.A (N NUMBER)");
    f.execRaw("CREATE TABLE ORBEX_FIS.B (N NUMBER)");
    f.execRaw("INSERT INTO ORBEX_MAT.A VALUES (0)");
    f.execRaw("INSERT INTO ORBEX_FIS.B VALUES (0)");
    constexpr int kBlocks = 150;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int c = 0; c < 2; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(start[1]);
            char go;
            // Each child blocks here until its one byte arrives, which lines both up at the same
            // moment. If the parent ends without writing, the read returns 0 and the child leaves
            // with 3 instead of hanging.
            if (read(start[0], &go, 1) != 1) _exit(3);
            try {
                auto s = f.ownerSession();
                db::Database d;
                d.adoptHandle(s.get());
                const QString block =
                    c == 0 ? QStringLiteral("BEGIN UPDATE ORBEX_MAT.A SET N = N + 1; UPDATE ORBEX_FIS.B SET N = N + 1; END;")
                           : QStringLiteral("BEGIN UPDATE ORBEX_FIS.B SET N = N + 1; UPDATE ORBEX_MAT.A SET N = N + 1; END;");
                for (int i = 0; i < kBlocks; ++i) d.connection().exec(block);
            } catch (...) {
                _exit(4);
            }
            // _exit ends the child without running destructors or exit handlers, so its copy of
            // the folder object does not clean up what the parent and the other child still use.
            _exit(0);
        }
        children.push_back(pid);
    }
    close(start[0]);
    // Two bytes, one for each child.
    ASSERT_EQ(write(start[1], "gg", 2), 2);
    close(start[1]);
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    auto s = f.ownerSession();
    db::Database d;
    d.adoptHandle(s.get());
    // Each child adds 1 to both tables in 150 blocks, so both counters must reach 300. A lower
    // figure would mean a lost update or a block applied by half.
    EXPECT_EQ(scalar(d, QStringLiteral("SELECT N FROM ORBEX_MAT.A")), 2 * kBlocks);
    EXPECT_EQ(scalar(d, QStringLiteral("SELECT N FROM ORBEX_FIS.B")), 2 * kBlocks);
}

// A block that only reads does not wait for a writer.
TEST(Database, AReadingBlockDoesNotTakeTheWriteLock) {
    testsupport::TempSuiteFolder f;
    f.execRaw("CREATE TABLE ORBEX_MAT.A (N NUMBER)");
    auto writer = f.ownerSession();
    db::Database w;
    w.adoptHandle(writer.get());
    w.startTransaction();
    w.connection().exec(QStringLiteral("INSERT INTO ORBEX_MAT.A VALUES (1)"));
    auto reader = f.ownerSession();
    db::Database r;
    r.adoptHandle(reader.get());
    // The writer still holds its open transaction at this point. The block only sets the company
    // in the reader's session, so it must finish without the write lock.
    EXPECT_NO_THROW(r.connection().exec(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(5); END;")));
    w.rollback();
}

}  // namespace
