#pragma once
// Bounds on the statements a user composes (filter criteria, search words),
// which run in read-only mode: whatever their text, they end with a message
// in bounded time and memory, and never hold the database long enough to
// make another workstation's save fail.
#include <QString>
#include <chrono>

struct sqlite3;

namespace db {

namespace composed {
// Characters of statement text.
constexpr int kMaxLength = 65536;
// Bytes of any text or blob the statement makes or reads.
constexpr int kMaxValueBytes = 16 * 1024 * 1024;
// Engine memory the statement may add while it runs.
constexpr long long kMaxMemoryBytes = 256LL * 1024 * 1024;
}  // namespace composed

// How long a read-only statement may run from its first step: well under the
// ten seconds a writer waits for the lock, so that a query left running
// never makes a save fail.
std::chrono::milliseconds readOnlyTimeLimit();
void setReadOnlyTimeLimit(std::chrono::milliseconds limit);

// Lets the user stop a long read-only statement before its time limit.
class CancelWatcher {
public:
    virtual ~CancelWatcher() = default;
    // Called about every 50 ms while a read-only statement runs, with the
    // time the caller has been blocked in it (since it started, or since it
    // resumed after a pause); true stops it. It runs inside the engine: the
    // database may not be used until it returns (the layer refuses it).
    virtual bool cancelRequested(std::chrono::milliseconds elapsed) = 0;
    // The statement it was asked about ended (read, failed or stopped).
    virtual void finished() = 0;
};
// The process's watcher; null for none. The caller keeps it alive.
void setCancelWatcher(CancelWatcher* watcher);

// Throws when the database is used from inside the cancel watcher, where the
// engine is in the middle of a step.
void requireNotWatching();
// Whether the cancel watcher is running now (the database may not be used).
bool watching();

// One run of a read-only statement: its deadline, memory and value bounds,
// and why the engine stopped it.
class ReadOnlyRun {
public:
    ~ReadOnlyRun();
    // At the first step of a run; again after the run ended starts a new one.
    void start();
    // The run ended: read to its end, failed, reset or stopped.
    void end();
    // The caller stops stepping for a while and lets the user work (a result
    // read in batches between events): the watcher hears the run is no
    // longer blocking, and asks again only once a later stretch of steps has
    // itself run long. The time limit still counts from the first step.
    void pause();
    // Why the last step was stopped, as the error to report; empty when it
    // was not stopped by these bounds.
    QString stopMessage() const;

    // While it lives, a step of the run on `db` is watched and its values
    // bounded.
    class Step {
    public:
        Step(ReadOnlyRun& run, sqlite3* db);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        sqlite3* db_;
        int previousLength_;
    };

private:
    enum class Stop { None, Time, Memory, Cancel };
    static int progress(void* self);
    void releaseWatcher();

    bool running_ = false;
    bool paused_ = false;
    bool watched_ = false;  // the watcher was asked: it hears of the end
    Stop stop_ = Stop::None;
    std::chrono::steady_clock::time_point started_, deadline_, nextPoll_;
    std::chrono::steady_clock::time_point blockingSince_;  // what the watcher is told
    long long memoryAtStart_ = 0;
};

// Refuses statement text longer than composed::kMaxLength, with a message
// naming its length and the limit.
void checkComposedLength(const QString& sql);

// The message for an engine error of a read-only statement: a value over
// its size limit is named as such.
QString composedErrorMessage(sqlite3* db);

}  // namespace db
