#include "trace/orbit.h"

#include <gtest/gtest.h>

#include "support/Tolerances.h"

#include <cmath>

#include "state/start.h"

namespace q7 {
namespace {


class Orbit : public ::testing::Test {
 protected:
  void SetUp() override {
    startState(s);
    s.eccentricity = 0.5;
    s.sat_radius = 7000;
  }
  OrbitPlot place(double p, double q, double rho, double& lat, double& lon) {
    lat = p;
    lon = q;
    return orbit(s, lat, lon, 12, rho, false);
  }
  SimState s;
};

TEST_F(Orbit, StartPointIsTheLaunchSite) {
  for (const auto& [lat0, lon0, az] : {std::tuple{35.0, 137.0, 30.0}, {-20.0, 10.0, 200.0}, {0.0, -179.0, 90.0}}) {
    s.site_lat = lat0;
    s.site_lon = lon0;
    s.launch_azimuth = az;
    double lat = 0;
    double lon = 0;
    place(0, 7000, 0, lat, lon);
    EXPECT_NEAR(lat, lat0, test::kRoundingDeg);
    EXPECT_NEAR(lon, lon0, test::kRoundingDeg);
    EXPECT_NEAR(std::hypot(s.sat_inertial_xyz[1], s.sat_inertial_xyz[2], s.sat_inertial_xyz[3]), 7000, 1e-9);
    // Turned Earth: 90 degrees smaller, brought into (−180, 180].
    place(0, 7000, 90, lat, lon);
    double expected = lon0 - 90;
    if (expected <= -180) expected += 360;
    EXPECT_NEAR(lon, expected, test::kRoundingDeg);
  }
}

TEST_F(Orbit, QuarterTurnNorthwardReachesThePole) {
  s.site_lat = 0;
  s.site_lon = 0;
  s.launch_azimuth = 90;
  double lat = 0;
  double lon = 0;
  place(7000, 0, 0, lat, lon);
  EXPECT_NEAR(lat, 90, test::kRoundingDeg);
  // Eastward quarter turn from longitude 90 goes to 180.
  s.site_lon = 90;
  s.launch_azimuth = 0;
  place(7000, 0, 0, lat, lon);
  EXPECT_NEAR(lat, 0, test::kRoundingDeg);
  EXPECT_NEAR(lon, 180, 1e-6);
}

TEST_F(Orbit, ViewPointTurnsThe3DView) {
  // A satellite over (lat, lon) on a radius r, seen from the view point. By
  // hand, with the frame's x = r·cos(lat)·sin(lon), y = r·sin(lat),
  // z = r·cos(lat)·cos(lon) and the view turned by −view_lon about y, then
  // by view_lat about x:
  //  - over (0°, 90°E) seen from (0°, 90°E): straight below the viewer, at the
  //    centre, in front (z = +r);
  //  - over (0°, 0°) seen from (30°N, 0°): x 0, y = −r·sin 30° (below the
  //    centre on the screen), z = r·cos 30°;
  //  - over (0°, 0°) seen from (0°, 90°E): x = −r (left edge), z = 0.
  struct Case {
    double siteLat, siteLon, viewLat, viewLon;
    double x, y, z;  // km, the view frame
  };
  const double r = 7000;
  const Case cases[] = {
      {0, 90, 0, 90, 0, 0, r},
      {0, 0, 30, 0, 0, -r * 0.5, r * std::sqrt(3.0) / 2},
      {0, 0, 0, 90, -r, 0, 0},
      {0, -90, 0, -90, 0, 0, r},
  };
  for (const Case& c : cases) {
    s.site_lat = c.siteLat;
    s.site_lon = c.siteLon;
    s.launch_azimuth = 0;
    s.view_lat = c.viewLat;
    s.view_lon = c.viewLon;
    double lat = 0;
    double lon = 0;
    const OrbitPlot plot = place(0, r, 0, lat, lon);
    EXPECT_NEAR(s.sat_view_xyz[1], c.x, 1e-6) << c.siteLon << " seen from " << c.viewLat << ", " << c.viewLon;
    EXPECT_NEAR(s.sat_view_xyz[2], c.y, 1e-6) << c.siteLon << " seen from " << c.viewLat << ", " << c.viewLon;
    EXPECT_NEAR(s.sat_view_xyz[3], c.z, 1e-6) << c.siteLon << " seen from " << c.viewLat << ", " << c.viewLon;
    ASSERT_FALSE(plot.behind);
    EXPECT_NEAR(plot.x3, s.view3d_c + c.x * s.view3d_scale, test::kRoundingPx);
    EXPECT_NEAR(plot.y3, s.view3d_c - c.y * s.view3d_scale, test::kRoundingPx);
  }
}

TEST_F(Orbit, MapPlacesTheEquatorTwoRowsUp) {
  const MapPoint m = mapPosition(s, 0, 0);
  EXPECT_EQ(m.x, s.map_cx);
  EXPECT_EQ(m.y, s.map_cy - 2);
  const MapPoint tokyo = mapPosition(s, 35.68, 139.69);
  EXPECT_NEAR(tokyo.x, 302.5 + 302.5 / 180 * 139.69, test::kRoundingPx);
  EXPECT_NEAR(tokyo.y, 150.5 - 150.5 / 90 * 35.68 - 2, test::kRoundingPx);
}

TEST_F(Orbit, BlueMarkerFoldsAfterABurn) {
  s.stage_state = 2;
  s.stage_earth_angle = 350;
  s.site_lat = 0;
  s.launch_azimuth = 0;
  EXPECT_EQ(foldAfterBurn(-170, 350), -160);
  EXPECT_EQ(foldAfterBurn(170, 350), -180);
  EXPECT_EQ(foldAfterBurn(10, 180), -170);
  EXPECT_EQ(foldAfterBurn(100, 0), 100);
  s.site_lon = -170;
  double lat = 0;
  double lon = 0;
  const OrbitPlot plot = place(0, 7000, 0, lat, lon);
  ASSERT_TRUE(plot.blueMarker);
  EXPECT_NEAR(plot.blue.x, mapPosition(s, 0, -160).x, 1e-9);
  s.eccentricity = 1;
  EXPECT_FALSE(place(0, 7000, 0, lat, lon).blueMarker);
}

TEST_F(Orbit, BehindTheDiscIsNotPlotted) {
  s.view_lat = 0;
  s.view_lon = 0;
  s.site_lat = 0;
  s.launch_azimuth = 0;
  double lat = 0;
  double lon = 0;
  s.site_lon = 180;
  EXPECT_TRUE(place(0, 7000, 0, lat, lon).behind);
  // Behind the centre plane but outside the disc: plotted, blue.
  s.site_lon = 120;
  OrbitPlot plot = place(0, 10000, 0, lat, lon);
  EXPECT_FALSE(plot.behind);
  EXPECT_EQ(plot.markerColour, 9);
  EXPECT_NEAR(plot.x3, s.view3d_c + 10000 * std::sin(120 * M_PI / 180) * s.view3d_scale, 1e-6);
  // In front: red, and the zoom gets its projection dot.
  s.zoom_open = 1;
  s.site_lon = 30;
  s.sat_radius = 10000;
  plot = place(0, 10000, 0, lat, lon);
  EXPECT_EQ(plot.markerColour, 12);
  ASSERT_TRUE(plot.zoom);
  ASSERT_TRUE(plot.zoomDot);
  EXPECT_NEAR(plot.dotX - s.zoom_c, (plot.xz - s.zoom_c) * s.earth_radius / 10000, 1e-9);
  EXPECT_NEAR(s.sat_view_xyz[3], 10000 * std::cos(30 * M_PI / 180), 1e-6);
}

TEST_F(Orbit, PlaneViewTurnsLaterLegs) {
  double lat = 0;
  double lon = 0;
  OrbitPlot plot = place(0, 7000, 0, lat, lon);
  EXPECT_NEAR(plot.x2, s.view2d_cx + 7000 * s.view2d_scale, test::kRoundingPx);  // right of the Earth
  EXPECT_NEAR(plot.y2, s.view2d_cy, test::kRoundingPx);
  s.stage_state = 2;
  s.plane_offset = 90;
  plot = place(0, 7000, 0, lat, lon);
  EXPECT_NEAR(plot.x2, s.view2d_cx, 1e-9);  // a quarter turn on: above the Earth
  EXPECT_NEAR(plot.y2, s.view2d_cy - 7000 * s.view2d_scale, 1e-9);
}

TEST_F(Orbit, Orbit2GivesTheNonRotatingPoint) {
  s.site_lat = 10;
  s.site_lon = 20;
  double p = 0;
  double q = 7000;
  orbit2(s, p, q);
  EXPECT_NEAR(p, 10, test::kRoundingDeg);
  EXPECT_NEAR(q, 20, test::kRoundingDeg);
  EXPECT_NEAR(s.ahead_inertial_xyz[2], 7000 * std::sin(10 * M_PI / 180), 1e-9);
}

TEST_F(Orbit, AxesOfTheViewFromItsCentre) {
  // Worked by hand from the view's turn: half the radius (c = 100 → 50 px)
  // from the centre; from (0, 0) the pole points straight up, longitude 0
  // to the right and longitude 90° lies on the line of sight; from the pole
  // at 90° E longitude 0 points down and 90° E to the left.
  s.view3d_c = 100;
  struct Case {
    double lat, lon;
    std::array<std::array<double, 2>, 3> ends;
  };
  for (const Case& k : {Case{0, 0, {{{150, 100}, {100, 50}, {100, 100}}}},
                        Case{90, 90, {{{100, 150}, {100, 100}, {50, 100}}}}}) {
    s.view_lat = k.lat;
    s.view_lon = k.lon;
    const std::array<AxisLine, 3> axes = viewAxes(s);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(axes[i].x1, 100);
      EXPECT_EQ(axes[i].y1, 100);
      EXPECT_NEAR(axes[i].x2, k.ends[i][0], 1e-12) << k.lat << " " << i;
      EXPECT_NEAR(axes[i].y2, k.ends[i][1], 1e-12) << k.lat << " " << i;
    }
  }
  const std::array<AxisLine, 3> axes = viewAxes(s);
  EXPECT_EQ(axes[0].colour, 0xFF00FFu);
  EXPECT_EQ(axes[1].colour, 0x008080u);
  EXPECT_EQ(axes[2].colour, 0x008000u);
}

}  // namespace
}  // namespace q7
