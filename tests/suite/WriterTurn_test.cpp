// Writers of one folder take turns: a writer among others writing in tight
// loops is served within its lock wait; one that still cannot get the lock
// fails with a lock-wait error (its kind, not its text, says so); a writer
// killed while holding or waiting for its turn blocks nobody; readers never
// wait behind the turn.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "suite/FolderTurn.h"
#include "suite/Session.h"
#include "suite/WriteTurn.h"
#include "support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWaitMs = 1000;

// One small write transaction: a row of ORBEX.MENSAGEM_ERRO with its own id.
void writeRow(db::Connection& c, db::Statement& insert, int id) {
    c.begin();
    try {
        insert.bind(QStringLiteral("id"), id);
        insert.bind(QStringLiteral("t"), QStringLiteral("T%1").arg(id));
        insert.execute();
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
}

std::unique_ptr<db::Statement> prepareInsert(db::Connection& c) {
    return c.prepare(QStringLiteral(
        "INSERT INTO ORBEX.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TRECHO, MENSAGEM) VALUES (:id, :t, 'x')"));
}

bool isLockWait(const std::function<void()>& f) {
    try {
        f();
    } catch (const db::DatabaseError& e) {
        return e.kind() == db::DatabaseError::Kind::LockWait;
    }
    return false;
}

// Two processes write in tight loops for three seconds while this one writes
// every 20 ms, everybody with a lock wait of one second. Without turns the
// loops take the lock back the moment they commit, and the third writer's
// wait runs out.
TEST(WriterTurns, AWriterAmongTightLoopsIsServedWithinItsWait) {
    testsupport::TempSuiteFolder f;
    const auto end = Clock::now() + std::chrono::seconds(3);
    struct Child {
        pid_t pid;
        int out;
    };
    std::vector<Child> loops;
    for (int k = 0; k < 2; ++k) {
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(out[0]);
            long commits = 0;
            try {
                auto s = f.ownerSession();
                s->setLockWait(kWaitMs);
                db::Connection c(s.get());
                auto insert = prepareInsert(c);
                for (int id = 1000000 * (k + 1); Clock::now() < end; ++id, ++commits) writeRow(c, *insert, id);
            } catch (...) {
                _exit(7);
            }
            if (write(out[1], &commits, sizeof commits) != sizeof commits) _exit(5);
            _exit(0);
        }
        close(out[1]);
        loops.push_back({pid, out[0]});
    }
    auto s = f.ownerSession();
    s->setLockWait(kWaitMs);
    db::Connection c(s.get());
    auto insert = prepareInsert(c);
    int saved = 0;
    QStringList failures;
    double worstMs = 0;
    for (int id = 1000; Clock::now() + std::chrono::milliseconds(200) < end; ++id) {
        const auto t0 = Clock::now();
        try {
            writeRow(c, *insert, id);
            ++saved;
        } catch (const db::DatabaseError& e) {
            failures << e.message();
        }
        worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const Child& l : loops) {
        long commits = 0;
        const bool reported = read(l.out, &commits, sizeof commits) == sizeof commits;
        close(l.out);
        int status = 0;
        waitpid(l.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a loop writer failed, status " << status;
        EXPECT_TRUE(reported && commits > 0) << commits;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << failures.size() + saved
                                    << " writes failed, first: " << failures.value(0).toStdString();
    EXPECT_GE(saved, 5);
    RecordProperty("worst_wait_ms", std::to_string(worstMs));
}

// Another session holds the write lock: a transaction's start, a statement
// that writes on its own and a block that writes each give up after the
// lock wait with a lock-wait error, and store nothing.
TEST(WriterTurns, AWriterThatCannotGetTheLockFailsWithALockWait) {
    testsupport::TempSuiteFolder f;
    auto holder = f.ownerSession();
    db::Connection held(holder.get());
    held.begin();
    held.exec(QStringLiteral("INSERT INTO ORBEX.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TRECHO, MENSAGEM) VALUES (101, 'a', 'x')"));

    auto s = f.ownerSession();
    s->setLockWait(200);
    db::Connection c(s.get());
    const std::pair<const char*, std::function<void()>> writers[] = {
        {"transaction", [&] { c.begin(); }},
        {"statement", [&] {
             c.exec(QStringLiteral(
                 "INSERT INTO ORBEX.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TRECHO, MENSAGEM) VALUES (102, 'b', 'x')"));
         }},
        {"block", [&] {
             c.exec(QStringLiteral("BEGIN INSERT INTO ORBEX.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TRECHO, MENSAGEM) "
                                   "VALUES (103, 'c', 'x'); END;"));
         }},
    };
    for (const auto& [name, write] : writers) {
        EXPECT_TRUE(isLockWait(write)) << name;
        EXPECT_FALSE(c.inEngineTransaction()) << name;
    }
    // A failure of another kind is not a lock wait.
    EXPECT_FALSE(isLockWait([&] { c.exec(QStringLiteral("SELECT * FROM ORBEX.NAO_EXISTE")); }));
    held.rollback();
    auto count = c.prepare(QStringLiteral("SELECT COUNT(*) FROM ORBEX.MENSAGEM_ERRO WHERE ID_MENSAGEM_ERRO > 100"));
    ASSERT_TRUE(count->next());
    EXPECT_EQ(count->valueDouble(0), 0);
}

// Readers never take the turn: while somebody holds it, a query answers,
// and a writer gives up after its wait.
TEST(WriterTurns, ReadersDoNotWaitBehindTheTurn) {
    testsupport::TempSuiteFolder f;
    suite::FolderTurn turn(f.path(), QString::fromLatin1(suite::kWritersTurnFile));
    ASSERT_TRUE(turn.take(Clock::now() + std::chrono::seconds(1)));
    auto s = f.ownerSession();
    s->setLockWait(200);
    db::Connection c(s.get());
    auto q = c.prepare(QStringLiteral("SELECT COUNT(*) FROM ORBEX.MENSAGEM_ERRO"));
    EXPECT_NO_THROW(EXPECT_TRUE(q->next()));
    q->reset();
    EXPECT_TRUE(isLockWait([&] { c.begin(); }));
    turn.give();
    EXPECT_NO_THROW(c.begin());
    c.rollback();
}

// A writer killed while it holds the turn, while it holds the turn and waits
// for the lock, or while it holds the lock, leaves nothing held: the others
// write at once, and what the killed writer had begun is not stored.
TEST(WriterTurns, AWriterKilledHoldingOrWaitingBlocksNobody) {
    enum class Holds { Turn, TurnWaitingForLock, Lock };
    for (const Holds holds : {Holds::Turn, Holds::TurnWaitingForLock, Holds::Lock}) {
        SCOPED_TRACE(static_cast<int>(holds));
        testsupport::TempSuiteFolder f;
        // For the writer that waits: somebody holds the lock meanwhile.
        std::unique_ptr<suite::Session> holder;
        std::unique_ptr<db::Connection> held;
        if (holds == Holds::TurnWaitingForLock) {
            holder = f.ownerSession();
            held = std::make_unique<db::Connection>(holder.get());
            held->begin();
        }
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            try {
                if (holds == Holds::Turn) {
                    suite::FolderTurn turn(f.path(), QString::fromLatin1(suite::kWritersTurnFile));
                    if (!turn.take(Clock::now() + std::chrono::seconds(5))) _exit(3);
                    if (write(ready[1], "r", 1) != 1) _exit(4);
                    pause();
                }
                auto s = f.ownerSession();
                db::Connection c(s.get());
                if (holds == Holds::Lock) {
                    c.begin();
                    c.exec(QStringLiteral(
                        "INSERT INTO ORBEX.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TRECHO, MENSAGEM) VALUES (107, 'k', 'x')"));
                    if (write(ready[1], "r", 1) != 1) _exit(4);
                    pause();
                }
                // Waits for the lock with the turn in hand until killed.
                s->setLockWait(60000);
                if (write(ready[1], "r", 1) != 1) _exit(4);
                c.begin();
            } catch (...) {
                _exit(6);
            }
            _exit(0);
        }
        close(ready[1]);
        char r;
        ASSERT_EQ(read(ready[0], &r, 1), 1);
        close(ready[0]);
        if (holds == Holds::TurnWaitingForLock) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
        if (held) held->rollback();

        auto s = f.ownerSession();
        s->setLockWait(500);
        db::Connection c(s.get());
        auto insert = prepareInsert(c);
        EXPECT_NO_THROW(writeRow(c, *insert, 108));
        auto q = c.prepare(QStringLiteral("SELECT COUNT(*) FROM ORBEX.MENSAGEM_ERRO WHERE ID_MENSAGEM_ERRO = 107"));
        ASSERT_TRUE(q->next());
        EXPECT_EQ(q->valueDouble(0), 0);
    }
}

}  // namespace
