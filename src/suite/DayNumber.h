#pragma once
// Dates of the suite database are REAL day numbers counted from 1899-12-30
// (midnight is a whole number, noon is .5), so date arithmetic written for a
// server (DATA + 1, SYSDATE - 60, TRUNC(d)) works on plain numbers.
#include <QDate>
#include <QDateTime>

namespace suite {

// Day number of a wall-clock date-time, to the second.
double dayNumberFromDateTime(const QDateTime& dt);
double dayNumberFromDate(const QDate& d);
// The wall-clock date-time of a day number, rounded to the nearest second.
// An invalid date-time when the number lies outside the years 1..9999.
QDateTime dateTimeFromDayNumber(double dayNumber);

}  // namespace suite
