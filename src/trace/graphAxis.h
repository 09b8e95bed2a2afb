#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "trace/flight.h"

namespace q7 {

/// One labelled grid line of an axis.
struct AxisTick {
  double value = 0;   ///< in the unit of the series (km, s, ...)
  std::string label;  ///< the value in the axis's label unit, with the digits the steps need
};

/// What an axis of the flight graph shows: the span drawn, its grid lines
/// and the unit of their labels. Values are mapped linearly from lo..hi.
struct AxisScale {
  double lo = 0, hi = 1;  ///< span drawn, in the unit of the series
  double step = 1;        ///< between grid lines, in the unit of the series
  std::vector<AxisTick> ticks;
  std::string unit;       ///< unit of the labels: "km", "万 km", "10⁶ km", "×10⁻³ ppm", "h", "日"
  bool zeroLine = false;  ///< zero lies strictly inside the span
};

/// The axis of a value ranging over min..max (`unit` the series' unit):
/// grid lines at round values (1, 2 or 5 times a power of ten in the label
/// unit), three to ten of them, and the span widened to the outer ones.
/// A series that hardly changes is not blown up into waves: the span is at
/// least `minSpan` and at least a hundredth of the largest magnitude, so a
/// geostationary altitude of 35786 ± 0.5 km draws as the flat line it is.
/// Large values get a unit prefix (km: 万 km from 100 000, 10⁶ km from
/// 10⁸; other units ×10ⁿ) so that every label is short and whole.
/// A series that never goes below zero keeps its axis from going below it.
/// A short panel asks for at most `maxTicks` grid lines: the steps grow
/// (still 1, 2 or 5 times a power of ten) until the labels have room.
AxisScale valueAxis(double min, double max, const std::string& unit, double minSpan = 0, int maxTicks = 11);

/// The axis of some series of the flight history drawn against one scale:
/// valueAxis over their lowest and highest values (0..1 while empty).
AxisScale historyAxis(const FlightHistory& h, const std::vector<FlightHistory::Series>& series,
                      const std::string& unit, double minSpan = 0, int maxTicks = 11);

/// The time axis for t0..t1 (s since the launch): in seconds up to two
/// hours, then in hours up to two days, then in days.
AxisScale timeAxis(double t0, double t1);

}  // namespace q7
