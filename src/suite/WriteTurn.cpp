#include "suite/WriteTurn.h"

#include <sqlite3.h>

#include <thread>

#include "suite/FolderTurn.h"

namespace suite {

namespace {

using Clock = std::chrono::steady_clock;

// Short steps while a wait is young (the holder of the turn must get the
// lock soon after its last owner lets go, before the turn passes on), then
// longer ones, so a long wait costs little.
std::chrono::microseconds pollStep(int count) {
    return count < 200 ? std::chrono::microseconds(250) : std::chrono::microseconds(2000);
}

}  // namespace

WriteTurn::WriteTurn(sqlite3* db, QString folder) : db_(db), folder_(std::move(folder)) {
    sqlite3_busy_handler(db_, onBusy, this);
}

WriteTurn::~WriteTurn() = default;

int WriteTurn::onBusy(void* self, int count) {
    auto& t = *static_cast<WriteTurn*>(self);
    const Clock::time_point now = Clock::now();
    // A writer's BEGIN shares the deadline of its turn; any other wait
    // starts its own.
    if (count == 0 && !t.beginning_) t.deadline_ = now + t.wait_;
    if (now >= t.deadline_) return 0;
    std::this_thread::sleep_for(std::min<Clock::duration>(pollStep(count), t.deadline_ - now));
    return 1;
}

std::string WriteTurn::failure(sqlite3* db, int rc) {
    return (rc & 0xff) == SQLITE_BUSY ? sqlite3_errstr(rc) : sqlite3_errmsg(db);
}

int WriteTurn::begin() {
    if (!turn_) turn_ = std::make_unique<FolderTurn>(folder_, QString::fromLatin1(kWritersTurnFile));
    deadline_ = Clock::now() + wait_;
    if (!turn_->take(deadline_)) return SQLITE_BUSY;
    beginning_ = true;
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    beginning_ = false;
    turn_->give();
    return rc;
}

}  // namespace suite
