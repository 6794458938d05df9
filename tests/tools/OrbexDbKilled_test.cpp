// A set-up killed at any moment leaves either no database (the next init
// makes it) or a complete one: never a folder that passes the check and
// cannot number a requisition. Each run is killed at a random moment within
// the time a whole run takes; the moments are the same on every machine run
// (fixed seed) but spread over the whole run.
//
// A writer killed in the middle of a transaction leaves its journals beside
// the files it was changing: the check undoes the interrupted write, as any
// session does, and judges the folder as it then is.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <random>
#include <utility>

#include "support/TestSupport.h"

namespace {

using testsupport::runDbTool;

// Milliseconds a whole run of init with these options takes here.
qint64 wholeRun(const QStringList& options) {
    QTemporaryDir tmp;
    QElapsedTimer t;
    t.start();
    const auto r = runDbTool(QStringList{QStringLiteral("init"), QDir(tmp.path()).filePath(QStringLiteral("x"))} +
                             options);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return std::max<qint64>(t.elapsed(), 50);
}

// Starts init and kills it after `ms` milliseconds (if it is still running).
void killedAfter(const QString& dir, const QStringList& options, int ms) {
    QProcess p;
    p.start(testsupport::dbToolPath(), QStringList{QStringLiteral("init"), dir} + options);
    ASSERT_TRUE(p.waitForStarted());
    QThread::msleep(static_cast<unsigned long>(ms));
    if (p.state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    p.waitForFinished(-1);
}

// The folder works: it passes the check, and the requisition number it
// draws is beyond every number stored.
void expectWorking(const QString& dir) {
    const auto check = runDbTool({QStringLiteral("check"), dir});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    const auto draw = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("--csv"),
                                 QStringLiteral("SELECT ORBEX_MAT.SQ_NUMERO_REQUISICAO.NEXTVAL FROM DUAL")});
    ASSERT_EQ(draw.exitCode, 0) << draw.err.toStdString();
    const auto used = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("--csv"),
                                 QStringLiteral("SELECT NVL(MAX(NUMERO_REQUISICAO), 0) FROM ORBEX_MAT.REQUISICAO")});
    ASSERT_EQ(used.exitCode, 0) << used.err.toStdString();
    EXPECT_GT(draw.out.trimmed().toDouble(), used.out.trimmed().toDouble());
}

TEST(OrbexDbKilled, ASetUpKilledAtAnyMomentIsCompleteOrMadeAgain) {
    const QList<QStringList> kinds = {{}, {QStringLiteral("--demo")}};
    std::mt19937 rng(20261215);
    for (const QStringList& options : kinds) {
        const qint64 whole = wholeRun(options);
        std::uniform_int_distribution<int> moment(0, static_cast<int>(whole * 11 / 10));
        for (int run = 0; run < 10; ++run) {
            const int ms = moment(rng);
            SCOPED_TRACE(QStringLiteral("init %1 killed after %2 ms of %3")
                             .arg(options.join(QLatin1Char(' ')))
                             .arg(ms)
                             .arg(whole)
                             .toStdString());
            QTemporaryDir tmp;
            const QString dir = QDir(tmp.path()).filePath(QStringLiteral("db"));
            killedAfter(dir, options, ms);
            const QDir parent(tmp.path());
            if (QDir(dir).exists() && !QDir(dir).isEmpty()) {
                expectWorking(dir);  // it finished before the kill
                continue;
            }
            // Nothing usable was left: the same command makes it, and clears
            // what the killed run left behind.
            const auto again = runDbTool(QStringList{QStringLiteral("init"), dir} + options);
            ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
            expectWorking(dir);
            EXPECT_EQ(parent.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("db")});
        }
    }
}

// The writer: one block that changes every row of a table in two schema
// files, in one transaction (a journal on each file, tied by a super-journal
// as it commits).
const QString kWriter = QStringLiteral(
    "BEGIN UPDATE ORBEX_MAT.T_ESCRITA SET N = N + 1; UPDATE ORBEX.T_ESCRITA SET N = N + 1; END;");
constexpr int kRows = 60000;

