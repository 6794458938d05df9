#pragma once
// Turns at the sequence counters. The counters' file lock alone is not fair:
// a process drawing numbers in a loop takes it again the moment it lets go,
// while a newcomer sleeps between tries, and the newcomer can wait until its
// draw fails. So a draw first takes a turn, a lock of its own on a small
// file beside the counters, and hands it on as soon as it holds the
// counters' lock: whoever holds the turn is the only one trying for the
// counters next, and every waiter has the same chance at each turn.
// The turn is an open-file-description lock: it belongs to this object, not
// to the process, and goes away with the process if it dies.
#include <QString>
#include <chrono>

namespace suite {

class SequenceTurn {
public:
    explicit SequenceTurn(const QString& folder);
    ~SequenceTurn();
    SequenceTurn(const SequenceTurn&) = delete;
    SequenceTurn& operator=(const SequenceTurn&) = delete;

    // Waits for the turn until `deadline`; false when it did not come.
    bool take(std::chrono::steady_clock::time_point deadline);
    void give();

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace suite
