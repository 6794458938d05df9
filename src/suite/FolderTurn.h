#pragma once
// A turn at one of a folder's locks. An engine file lock alone is not fair:
// a process writing in a loop takes it again the moment it lets go, while a
// newcomer sleeps between tries, and the newcomer can wait until it fails.
// So whoever wants the lock first takes a turn, a lock of its own on a small
// file beside the database, and hands it on as soon as it holds the engine's
// lock: whoever holds the turn is the only one trying for that lock next,
// and every waiter has the same chance at each turn.
// The turn is an open-file-description lock: it belongs to this object, not
// to the process, and goes away with the process if it dies, whether it held
// the turn or was waiting for it.
#include <QString>
#include <chrono>

namespace suite {

class FolderTurn {
public:
    // The turn kept in `lockFile` of `folder` (made when missing, with the
    // access of the folder's main file, so every account that may write the
    // folder may take the turn).
    FolderTurn(const QString& folder, const QString& lockFile);
    ~FolderTurn();
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;

    // Waits for the turn until `deadline`; false when it did not come.
    bool take(std::chrono::steady_clock::time_point deadline);
    void give();

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace suite
