/*
 * Places the launch origin and launch-site markers on a globe surface. Each marker's point sits in
 * column 0 of its table; turnAndTilt turns and tilts it into column 2 for the view, and place
 * either hides it or returns where to draw it. The site point is offset by the origin point's
 * column 2 as turned for the same view, so oo00 must run before myhome for each view.
 */
#include <cmath>

#include "globe/globe.h"
#include "state/helpers.h"

namespace q7 {

namespace {

using Table = std::array<std::array<double, 3>, 4>;

/// Turns column 0 of the table by the view longitude into column 1, tilts it
/// by the view latitude into column 2, and adds `offset` (the turned
/// reference point, for the launch site) to column 2.
void turnAndTilt(Table& t, double lat, double lon, const double* offset) {
  const double pi = 4 * std::atan(1.0);
  // Longitude is negated so that the view longitude ends up facing the viewer; e.g. lon 90 gives a
  // = -π/2.
  const double a = -lon * pi / 180;
  const double b = lat * pi / 180;
  const double x0 = t[1][0], y0 = t[2][0], z0 = t[3][0];
  t[1][1] = z0 * std::sin(a) + x0 * std::cos(a);
  t[2][1] = y0;
  t[3][1] = z0 * std::cos(a) - x0 * std::sin(a);
  const double x1 = t[1][1], y1 = t[2][1], z1 = t[3][1];
  t[1][2] = x1;
  t[2][2] = y1 * std::cos(b) - z1 * std::sin(b);
  t[3][2] = y1 * std::sin(b) + z1 * std::cos(b);
  if (offset != nullptr) {
    for (int i = 1; i <= 3; ++i) t[static_cast<size_t>(i)][2] += offset[i - 1];
  }
}

MarkerPlace place(const SimState& s, const Table& t, int surface, bool shrink) {
  const double x = t[1][2], y = t[2][2], z = t[3][2];
  const double d = std::sqrt(x * x + y * y + z * z);
  if (d != 0) {
    // theta is the angle in degrees between the marker's direction and the z axis toward the
    // viewer; above 90 the point is behind the globe and is hidden.
    const double theta = Acos(z / d) * 180 / (4 * std::atan(1.0));
    // The negated test also hides a NaN angle; a point at the centre (d = 0) skips the test and is
    // placed.
    if (!(theta >= 0 && theta <= 90)) {
      return {surface == kSurfaceSatView ? MarkerPlace::Action::HideSatView
                                         : MarkerPlace::Action::HideViews};
    }
  }
  if (surface == kSurfaceSatView && shrink && s.sat_radius > s.geo_radius) {
    return {MarkerPlace::Action::HideSatView};
  }
  const SurfaceFrame f = surfaceFrame(s, surface, shrink);
  // Screen y grows downward, so the model's y is subtracted from the centre.
  return {surface == kSurfaceVPoint ? MarkerPlace::Action::DrawCircle : MarkerPlace::Action::MoveShape,
          f.c + x * f.scale, f.c - y * f.scale};
}

}  // namespace

MarkerPlace oo00(SimState& s, int surface, double lat, double lon, bool shrink) {
  turnAndTilt(s.origin_point, lat, lon, nullptr);
  return place(s, s.origin_point, surface, shrink);
}

MarkerPlace myhome(SimState& s, int surface, double lat, double lon, bool shrink) {
  const double origin[3] = {s.origin_point[1][2], s.origin_point[2][2], s.origin_point[3][2]};
  turnAndTilt(s.site_point, lat, lon, origin);
  return place(s, s.site_point, surface, shrink);
}

}  // namespace q7