// How far each table's sum has moved from its start, in whole runs of the
// writer.
std::pair<double, double> runsWritten(const QString& dir) {
    const auto r = runDbTool({QStringLiteral("sql"), dir, QStringLiteral("--csv"),
                              QStringLiteral("SELECT (SELECT SUM(N) FROM ORBEX_MAT.T_ESCRITA),"
                                             " (SELECT SUM(N) FROM ORBEX.T_ESCRITA) FROM DUAL")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList sums = r.out.trimmed().split(QLatin1Char(','));
    const double start = double(kRows) * (kRows + 1) / 2;
    return {(sums.value(0).toDouble() - start) / kRows, (sums.value(1).toDouble() - start) / kRows};
}

// Whether a journal holds a write to undo: the engine writes its first
// bytes only once the journal is complete, just before it changes the file
// (a journal still empty or zeroed is ignored by every reader).
bool hot(const QString& journal) {
    QFile f(journal);
    char first = 0;
    return f.open(QIODevice::ReadOnly) && f.getChar(&first) && first != 0;
}

TEST(OrbexDbKilled, CheckAfterAKilledWriterJudgesTheFolderNotTheJournal) {
    testsupport::TempSuiteFolder folder;
    const QString dir = folder.path();
    folder.execRaw(QStringLiteral("CREATE TABLE ORBEX_MAT.T_ESCRITA (N NUMBER); CREATE TABLE ORBEX.T_ESCRITA (N NUMBER);"
                                  "INSERT INTO ORBEX_MAT.T_ESCRITA (N) WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL"
                                  " SELECT X + 1 FROM C WHERE X < %1) SELECT X FROM C;"
                                  "INSERT INTO ORBEX.T_ESCRITA (N) SELECT N FROM ORBEX_MAT.T_ESCRITA;")
                       .arg(kRows)
                       .toUtf8()
                       .constData());
    const QStringList journals = {QDir(dir).filePath(QStringLiteral("orbex_mat.db-journal")),
                                  QDir(dir).filePath(QStringLiteral("orbex.db-journal"))};

    // Starts the writer and waits until its journal exists (its write has
    // begun) or, with `committing`, until the journal is hot (its commit
    // has begun changing the files).
    QProcess writer;
    QElapsedTimer since;
    auto startWriting = [&](bool committing) {
        writer.start(testsupport::dbToolPath(), {QStringLiteral("sql"), dir, kWriter});
        EXPECT_TRUE(writer.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        auto reached = [&] { return committing ? hot(journals[0]) : QFileInfo::exists(journals[0]); };
        while (!reached() && writer.state() != QProcess::NotRunning && waited.elapsed() < 20000) QThread::usleep(100);
        since.start();
    };
    // One whole run: how long the write and its commit last.
    startWriting(false);
    ASSERT_TRUE(writer.waitForFinished(60000));
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    const qint64 write = std::max<qint64>(since.elapsed(), 20);
    startWriting(true);
    ASSERT_TRUE(writer.waitForFinished(60000));
    const qint64 commit = std::max<qint64>(since.elapsed(), 5);
    double written = 2;
    ASSERT_EQ(runsWritten(dir), std::make_pair(written, written));

    // Every other round is killed at a moment of the whole write, the others
    // at a moment of its commit; both spread to a little past their end.
    constexpr int kRounds = 20;
    int interrupted = 0;
    for (int round = 0; round < kRounds; ++round) {
        const bool committing = round % 2 == 1;
        const qint64 ms = (committing ? commit : write) * (round / 2) * 6 / (5 * (kRounds / 2 - 1));
        SCOPED_TRACE(QStringLiteral("writer killed %1 ms into its %2 of %3 ms")
                         .arg(ms)
                         .arg(committing ? QStringLiteral("commit") : QStringLiteral("write"))
                         .arg(committing ? commit : write)
                         .toStdString());
        startWriting(committing);
        while (since.elapsed() < ms && writer.state() != QProcess::NotRunning) QThread::usleep(100);
        if (writer.state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        writer.waitForFinished(-1);
        if (writer.exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
            ++written;
        } else if (hot(journals[0]) || hot(journals[1])) {
            ++interrupted;
        }
        const auto check = runDbTool({QStringLiteral("check"), dir});
        EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
        EXPECT_EQ(check.out.trimmed(), QStringLiteral("ok"));
        for (const QString& j : journals) EXPECT_FALSE(hot(j)) << j.toStdString() << ": the interrupted write is undone";
        // The killed transaction changed neither file; one the kill came too
        // late for changed both.
        const auto runs = runsWritten(dir);
        if (runs != std::make_pair(written, written)) {
            EXPECT_EQ(runs, std::make_pair(written + 1, written + 1));
            written = runs.first;
        }
    }
    EXPECT_GT(interrupted, 0) << "no round killed the writer with its journal hot";
}

}  // namespace
