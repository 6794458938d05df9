/*
 * Bounds a read-only statement from inside the SQLite engine. While a Step lives, a progress
 * handler compares the clock and the engine's memory with the run's limits and asks the cancel
 * watcher. A run goes through start(), then steps that are each wrapped in a Step, then end(),
 * with pause() possible between steps. A handler that stops the engine leaves its reason in the
 * run, and stopMessage() turns it into text afterwards. The time limit and the watcher are shared
 * by the whole process without a lock; the flag for a running watcher is per thread.
 */
#include "platform/db/ComposedLimits.h"

#include <sqlite3.h>

#include "platform/db/DatabaseError.h"

namespace db {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Engine instructions between two looks at the clock: a few microseconds.
constexpr int kProgressInstructions = 1000;
constexpr milliseconds kPollInterval{50};

milliseconds& timeLimit() {
    static milliseconds limit{4000};
    return limit;
}

CancelWatcher*& watcher() {
    static CancelWatcher* w = nullptr;
    return w;
}

// Set while the watcher runs: the engine is inside a step.
thread_local bool t_insideWatcher = false;

}  // namespace

milliseconds readOnlyTimeLimit() { return timeLimit(); }
void setReadOnlyTimeLimit(milliseconds limit) { timeLimit() = limit; }
void setCancelWatcher(CancelWatcher* w) { watcher() = w; }

bool watching() { return t_insideWatcher; }

void requireNotWatching() {
    if (t_insideWatcher)
        throw DatabaseError(QStringLiteral("a query is still running: wait for it to end or cancel it"));
}

ReadOnlyRun::~ReadOnlyRun() { end(); }

void ReadOnlyRun::start() {
    // Closes a run still open, so that a watcher asked about it hears finished() before the flags
    // below are overwritten.
    end();
    running_ = true;
    // Cleared here and not in end(), so stopMessage() can still name the reason after the run has
    // ended.
    stop_ = Stop::None;
    paused_ = false;
    started_ = blockingSince_ = Clock::now();
    deadline_ = started_ + timeLimit();
    nextPoll_ = started_ + kPollInterval;
    memoryAtStart_ = sqlite3_memory_used();
}

void ReadOnlyRun::end() {
    if (!running_) return;
    running_ = false;
    releaseWatcher();
}

void ReadOnlyRun::pause() {
    if (!running_) return;
    paused_ = true;
    releaseWatcher();
}

// A watcher that was asked about this run hears that it no longer blocks.
void ReadOnlyRun::releaseWatcher() {
    if (!watched_) return;
    // Lowered before the call, so a run that was polled yields a single finished().
    watched_ = false;
    if (CancelWatcher* w = watcher()) w->finished();
}

QString ReadOnlyRun::stopMessage() const {
    switch (stop_) {
        case Stop::Time:
            return QStringLiteral("the query ran longer than its time limit of %1 s and was stopped")
                .arg(QString::number(static_cast<double>(timeLimit().count()) / 1000.0));
        case Stop::Memory:
            return QStringLiteral("the query needed more than %1 MB of memory and was stopped")
                .arg(composed::kMaxMemoryBytes / (1024 * 1024));
        case Stop::Cancel:
            return QStringLiteral("ORA-01013: user requested cancel of current operation");
        case Stop::None:
            break;
    }
    return {};
}

int ReadOnlyRun::progress(void* self) {
    auto& r = *static_cast<ReadOnlyRun*>(self);
    const Clock::time_point now = Clock::now();
    if (now >= r.deadline_) {
        r.stop_ = Stop::Time;
        return 1;
    }
    // The engine's counter covers the whole process: growth caused by other connections during the
    // run counts too.
    if (sqlite3_memory_used() - r.memoryAtStart_ > composed::kMaxMemoryBytes) {
        r.stop_ = Stop::Memory;
        return 1;
    }
    CancelWatcher* w = watcher();
    if (!w || now < r.nextPoll_ || t_insideWatcher) return 0;
    r.nextPoll_ = now + kPollInterval;
    r.watched_ = true;
    bool cancel = false;
    t_insideWatcher = true;
    // No exception may unwind through the engine's C frames that called this handler.
    try {
        cancel = w->cancelRequested(std::chrono::duration_cast<milliseconds>(now - r.blockingSince_));
    } catch (...) {
        // A watcher that fails cannot tell the user's wish: the query goes on
        // to its time limit.
    }
    t_insideWatcher = false;
    if (!cancel) return 0;
    r.stop_ = Stop::Cancel;
    return 1;
}

ReadOnlyRun::Step::Step(ReadOnlyRun& run, sqlite3* db) : db_(db) {
    // The first step after a pause restarts the blocked time but leaves the deadline alone. With
    // the 4000 ms limit, a run paused at 100 ms and resumed at 3000 ms asks the watcher from 3050
    // ms on, reporting about 50 ms, and is still stopped at 4000 ms.
    if (run.paused_) {
        run.paused_ = false;
        run.blockingSince_ = Clock::now();
        run.nextPoll_ = run.blockingSince_ + kPollInterval;
    }
    previousLength_ = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, composed::kMaxValueBytes);
    sqlite3_progress_handler(db, kProgressInstructions, &ReadOnlyRun::progress, &run);
}

ReadOnlyRun::Step::~Step() {
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, previousLength_);
}

void checkComposedLength(const QString& sql) {
    if (sql.size() > composed::kMaxLength)
        throw DatabaseError(QStringLiteral("the statement is too long: %1 characters, at most %2 are allowed")
                                .arg(sql.size())
                                .arg(composed::kMaxLength));
}

QString composedErrorMessage(sqlite3* db) {
    if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_TOOBIG)
        return QStringLiteral("a value of the query is larger than %1 MB").arg(composed::kMaxValueBytes / (1024 * 1024));
    return QString::fromUtf8(sqlite3_errmsg(db));
}

}  // namespace db
