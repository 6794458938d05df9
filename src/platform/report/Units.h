#pragma once
// Report units. One unit is one pixel of a 96 dpi screen, 1/96 inch: the unit
// in which reports are designed. Paper sizes are rounded to whole units, so an
// A4 sheet is 794 x 1123 units; its sides differ by 329 units, which is how far
// a right-anchored field moves when the page turns to landscape.
#include <QSize>
#include <cmath>

namespace report::units {

inline constexpr double kPerInch = 96.0;
inline constexpr double kMmPerInch = 25.4;

// Whole units for a length in millimetres (10 mm -> 38).
inline int fromMm(double mm) { return static_cast<int>(std::lround(mm * kPerInch / kMmPerInch)); }

// The A4 sheet standing upright: 210 x 297 mm.
inline QSize a4Portrait() { return {fromMm(210.0), fromMm(297.0)}; }

}  // namespace report::units
