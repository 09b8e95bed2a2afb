/*
 * Adds the ground's eastward rotation speed at the site's latitude to the launch velocity: the
 * launch is split into east, north and up parts, and then the speed, elevation and azimuth are
 * rebuilt from the sum.
 */
#include "elements/EarthTurn.h"

#include <cmath>

#include "state/helpers.h"

namespace q7 {

double addEarthTurn(SimState& s) {
  const double rad = s.pi / 180;
  const double g = s.rotation_speed * std::cos(s.site_lat * rad);
  const double horizontal = s.launch_speed * std::cos(s.launch_elevation * rad);
  const double east = horizontal * std::cos(s.launch_azimuth * rad) + g;
  const double north = horizontal * std::sin(s.launch_azimuth * rad);
  const double up = s.launch_speed * std::sin(s.launch_elevation * rad);
  const double v = std::sqrt(east * east + north * north + up * up);
  const double gained = v - s.launch_speed;
  s.launch_speed = v;
  const double h = std::sqrt(east * east + north * north);
  // A vertical launch has no horizontal part, so elevation becomes 90, or 0 for zero speed,
  // instead of dividing by zero.
  if (h != 0) {
    s.launch_elevation = std::atan(up / h) / rad;
  } else {
    s.launch_elevation = up != 0 ? 90 : 0;
  }
  // Azimuth counts from east towards north here; acos gives only 0 to 180, so 225 comes back as
  // 135 and the line below restores it.
  s.launch_azimuth = h != 0 ? Acos(east / h) / rad : 0;
  if (north < 0) s.launch_azimuth = 360 - s.launch_azimuth;
  return gained;
}

}  // namespace q7
