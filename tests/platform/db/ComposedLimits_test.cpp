// The bounds of statements a user composes, below the windows: the nesting
// every statement is held to, the cancel watcher and what it may not do, and
// the engine features no connection offers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <chrono>

#include "platform/db/ComposedLimits.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlTree.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

using namespace std::chrono_literals;

const QString kEndless = QStringLiteral(
    "WITH C (N) AS (SELECT 1 FROM DUAL UNION ALL SELECT N + 1 FROM C) SELECT COUNT(*) FROM C");

class ComposedLimits : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = folder_.ownerSession();
        conn_ = std::make_unique<db::Connection>(session_.get());
    }
    void TearDown() override {
        db::setCancelWatcher(nullptr);
        db::setReadOnlyTimeLimit(4000ms);
    }
    // The message a statement ends with, read to its end; empty when it ran.
    QString failure(const QString& sql, db::ExecMode mode) {
        try {
            auto st = conn_->prepare(sql, mode);
            while (st->next()) {
            }
            return {};
        } catch (const db::DatabaseError& e) {
            return e.message();
        }
    }
    testsupport::TempSuiteFolder folder_;
    std::unique_ptr<suite::Session> session_;
    std::unique_ptr<db::Connection> conn_;
};

// The translator walks groups by recursion: every statement, composed by a
// user or not, is refused past the nesting bound instead of overflowing the
// stack, however deep the text goes.
TEST_F(ComposedLimits, NestingIsBoundedForEveryStatement) {
    const int depth = db::sql::kMaxNesting;
    struct Case {
        const char* name;
        QString sql;
        bool runs;
    } cases[] = {
        {"parentheses at the bound",
         QStringLiteral("SELECT ") + QString(QStringLiteral("(")).repeated(depth - 1) + QStringLiteral("1") +
             QString(QStringLiteral(")")).repeated(depth - 1) + QStringLiteral(" FROM DUAL"),
         false /* the engine's own parser stops earlier, with a message */},
        {"parentheses far past it",
         QStringLiteral("SELECT ") + QString(QStringLiteral("(")).repeated(100000) + QStringLiteral("1") +
             QString(QStringLiteral(")")).repeated(100000) + QStringLiteral(" FROM DUAL"),
         false},
        {"unclosed parentheses", QStringLiteral("SELECT ") + QString(QStringLiteral("(")).repeated(100000), false},
        {"CASE inside CASE",
         QStringLiteral("SELECT ") + QString(QStringLiteral("CASE WHEN 1 = 1 THEN ")).repeated(5000) +
             QStringLiteral("1") + QString(QStringLiteral(" END")).repeated(5000) + QStringLiteral(" FROM DUAL"),
         false},
        {"a few levels", QStringLiteral("SELECT ((((1)))) FROM DUAL"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString normal = failure(c.sql, db::ExecMode::Normal);
        EXPECT_EQ(normal.isEmpty(), c.runs) << normal.left(200).toStdString();
    }
    EXPECT_TRUE(failure(cases[1].sql, db::ExecMode::Normal).contains(QLatin1String("nested too deeply")));
}

// A watcher asked while the statement runs stops it on request; it hears of
// the end once; the database refuses to be used from inside it.
TEST_F(ComposedLimits, TheCancelWatcherStopsAQueryAndMayNotUseTheDatabase) {
    struct Watcher : db::CancelWatcher {
        db::Connection* conn = nullptr;
        int asked = 0, ended = 0;
        QString refusal;
        bool cancelRequested(std::chrono::milliseconds elapsed) override {
            ++asked;
            try {
                conn->prepare(QStringLiteral("SELECT 1 FROM DUAL"));
            } catch (const db::DatabaseError& e) {
                refusal = e.message();
            }
            return elapsed >= 300ms;
        }
        void finished() override { ++ended; }
    } watcher;
    watcher.conn = conn_.get();
    db::setCancelWatcher(&watcher);
    db::setReadOnlyTimeLimit(60000ms);
    QElapsedTimer t;
    t.start();
    const QString message = failure(kEndless, db::ExecMode::ReadOnly);
    EXPECT_TRUE(message.startsWith(QLatin1String("ORA-01013"))) << message.toStdString();
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_GE(watcher.asked, 2);
    EXPECT_EQ(watcher.ended, 1);
    EXPECT_TRUE(watcher.refusal.contains(QLatin1String("a query is still running"))) << watcher.refusal.toStdString();
    // The connection is whole afterwards, and statements of the program's
    // own are never watched.
    EXPECT_EQ(failure(QStringLiteral("SELECT COUNT(*) FROM DUAL"), db::ExecMode::Normal), QString());
    const int asked = watcher.asked;
    EXPECT_EQ(failure(QStringLiteral("WITH C (N) AS (SELECT 1 FROM DUAL UNION ALL SELECT N + 1 FROM C WHERE N < 300000)"
                                     " SELECT COUNT(*) FROM C"),
                      db::ExecMode::Normal),
              QString());
    EXPECT_EQ(watcher.asked, asked);
}

// What a read-only statement may make is bounded: time, values; and the
// bounds are lifted for the program's own statements afterwards.
TEST_F(ComposedLimits, ReadOnlyStatementsStopAtTheirTimeAndValueLimits) {
    db::setReadOnlyTimeLimit(500ms);
    QElapsedTimer t;
    t.start();
    const QString stopped = failure(kEndless, db::ExecMode::ReadOnly);
    EXPECT_TRUE(stopped.contains(QLatin1String("time limit of 0.5 s"))) << stopped.toStdString();
    EXPECT_LT(t.elapsed(), 5000);
    const QString doubling = QStringLiteral(
        "WITH C (S) AS (SELECT 'x' FROM DUAL UNION ALL SELECT S || S FROM C) SELECT COUNT(*) FROM C WHERE S IS NULL");
    db::setReadOnlyTimeLimit(30000ms);
    const QString big = failure(doubling, db::ExecMode::ReadOnly);
    EXPECT_TRUE(big.contains(QLatin1String("ORA-01489")) || big.contains(QLatin1String("larger than 16 MB")))
        << big.toStdString();
    const QString tooLong = failure(QStringLiteral("SELECT 1 FROM DUAL WHERE ") +
                                        QString(QStringLiteral("1 = 1 AND ")).repeated(7000) + QStringLiteral("1 = 1"),
                                    db::ExecMode::ReadOnly);
    EXPECT_TRUE(tooLong.contains(QLatin1String("too long"))) << tooLong.toStdString();
    // The program's own statements keep the engine's limits.
    auto st = conn_->prepare(QStringLiteral("SELECT LENGTH(ZEROBLOB(20000000)) FROM DUAL"));
    ASSERT_TRUE(st->next());
    EXPECT_EQ(st->valueDouble(0), 20000000);
}

// No connection offers the FTS3 tokenizer's native pointer, extension
// loading, or writes into the schema table, whatever statement asks.
TEST_F(ComposedLimits, EveryConnectionKeepsNativeMemoryExtensionsAndTheSchemaOutOfReach) {
    sqlite3* db = session_->db();
    auto fails = [db](const char* sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        sqlite3_free(err);
        return rc != SQLITE_OK;
    };
    EXPECT_TRUE(fails("SELECT fts3_tokenizer('simple', x'0102030405060708')"));
    EXPECT_TRUE(fails("SELECT load_extension('/nonexistent/libnothing.so')"));
    EXPECT_TRUE(fails("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'x' WHERE 1"));
    sqlite3_exec(db, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
    // The folder still opens and reads after the attempts.
    EXPECT_EQ(failure(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.REQUISICAO"), db::ExecMode::Normal), QString());
}

// The read-only mode names what it allows: the dialect's functions and the
// server objects that only read, and nothing of the engine's that reaches
// files, memory or internals.
TEST_F(ComposedLimits, ReadOnlyModeCallsOnlyTheFunctionsItNames) {
    struct Case {
        const char* sql;
        bool allowed;
    } cases[] = {
        {"SELECT NVL(NULL, 1), DECODE(1, 1, 'a'), TO_CHAR(SYSDATE, 'YYYY'), SUBSTR('abc', 2) FROM DUAL", true},
        {"SELECT COUNT(*), MAX(1), COALESCE(NULL, 2) FROM DUAL", true},
        {"SELECT ROW_NUMBER() OVER (ORDER BY 1) FROM DUAL", true},
        {"SELECT ORBEX_MAT.CUSTO_MEDIO(1, SYSDATE, 1) FROM DUAL", true},
        {"SELECT fts3_tokenizer('simple') FROM DUAL", false},
        {"SELECT load_extension('x') FROM DUAL", false},
        {"SELECT zeroblob(10) FROM DUAL", false},
        {"SELECT printf('%d', 1) FROM DUAL", false},
        {"SELECT randomblob(10) FROM DUAL", false},
        {"SELECT sqlite_compileoption_used('ENABLE_FTS3') FROM DUAL", false},
        {"SELECT sqlite_version() FROM DUAL", false},
        {"SELECT unhex('41') FROM DUAL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString m = failure(QString::fromUtf8(c.sql), db::ExecMode::ReadOnly);
        EXPECT_EQ(m.isEmpty(), c.allowed) << m.toStdString();
    }
}

}  // namespace
