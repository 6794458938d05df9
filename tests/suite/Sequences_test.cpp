// Sequences hand out every number once: across rolled-back transactions and
// across processes drawing at the same moment.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <QDir>
#include <set>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "suite/Installation.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

double drawOnce(db::Connection& conn) {
    auto st = conn.prepare(QStringLiteral("SELECT ORBEX_MAT.SQ_TESTE.NEXTVAL SEQUENCIAL FROM DUAL"));
    EXPECT_TRUE(st->next());
    return st->valueDouble(0);
}

TEST(Sequences, NumberDrawnInRolledBackTransactionIsNotHandedOutAgain) {
    testsupport::TempSuiteFolder f;
    suite::Installation::createSequence(f.path(), QStringLiteral("orbex_mat.sq_teste"), 10);
    auto s = f.ownerSession();
    db::Connection conn(s.get());
    EXPECT_EQ(drawOnce(conn), 10);
    conn.begin();
    EXPECT_EQ(drawOnce(conn), 11);
    conn.rollback();
    EXPECT_EQ(drawOnce(conn), 12);
    // A second session on the same folder continues the same sequence.
    auto s2 = f.ownerSession();
    db::Connection conn2(s2.get());
    EXPECT_EQ(drawOnce(conn2), 13);
}

TEST(Sequences, CurrvalAndUnknownSequence) {
    testsupport::TempSuiteFolder f;
    suite::Installation::createSequence(f.path(), QStringLiteral("ORBEX_MAT.SQ_TESTE"));
    auto s = f.ownerSession();
    EXPECT_THROW(s->currval(QStringLiteral("ORBEX_MAT.SQ_TESTE")), std::exception);
    EXPECT_EQ(s->nextval(QStringLiteral(" orbex_mat.sq_teste ")), 1);
    EXPECT_EQ(s->currval(QStringLiteral("ORBEX_MAT.SQ_TESTE")), 1);
    db::Connection conn(s.get());
    try {
        conn.prepare(QStringLiteral("SELECT ORBEX_MAT.SQ_NAO_EXISTE.NEXTVAL FROM DUAL"))->next();
        FAIL() << "an unknown sequence must fail";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORBEX_MAT.SQ_NAO_EXISTE"))) << e.message().toStdString();
    }
}

// Two processes, released at the same moment, draw 1,000 numbers each.
TEST(Sequences, TwoProcessesDrawingAtOnceNeverShareANumber) {
    testsupport::TempSuiteFolder f;
    suite::Installation::createSequence(f.path(), QStringLiteral("ORBEX_MAT.SQ_TESTE"));
    constexpr int kPerProcess = 1000;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    struct Child {
        pid_t pid;
        int out;
    };
    std::vector<Child> children;
    for (int c = 0; c < 2; ++c) {
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(out[0]);
            close(start[1]);
            char go;
            if (read(start[0], &go, 1) != 1) _exit(3);
            try {
                auto s = f.ownerSession();
                db::Connection conn(s.get());
                auto st = conn.prepare(QStringLiteral("SELECT ORBEX_MAT.SQ_TESTE.NEXTVAL FROM DUAL"));
                for (int i = 0; i < kPerProcess; ++i) {
                    if (!st->next()) _exit(4);
                    const double v = st->valueDouble(0);
                    st->reset();
                    if (write(out[1], &v, sizeof v) != sizeof v) _exit(5);
                }
            } catch (...) {
                _exit(6);
            }
            _exit(0);
        }
        close(out[1]);
        children.push_back({pid, out[0]});
    }
    close(start[0]);
    const char go[2] = {'g', 'g'};
    ASSERT_EQ(write(start[1], go, 2), 2);
    close(start[1]);

    std::multiset<double> all;
    for (const Child& c : children) {
        double v;
        while (read(c.out, &v, sizeof v) == sizeof v) all.insert(v);
        close(c.out);
        int status = 0;
        waitpid(c.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    EXPECT_EQ(all.size(), 2u * kPerProcess);
    EXPECT_EQ(std::set<double>(all.begin(), all.end()).size(), 2u * kPerProcess);
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 2 * kPerProcess);
}

}  // namespace

namespace {

// A draw whose commit cannot get the file (another connection is reading
// the counters past the wait) fails with the sequence's name, gives its
// number back and releases the file: once the reader is gone, this session
// and others draw again, starting from the number the failed draw did not
// hand out.
TEST(Sequences, ADrawWhoseCommitFailsReleasesTheFileAndTheNextDrawWorks) {
    testsupport::TempSuiteFolder f;
    suite::Installation::createSequence(f.path(), QStringLiteral("ORBEX_MAT.SQ_TESTE"));
    auto s = f.ownerSession();
    s->setSequenceWait(200);
    EXPECT_EQ(s->nextval(QStringLiteral("ORBEX_MAT.SQ_TESTE")), 1);

    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(f.path()).filePath(QStringLiteral("sequences.db")).toUtf8().constData(), &reader),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM SEQUENCES;", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        s->nextval(QStringLiteral("ORBEX_MAT.SQ_TESTE"));
        FAIL() << "the commit cannot succeed while the counters are being read";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("ORBEX_MAT.SQ_TESTE"))) << e.what();
    }
    // Another session is not locked out by the failed draw either: it waits
    // for the reader alone.
    auto other = f.ownerSession();
    other->setSequenceWait(200);
    EXPECT_THROW(other->nextval(QStringLiteral("ORBEX_MAT.SQ_TESTE")), std::exception);
    ASSERT_EQ(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(reader);

    EXPECT_EQ(s->nextval(QStringLiteral("ORBEX_MAT.SQ_TESTE")), 2);
    EXPECT_EQ(other->nextval(QStringLiteral("ORBEX_MAT.SQ_TESTE")), 3);
    EXPECT_EQ(s->nextval(QStringLiteral("ORBEX_MAT.SQ_TESTE")), 4);
}

}  // namespace
