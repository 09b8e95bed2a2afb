// What the views show, pinned with cases where every term matters: a site
// off the equator and the prime meridian, an oblique launch, a further
// stage after the Earth has turned.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/FlightRig.h"
#include "support/Tolerances.h"
#include "trace/coverage.h"
#include "trace/orbit.h"

namespace q7 {
namespace {

TEST(Views, ASatelliteNorthEastOfTheViewPointIsUpAndRightInBothGlobeViews) {
  // Seen from above (0°, 0°) the Earth's north is up and its east right, in
  // the 3D view and in the zoom alike; a site at 30° N, 20° E at 10 000 km
  // lies up and to the right, by the sines of its angles:
  //   right: r·cos 30°·sin 20° = 2962.0 km, up: r·sin 30° = 5000 km.
  SimState s;
  startState(s);
  s.site_lat = 30;
  s.site_lon = 20;
  s.launch_azimuth = 0;
  s.view_lat = 0;
  s.view_lon = 0;
  s.zoom_open = 1;
  s.sat_radius = 10000;
  double p = 0;
  double q = 10000;
  const OrbitPlot plot = orbit(s, p, q, 12, 0, false);
  ASSERT_FALSE(plot.behind);
  ASSERT_TRUE(plot.zoom);
  const double right = 10000 * std::cos(30 * M_PI / 180) * std::sin(20 * M_PI / 180);
  const double up = 10000 * std::sin(30 * M_PI / 180);
  EXPECT_NEAR(plot.x3 - s.view3d_c, right * s.view3d_scale, test::kRoundingPx);
  EXPECT_NEAR(s.view3d_c - plot.y3, up * s.view3d_scale, test::kRoundingPx);
  EXPECT_NEAR(plot.xz - s.zoom_c, right * s.zoom_scale, test::kRoundingPx);
  EXPECT_NEAR(s.zoom_c - plot.yz, up * s.zoom_scale, test::kRoundingPx);
  // The projection dot lies on the same ray, at the Earth's surface.
  ASSERT_TRUE(plot.zoomDot);
  EXPECT_NEAR(s.zoom_c - plot.dotY, up * s.earth_radius / 10000 * s.zoom_scale, test::kRoundingPx);
}

TEST(Views, SatelliteViewShowsTheHeightAboveTheSurface) {
  SimState s;
  startState(s);
  s.sat_radius = 7000.26;  // 622.26 km above the 6378-km Earth
  s.sat_speed = 7.5461;
  EXPECT_EQ(satViewAltitudeText(s), "高度 (km)    = 622.3");
  EXPECT_EQ(satViewVelocityText(s), "速度 (km/s) = 7.546");
}

TEST(Views, AFurtherStagesBlueLineStartsUnderTheSatellite) {
  // The further stage's orbit equation is drawn on the Earth as it has
  // turned since the launch: its first point (true anomaly 0 of the new
  // leg, the burn point itself) is the sub-satellite point of the burn tick.
  // Drawn without the turn it would lie earth_angle (here ≈ 67°) to the east.
  test::FlightRig rig;
  std::vector<OrbitPlot> blue;
  rig.flight.setPointSink([&blue](const OrbitPlot& p) {
    if (p.colour == 9) blue.push_back(p);
  });
  ASSERT_FALSE(rig.launch(35, 137, 0, 10, 30, 0).collided);
  ASSERT_TRUE(rig.flyTo('F'));
  const double lat = rig.lat;
  const double lon = rig.lon;
  ASSERT_GT(rig.s.earth_angle, 45);  // half a period of 8.9 h: about 67°
  blue.clear();
  ASSERT_FALSE(rig.burn(false, false, nullptr, nullptr, "3.2").collided);
  ASSERT_EQ(blue.size(), 361U);
  EXPECT_NEAR(blue.front().lat, lat, 1e-6);
  EXPECT_NEAR(blue.front().lon, lon, 1e-6);
  EXPECT_NEAR(blue.back().lon, lon, 1e-6) << "a whole turn of the ellipse closes";
}

}  // namespace
}  // namespace q7

namespace q7 {
namespace {

TEST(Views, ArrowsFollowTheDrawnTrackAndPointAtTheEarthsCentre) {
  // After an apogee burn the 2D view turns the new leg by the swept angle,
  // so neither arrow lies on an axis. Second method for the velocity: the
  // drawn track itself, the chord from the tick before to the tick after
  // (≈ 1° of arc at this height); gravity points from the drawn satellite
  // to the drawn centre of the Earth.
  test::FlightRig rig;
  std::vector<OrbitPlot> track;
  rig.flight.setPointSink([&track](const OrbitPlot& p) {
    if (p.colour == 12) track.push_back(p);
  });
  ASSERT_FALSE(rig.launch(35, 137, 0, 10, 30, 0).collided);
  ASSERT_TRUE(rig.flyTo('F'));
  ASSERT_FALSE(rig.burn(false, false, nullptr, nullptr, "3.2").collided);
  for (int i = 0; i < 1200; ++i) ASSERT_TRUE(rig.tick());  // some 40° on
  track.clear();
  ASSERT_TRUE(rig.tick());
  const OrbitArrows a = orbitArrows(rig.s);
  ASSERT_TRUE(rig.tick());
  ASSERT_TRUE(rig.tick());
  ASSERT_EQ(track.size(), 3U);
  const auto angle = [](double dx, double dy) { return std::atan2(dy, dx) * 180 / M_PI; };
  const auto apart = [](double a1, double a2) { return std::fabs(std::remainder(a1 - a2, 360.0)); };
  // The arrows start at the drawn satellite.
  EXPECT_NEAR(a.velocity.x1, track[0].x2, test::kRoundingPx);
  EXPECT_NEAR(a.velocity.y1, track[0].y2, test::kRoundingPx);
  const double chord = angle(track[1].x2 - track[0].x2, track[1].y2 - track[0].y2);
  const double velocity = angle(a.velocity.x2 - a.velocity.x1, a.velocity.y2 - a.velocity.y1);
  EXPECT_LT(apart(chord, velocity), 1.0) << "chord " << chord << "°, arrow " << velocity << "°";
  const double toCentre = angle(rig.s.view2d_cx - a.gravity.x1, rig.s.view2d_cy - a.gravity.y1);
  const double gravity = angle(a.gravity.x2 - a.gravity.x1, a.gravity.y2 - a.gravity.y1);
  EXPECT_LT(apart(toCentre, gravity), 1e-6) << "centre " << toCentre << "°, arrow " << gravity << "°";
  // Neither lies near an axis, so a sign flipped in either component shows.
  for (double d : {chord, toCentre}) EXPECT_GT(std::fabs(std::remainder(d, 90.0)), 10.0) << d;
}

}  // namespace
}  // namespace q7
