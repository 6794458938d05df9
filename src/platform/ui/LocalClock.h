#pragma once
// The workstation's clock. Windows read the local time here so tests can set
// it (the server's clock is the suite's ServerClock).
#include <QDateTime>

namespace ui {

class LocalClock {
public:
    static QDateTime now();
    // Freezes the local clock; an invalid value restores the real clock.
    static void setFixed(const QDateTime& moment);
};

}  // namespace ui
