/*
 * Converts between Qt dates and day numbers by way of the Julian day, with the time of day as a
 * fraction of 86400 seconds.
 */
#include "suite/DayNumber.h"

#include <cmath>

namespace suite {
namespace {
// Julian day of 1899-12-30, the day number 0.
constexpr qint64 kEpochJulianDay = 2415019;
constexpr qint64 kSecondsPerDay = 86400;
}  // namespace

double dayNumberFromDate(const QDate& d) {
    return static_cast<double>(d.toJulianDay() - kEpochJulianDay);
}

double dayNumberFromDateTime(const QDateTime& dt) {
    const qint64 secs = dt.time().msecsSinceStartOfDay() / 1000;
    return dayNumberFromDate(dt.date()) + static_cast<double>(secs) / kSecondsPerDay;
}

QDateTime dateTimeFromDayNumber(double dayNumber) {
    // This test comes before the rounding because NaN or infinity has no integer value to round
    // to.
    if (!std::isfinite(dayNumber) || dayNumber < -693593.0 || dayNumber > 2958466.0) return {};
    // Whole seconds first, so 0.99999999 rounds into the next day instead of
    // producing 24:00:00.
    const auto total = static_cast<qint64>(std::llround(dayNumber * kSecondsPerDay));
    qint64 days = total / kSecondsPerDay;
    qint64 secs = total % kSecondsPerDay;
    // Division truncates toward zero, so times before day 0 need a borrow: -0.25 gives -21600
    // seconds, which becomes day -1 at 64800, or 18:00 on 1899-12-29.
    if (secs < 0) {
        secs += kSecondsPerDay;
        --days;
    }
    const QDate date = QDate::fromJulianDay(days + kEpochJulianDay);
    return QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(secs)));
}

}  // namespace suite
