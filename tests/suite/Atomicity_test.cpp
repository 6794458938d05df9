// A transaction that writes two schema files is all or nothing, even when the
// process is killed in the middle of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "suite/Installation.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

void execOrDie(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) _exit(7);
}

double value(suite::Session& s, const char* sql) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(s.db(), sql, -1, &st, nullptr), SQLITE_OK);
    double v = -1;
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    return v;
}

class TwoFileTransaction : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.execRaw(
            "CREATE TABLE ORBEX_MAT.CONTADOR (V INTEGER NOT NULL); INSERT INTO ORBEX_MAT.CONTADOR VALUES (0);"
            "CREATE TABLE ORBEX_FIS.CONTADOR (V INTEGER NOT NULL); INSERT INTO ORBEX_FIS.CONTADOR VALUES (0);");
    }
    std::pair<double, double> counters() {
        auto s = folder_.ownerSession();
        return {value(*s, "SELECT V FROM ORBEX_MAT.CONTADOR"), value(*s, "SELECT V FROM ORBEX_FIS.CONTADOR")};
    }
    testsupport::TempSuiteFolder folder_;
};

TEST_F(TwoFileTransaction, KilledBeforeCommitLeavesBothFilesAsTheyWere) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        auto s = folder_.ownerSession();
        // A tiny page cache and many rows make the engine spill changed pages
        // into both files before the commit: only the journals can undo them.
        execOrDie(s->db(), "PRAGMA ORBEX_MAT.cache_size = 5; PRAGMA ORBEX_FIS.cache_size = 5;");
        execOrDie(s->db(),
                  "BEGIN; UPDATE ORBEX_MAT.CONTADOR SET V = 41; UPDATE ORBEX_FIS.CONTADOR SET V = 42;"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
                  " INSERT INTO ORBEX_MAT.CONTADOR SELECT i FROM n;"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
                  " INSERT INTO ORBEX_FIS.CONTADOR SELECT i FROM n;");
        if (write(ready[1], "r", 1) != 1) _exit(8);
        for (;;) pause();
    }
    close(ready[1]);
    char r;
    ASSERT_EQ(read(ready[0], &r, 1), 1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(counters(), std::make_pair(0.0, 0.0));
    auto s = folder_.ownerSession();
    EXPECT_EQ(value(*s, "SELECT COUNT(*) FROM ORBEX_MAT.CONTADOR"), 1);
    EXPECT_EQ(value(*s, "SELECT COUNT(*) FROM ORBEX_FIS.CONTADOR"), 1);
    EXPECT_TRUE(suite::Installation::check(folder_.path()).isEmpty());
}

// A child commits the same increment to both files in a loop; it is killed at
// moments spread over its work, often inside a commit. Both files must always
// agree afterwards. The moments count from the child's first commit, so a
// slow start (a loaded machine, an instrumented build) still leaves commits
// to interrupt.
TEST_F(TwoFileTransaction, KilledAtAnyMomentNeverCommitsOnlyOneFile) {
    for (int round = 0; round < 12; ++round) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(started[0]);
            auto s = folder_.ownerSession();
            const char* increment =
                "BEGIN IMMEDIATE; UPDATE ORBEX_MAT.CONTADOR SET V = V + 1;"
                " UPDATE ORBEX_FIS.CONTADOR SET V = V + 1; COMMIT;";
            execOrDie(s->db(), increment);
            if (write(started[1], "s", 1) != 1) _exit(8);
            for (;;) execOrDie(s->db(), increment);
        }
        close(started[1]);
        char c;
        ASSERT_EQ(read(started[0], &c, 1), 1) << "round " << round;
        close(started[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + 17 * round));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const auto [mat, fis] = counters();
        ASSERT_EQ(mat, fis) << "round " << round;
    }
    EXPECT_GT(counters().first, 0);
    EXPECT_TRUE(suite::Installation::check(folder_.path()).isEmpty());
}

}  // namespace
