// A set-up killed at any moment leaves either no database (the next init
// makes it) or a complete one: never a folder that passes the check and
// cannot number a requisition. Each run is killed at a random moment within
// the time a whole run takes; the moments are the same on every machine run
// (fixed seed) but spread over the whole run.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <random>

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

}  // namespace
