/*
 * Builds a satellite's radio coverage circle, first around the top of the globe and then turned
 * onto any latitude and longitude. Also gives the covered area, its share and the label texts.
 */
#include "trace/coverage.h"

#include <cmath>

#include "platform/NumberText.h"
#include "state/helpers.h"

namespace q7 {

void coverageAroundTop(const SimState& s, CoverageCircle& out) {
  const double R = s.earth_radius;
  // α is the half-angle at the centre where lines from the satellite graze the sphere. At
  // sat_radius = 2R, α is 60°, the ring radius is about 5523 km and z is −3189 km. Point 360
  // repeats point 0 and closes the circle.
  const double alpha = Acos(R / s.sat_radius);
  const double ring = R * std::sin(alpha);
  const double z = R * std::cos(alpha) - R;
  const double rad = s.pi / 180;
  for (int i = 0; i <= 360; ++i) {
    out[static_cast<size_t>(i)] = {ring * std::cos(i * rad), ring * std::sin(i * rad), z};
  }
}

void coverageAround(const SimState& s, double lat, double lon, CoverageCircle& out) {
  coverageAroundTop(s, out);
  // Turns the top circle in place; the other overload allows this because each point is read
  // before it is written.
  coverageAround(s, out, lat, lon, out);
}

void coverageAround(const SimState& s, const CoverageCircle& top, double lat, double lon, CoverageCircle& out) {
  // turn_x by −lat, then turn_y by lon, with their sines and cosines worked
  // out once for the 361 points (the same numbers, the same sums).
  const double pi = 4 * std::atan(1.0);
  const double ax = -lat / 180 * pi;
  const double cx = std::cos(ax);
  const double sx = std::sin(ax);
  const double ay = lon / 180 * pi;
  const double cy = std::cos(ay);
  const double sy = std::sin(ay);
  const auto turn = [&](const Vec3& v) {
    const Vec3 t{v[0], v[1] * cx - v[2] * sx, v[1] * sx + v[2] * cx};
    return Vec3{t[0] * cy + t[2] * sy, t[1], t[2] * cy - t[0] * sy};
  };
  // The circle is relative to the top point, so the turned top point is added back. lon 90 sends
  // (0, 0, R) to (R, 0, 0), and lat 90 sends it to (0, R, 0).
  const Vec3 centre = turn({0, 0, s.earth_radius});
  for (size_t i = 0; i < top.size(); ++i) {
    const Vec3 w = turn(top[i]);
    out[i] = {w[0] + centre[0], w[1] + centre[1], w[2] + centre[2]};
  }
}

CoverageFigures coverageFigures(const SimState& s) {
  const double R = s.earth_radius;
  CoverageFigures f{};
  // This is the spherical cap's area. At sat_radius = 2R it is about 127.8 million km², a 25 %
  // share.
  f.area = 2 * s.pi * R * R * (1 - R / s.sat_radius) / 1e6;
  f.ratio = f.area / (4 * s.pi * R * R / 1e6) * 100;
  f.areaText = "面積 (Mk㎡) = " + formatNumber(f.area, "##0.0");
  f.ratioText = "面積比 (%)   = " + formatNumber(f.ratio, "#0.0");
  return f;
}

std::string satViewVelocityText(const SimState& s) {
  return "速度 (km/s) = " + formatNumber(s.sat_speed, "##0.000");
}

std::string satViewAltitudeText(const SimState& s) {
  return "高度 (km)    = " + formatNumber(s.sat_radius - s.earth_radius, "######0.0");
}

double satViewCircleFactor(const SimState& s, bool shrink) {
  if (!shrink) return 1;
  if (s.sat_radius > s.geo_radius) return 0;
  return s.globe_radius / s.sat_radius;
}

}  // namespace q7
