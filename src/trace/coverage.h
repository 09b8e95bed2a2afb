#pragma once
#include <array>
#include <string>

#include "state/SimState.h"
#include "trace/frames.h"

namespace q7 {

/// 361 points of the radio coverage circle, km.
using CoverageCircle = std::array<Vec3, 361>;

/// The circle of points from which a satellite at sat_radius stands on the
/// horizon, around the top point (0, 0, R), relative to that point: what the
/// satellite view draws, centred on the picture.
void coverageAroundTop(const SimState& s, CoverageCircle& out);

/// The same circle on the sphere, centred on the direction (lat, lon) in deg.
void coverageAround(const SimState& s, double lat, double lon, CoverageCircle& out);
/// The same, from the circle around the top point that coverageAroundTop
/// gave for the same sat_radius (`top` and `out` may be one circle).
void coverageAround(const SimState& s, const CoverageCircle& top, double lat, double lon, CoverageCircle& out);

/// Covered area (million km²) and its share of the Earth's surface (%) for a
/// satellite at sat_radius, and their label texts.
struct CoverageFigures {
  double area;
  double ratio;
  std::string areaText;
  std::string ratioText;
};
CoverageFigures coverageFigures(const SimState& s);

/// Label texts of the satellite view.
std::string satViewVelocityText(const SimState& s);
std::string satViewAltitudeText(const SimState& s);

/// Perspective factor of the satellite view's circle; 0 when no circle is
/// drawn (shrink on and the satellite beyond the geostationary radius).
double satViewCircleFactor(const SimState& s, bool shrink);

}  // namespace q7
