// Results read in batches: the first rows on open, the rest between events,
// whatever needs the whole result reading it first, the grid's model
// following the rows as they come, and the read lock let go once read.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <atomic>
#include <functional>
#include <thread>

#include <sqlite3.h>

#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/QueryTableModel.h"
#include "QueryFixture.h"

namespace {

constexpr int kRows = 3000;
constexpr int kPacket = 40;

class QueryBatches : public querytest::QueryFixture {
protected:
    void SetUp() override {
        // The background reads run on the event loop's timers.
        static int argc = 1;
        static char name[] = "test_platform_db";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
        QueryFixture::SetUp();
        folder_.execRaw(
            "CREATE TABLE ORBEX_MAT.N (ID NUMBER PRIMARY KEY, VALOR NUMBER, TEXTO VARCHAR2(40));"
            "WITH RECURSIVE S(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM S WHERE I < 3000)"
            "  INSERT INTO ORBEX_MAT.N SELECT I, I * 2, 'linha ' || I FROM S;");
    }

    void openBatched(db::Query& q, const QString& sql = QStringLiteral("SELECT ID, VALOR, TEXTO FROM ORBEX_MAT.N ORDER BY ID")) {
        q.setSql({sql});
        q.setPacketRecords(kPacket);
        q.setCachedUpdates(true);
        q.open();
    }

