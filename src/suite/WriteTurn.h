#pragma once
// Writers of a database folder take turns. The engine's own wait for its
// write lock is not fair: a process writing in a loop takes the lock again
// the moment it commits, while everybody else sleeps ever longer between
// tries, so a save could wait its whole time-out and fail while another
// process committed a thousand times. Every transaction that writes starts
// here instead: it takes the folder's writers' turn (FolderTurn), then the
// write lock of every file (BEGIN IMMEDIATE), polled in short steps, and
// hands the turn on at once. A writer is then served within the wait
// whenever the others commit in time. Readers never take the turn.
//
// A WriteTurn also becomes the connection's busy handler: every lock wait
// on it (a reader held back by a commit, a commit waiting for readers) polls
// in short steps up to the same wait.
#include <QString>
#include <chrono>
#include <memory>
#include <string>

struct sqlite3;

namespace suite {

class FolderTurn;

class WriteTurn {
public:
    // Installs itself as `db`'s busy handler; `folder` holds the turn's file.
    WriteTurn(sqlite3* db, QString folder);
    ~WriteTurn();
    WriteTurn(const WriteTurn&) = delete;
    WriteTurn& operator=(const WriteTurn&) = delete;

    // How long a writer waits for its turn and the lock together, and any
    // other lock wait lasts (10 s unless set).
    void setWait(std::chrono::milliseconds wait) { wait_ = wait; }
    std::chrono::milliseconds wait() const { return wait_; }

    // BEGIN IMMEDIATE in turn. Returns the engine's result code: SQLITE_OK,
    // SQLITE_BUSY when the turn or the lock did not come within the wait,
    // or the error BEGIN failed with.
    int begin();
    // The engine's words for a begin() that failed with `rc`: "database is
    // locked" when the wait ran out (the turn that never came leaves no
    // message on the connection).
    static std::string failure(sqlite3* db, int rc);

private:
    static int onBusy(void* self, int count);

    sqlite3* db_;
    QString folder_;
    std::unique_ptr<FolderTurn> turn_;  // opened at the first write
    std::chrono::milliseconds wait_{10000};
    std::chrono::steady_clock::time_point deadline_;
    bool beginning_ = false;
};

// The name of the writers' turn file in a database folder.
inline constexpr const char* kWritersTurnFile = "writers.lock";

}  // namespace suite
