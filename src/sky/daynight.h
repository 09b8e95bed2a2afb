#pragma once
#include <vector>

#include "sky/sky.h"
#include "state/SimState.h"
#include "state/time.h"

namespace q7 {

/// The day and the night on the trace window's world map at a moment, in
/// its pixels: the night side as one area (the boundary closed along the
/// map's edge at the dark pole), the boundary itself, and the point with
/// the Sun overhead.
struct MapDayNight {
  std::vector<SkyPixel> night;
  std::vector<SkyPixel> boundary;
  SkyPixel sun;
};
MapDayNight mapDayNight(const SimState& s, SkyTime t);

/// Simulated seconds the day/night on the map may lag its moment: the
/// boundary moves a quarter of a degree a minute.
inline constexpr double kDayNightStaleSeconds = 60;

}  // namespace q7