    // Lets the events run until the query has read everything (bounded, so a
    // fault ends the test instead of hanging it).
    static void readInBackground(db::Query& q) {
        QElapsedTimer t;
        t.start();
        while (!q.allRowsRead() && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
};

TEST_F(QueryBatches, OpenReadsTheFirstRowsAndTheRestArriveBetweenEventsInOrder) {
    db::Query q;
    db::DataSource ds;
    ds.setDataSet(&q);
    QSignalSpy read(&ds, &db::DataSource::recordsRead);
    openBatched(q);
    EXPECT_EQ(q.rowsRead(), kPacket);
    EXPECT_FALSE(q.allRowsRead());
    EXPECT_FALSE(q.isEmpty());
    EXPECT_EQ(q.fieldByName("ID").asFloat(), 1);

    readInBackground(q);
    ASSERT_TRUE(q.allRowsRead());
    EXPECT_EQ(q.rowsRead(), kRows);
    // The batches tell of consecutive rows, from the first not read on open to the last.
    int next = kPacket;
    for (const QList<QVariant>& args : read) {
        EXPECT_EQ(args[0].toInt(), next);
        next += args[1].toInt();
    }
    EXPECT_EQ(next, kRows);
    EXPECT_GT(read.size(), 0);
    double sum = 0;
    for (int r = 0; r < q.recordCount(); ++r) {
        db::Query::RowScope row(q, r);
        ASSERT_EQ(q.fieldByName("ID").asFloat(), r + 1) << "row " << r;
        sum += q.fieldByName("VALOR").asFloat();
    }
    EXPECT_EQ(sum, double(kRows) * (kRows + 1));
    EXPECT_EQ(q.recNo(), 1) << "reading in the background never moves the current row";
}

// Every operation that needs rows not yet read reads them first, without the
// event loop, and gives what it gives on a result read whole.
TEST_F(QueryBatches, WhatNeedsTheWholeResultReadsTheRestFirst) {
    struct Case {
        const char* what;
        std::function<void(db::Query&)> act;
        std::function<void(db::Query&)> check;
        bool readsAll = true;  // false: reads only as far as it needs
    };
    const auto id = [](db::Query& q) { return q.fieldByName("ID").asFloat(); };
    const Case cases[] = {
        {"recordCount", [](db::Query& q) { EXPECT_EQ(q.recordCount(), kRows); }, [](db::Query&) {}},
        {"last", [](db::Query& q) { q.last(); }, [&](db::Query& q) { EXPECT_EQ(id(q), kRows); EXPECT_TRUE(q.eof()); }},
        {"walking with next to the end",
         [](db::Query& q) {
             int n = 0;
             for (q.first(); !q.eof(); q.next()) ++n;
             EXPECT_EQ(n, kRows);
         },
         [&](db::Query& q) { EXPECT_EQ(id(q), kRows); }},
        {"moveBy past the rows read", [](db::Query& q) { EXPECT_EQ(q.moveBy(2500), 2500); },
         [&](db::Query& q) { EXPECT_EQ(id(q), 2501); }, false},
        {"setRecNo past the rows read", [](db::Query& q) { q.setRecNo(2999); },
         [&](db::Query& q) { EXPECT_EQ(id(q), 2999); }, false},
        {"locate of a late row", [](db::Query& q) { EXPECT_TRUE(q.locate("TEXTO", "linha 2750")); },
         [&](db::Query& q) { EXPECT_EQ(q.recNo(), 2750); }, false},
        {"locate of no row", [](db::Query& q) { EXPECT_FALSE(q.locate("TEXTO", "nenhuma")); },
         [](db::Query& q) { EXPECT_TRUE(q.allRowsRead()); EXPECT_EQ(q.recNo(), 1); }},
        {"reading a late row in place",
         [](db::Query& q) {
             db::Query::RowScope row(q, 2998);
             EXPECT_EQ(q.fieldByName("ID").asFloat(), 2999);
         },
         [](db::Query& q) { EXPECT_EQ(q.recNo(), 1); }, false},
        {"edit", [](db::Query& q) { q.edit(); q.fieldByName("TEXTO").setAsString("x"); q.post(); },
         [](db::Query& q) { EXPECT_EQ(q.recordCount(), kRows); }},
        {"append", [](db::Query& q) { q.append(); q.fieldByName("ID").setAsFloat(9999); q.post(); },
         [&](db::Query& q) {
             EXPECT_EQ(q.recordCount(), kRows + 1);
             q.last();
             EXPECT_EQ(id(q), 9999) << "a row appended stays the last one";
         }},
        {"remove", [](db::Query& q) { q.remove(); }, [](db::Query& q) { EXPECT_EQ(q.recordCount(), kRows - 1); }},
        {"a transaction of its database", [this](db::Query&) { database_.startTransaction(); database_.rollback(); },
         [](db::Query& q) { EXPECT_TRUE(q.allRowsRead()); EXPECT_EQ(q.rowsRead(), kRows); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::Query q;
        openBatched(q);
        ASSERT_FALSE(q.allRowsRead());
        c.act(q);
        if (c.readsAll) {
            EXPECT_TRUE(q.allRowsRead());
        }
        c.check(q);
    }
}

TEST_F(QueryBatches, CloseRefreshAndReopenForgetTheRowsStillToCome) {
    db::Query q;
    openBatched(q);
    q.close();
    EXPECT_TRUE(q.allRowsRead());
    QCoreApplication::processEvents();
    EXPECT_EQ(q.rowsRead(), 0);

    openBatched(q);
    q.moveBy(100);  // beyond the first packet: refresh keeps the position
    database_.connection().exec(QStringLiteral("DELETE FROM ORBEX_MAT.N WHERE ID > 2000"));
    q.refresh();
    EXPECT_EQ(q.recNo(), 101);
    EXPECT_EQ(q.fieldByName("ID").asFloat(), 101);
    readInBackground(q);
    EXPECT_EQ(q.recordCount(), 2000) << "the new result, not the rest of the old one";
}

// A failure while reading the rest leaves the rows read so far and says so;
// nothing more is read.
TEST_F(QueryBatches, AFailureInTheBackgroundIsReportedAndKeepsTheRowsRead) {
    const QString failing = QStringLiteral(
        "SELECT ID, CASE WHEN ID < 2000 THEN VALOR ELSE TO_NUMBER('x' || ID) END VALOR FROM ORBEX_MAT.N ORDER BY ID");
    db::Query q;
    db::DataSource ds;
    ds.setDataSet(&q);
    QSignalSpy failed(&ds, &db::DataSource::readFailed);
    openBatched(q, failing);
    readInBackground(q);
    ASSERT_EQ(failed.size(), 1);
    try {
        std::rethrow_exception(failed[0][0].value<std::exception_ptr>());
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("ORA-01722")) << e.message().toStdString();
    }
    EXPECT_TRUE(q.isActive());
    EXPECT_EQ(q.recordCount(), 1999);

    // Read on demand, the failure reaches the caller.
    db::Query r;
    openBatched(r, failing);
    EXPECT_THROW(r.last(), db::DatabaseError);
    EXPECT_TRUE(r.allRowsRead());
    EXPECT_EQ(r.recordCount(), 1999);
}

// The grid's model grows with the rows; a footer sums nothing until every
// row is in, then all of them.
TEST_F(QueryBatches, TheModelFollowsTheRowsAndItsFooterWaitsForTheLast) {
    db::Query q;
    db::DataSource ds;
    ds.setDataSet(&q);
    db::QueryTableModel model(&ds);
    db::GridColumn valor;
    valor.fieldName = QStringLiteral("VALOR");
    valor.footer = db::FooterKind::Sum;
    valor.footerFormat = QStringLiteral("0");
    model.setColumns({valor});
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy complete(&model, &db::QueryTableModel::allRowsRead);
    openBatched(q);
    EXPECT_EQ(model.rowCount(), kPacket);
    EXPECT_EQ(model.footerText(0), QString());
    EXPECT_FALSE(q.allRowsRead()) << "the footer read no row on its own";

    readInBackground(q);
    EXPECT_EQ(model.rowCount(), kRows);
    int added = 0;
    for (const QList<QVariant>& args : inserted) added += args[2].toInt() - args[1].toInt() + 1;
    EXPECT_EQ(added, kRows - kPacket);
    EXPECT_EQ(complete.size(), 1);
    EXPECT_EQ(model.footerText(0), QString::number(kRows * (kRows + 1)));
    EXPECT_EQ(model.data(model.index(kRows - 1, 0)).toString(), QString::number(kRows * 2));
}

// Another connection's save on the same file goes through while a list is
// open: the list reads its rest between events and lets the lock go.
TEST_F(QueryBatches, AnotherConnectionsSaveDoesNotWaitForAnOpenList) {
    db::Query q;
    openBatched(q);
    ASSERT_FALSE(q.allRowsRead());

    std::atomic<int> rc{-1};
    const QByteArray file = QDir(folder_.path()).filePath(QStringLiteral("orbex_mat.db")).toUtf8();
    std::thread writer([&] {
        sqlite3* other = nullptr;
        sqlite3_open(file.constData(), &other);
        sqlite3_busy_timeout(other, 3000);  // far more than reading 3,000 rows takes
        rc = sqlite3_exec(other, "UPDATE N SET VALOR = 0 WHERE ID = 1", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    QElapsedTimer t;
    t.start();
    while (rc.load() == -1 && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    writer.join();
    EXPECT_EQ(rc.load(), SQLITE_OK) << "the save waited for the list and gave up";
    EXPECT_TRUE(q.allRowsRead());
}

}  // namespace
