#pragma once
// The database server's clock. SYSDATE and every server object read the time
// here, so tests can put the server ahead of or behind the local clock.
#include <QDateTime>

namespace suite {

class ServerClock {
public:
    // Current server wall-clock time (local time plus the offset, or the fixed time).
    static QDateTime now();
    // Moves the server clock by the given seconds relative to the local clock.
    static void setOffsetSeconds(qint64 seconds);
    // Freezes the server clock at a moment; an invalid value unfreezes it.
    static void setFixed(const QDateTime& moment);
    static void reset();
};

}  // namespace suite
