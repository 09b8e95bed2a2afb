/*
 * Puts the simulation back to its default launch site, launch values and view point, and builds
 * the entry-box texts that show those values. init reads earth_radius, so setConstants must
 * already have run, as startState arranges.
 */
#include "state/init.h"

#include "platform/NumberText.h"

namespace q7 {

void init(SimState& s) {
  s.site_lat = 35;
  s.site_lon = 137;
  s.site_alt = 0;
  s.launch_speed = 10;
  s.launch_azimuth = 30;
  s.launch_elevation = 0;
  s.view_lat = 15;
  s.view_lon = 90;
  s.origin_point[1][0] = 0;
  s.origin_point[2][0] = 0;
  s.origin_point[3][0] = s.earth_radius;
}

namespace {
// Only the degree box carries the value; the minute and second boxes always show 0.
std::array<std::string, 3> wholeDegrees(double deg) {
  return {formatNumber(deg, "##0"), formatNumber(0, "##0"), formatNumber(0, "##0")};
}
}  // namespace

InitTexts initTexts(const SimState& s) {
  InitTexts t;
  t.parameter.latitude = wholeDegrees(s.site_lat);
  t.parameter.longitude = wholeDegrees(s.site_lon);
  t.parameter.altitude = formatNumber(s.site_alt, "#####0.0");
  t.parameter.velocity = formatNumber(s.launch_speed, "##0.000");
  t.parameter.azimuth = formatNumber(s.launch_azimuth, "##0.0");
  t.parameter.elevation = formatNumber(s.launch_elevation, "##0.0");
  t.parameter.vlatitude = wholeDegrees(s.view_lat);
  t.parameter.vlongitude = wholeDegrees(s.view_lon);
  t.vpointLongitude = wholeDegrees(s.view_lon);
  return t;
}

}  // namespace q7
