/*
 * Gives the current time as a fixed moment or as the system clock plus an offset, with one mutex
 * guarding both settings.
 */
#include "suite/ServerClock.h"

#include <atomic>
#include <mutex>

namespace suite {
namespace {
std::mutex gMutex;
qint64 gOffset = 0;
QDateTime gFixed;
}  // namespace

QDateTime ServerClock::now() {
    std::lock_guard lock(gMutex);
    if (gFixed.isValid()) return gFixed;
    // For example, 10:15:30.250 loses 250 ms and becomes 10:15:30.000.
    QDateTime t = QDateTime::currentDateTime().addSecs(gOffset);
    // Server dates carry whole seconds, like the DATE type.
    return t.addMSecs(-t.time().msec());
}

void ServerClock::setOffsetSeconds(qint64 seconds) {
    std::lock_guard lock(gMutex);
    gOffset = seconds;
}

// An invalid moment returns now() to the running clock, with the offset still applied.
void ServerClock::setFixed(const QDateTime& moment) {
    std::lock_guard lock(gMutex);
    gFixed = moment;
}

void ServerClock::reset() {
    std::lock_guard lock(gMutex);
    gOffset = 0;
    gFixed = QDateTime();
}

}  // namespace suite
