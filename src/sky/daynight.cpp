/*
 * Projects dayNight's boundary, dark pole and subsolar point onto trace-map pixels through
 * mapPosition.
 */
#include "sky/daynight.h"

#include "sky/passes.h"
#include "trace/orbit.h"

namespace q7 {

MapDayNight mapDayNight(const SimState& s, SkyTime t) {
  const DayNight d = dayNight(t);
  MapDayNight out;
  out.boundary.reserve(d.boundary.size());
  for (const auto& [lat, lon] : d.boundary) {
    const MapPoint p = mapPosition(s, lat, lon);
    out.boundary.push_back({p.x, p.y});
  }
  out.night = out.boundary;
  // The night area is the boundary plus the dark pole at longitudes 180 and then −180, closing it
  // along the map edge.
  const double pole = d.southDark ? -90 : 90;
  for (double lon : {180.0, -180.0}) {
    const MapPoint p = mapPosition(s, pole, lon);
    out.night.push_back({p.x, p.y});
  }
  const MapPoint sun = mapPosition(s, d.sunLat, d.sunLon);
  out.sun = {sun.x, sun.y};
  return out;
}

}  // namespace q7
