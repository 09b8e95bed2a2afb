/*
 * Tests that startState sets the fixed constants and derives the drawing centres and scales from
 * the surface sizes. It also tests that init puts the launch and view defaults back over changed
 * values, and that initTexts formats those defaults into the parameter boxes in their display
 * form.
 */
#include "state/start.h"

#include <gtest/gtest.h>

#include "state/init.h"

namespace q7 {
namespace {

TEST(Start, SetsConstants) {
  SimState s;
  startState(s);
  EXPECT_DOUBLE_EQ(s.pi, 3.14159265358979323846);
  EXPECT_EQ(s.earth_radius, 6378);
  EXPECT_EQ(s.gm, 398600.528335);
  EXPECT_EQ(s.steps_per_tick, 718);
  EXPECT_NEAR(s.rotation_speed, 0.465113, 5e-7);  // km/s
  EXPECT_EQ(s.globe_radius, s.earth_radius);
  EXPECT_EQ(s.geo_radius, 42164);
}

TEST(Start, DerivesDrawingGeometryFromTheSurfaceSizes) {
  SimState s;
  startState(s);
  EXPECT_EQ(s.vpoint_c, 98.5);
  EXPECT_EQ(s.view3d_c, 150.5);
  EXPECT_EQ(s.view2d_cx, 146.5);
  EXPECT_EQ(s.view2d_cy, 110.5);
  EXPECT_EQ(s.map_cx, 302.5);
  EXPECT_EQ(s.map_cy, 150.5);
  EXPECT_EQ(s.zoom_c, 98.5);
  EXPECT_EQ(s.satview_c, 98.5);
  // Each scale is a centre in pixels over a distance in km: 150.5 px for 45000 km.
  EXPECT_DOUBLE_EQ(s.view3d_scale, 150.5 / 45000);
  EXPECT_DOUBLE_EQ(s.vpoint_scale, 98.5 / 10000);
  // The Earth's disc in the 2D view.
  EXPECT_NEAR(s.earth_radius * s.view2d_scale, 10.38, 0.005);  // px
}

TEST(Init, PutsTheDefaultsAndTheirTextsBack) {
  SimState s;
  startState(s);
  // These fields are set away from their defaults so that init is seen to overwrite them.
  s.site_lat = -12;
  s.launch_speed = 3;
  s.view_lon = -40;
  init(s);
  EXPECT_EQ(s.site_lat, 35);
  EXPECT_EQ(s.site_lon, 137);
  EXPECT_EQ(s.site_alt, 0);
  EXPECT_EQ(s.launch_speed, 10);
  EXPECT_EQ(s.launch_azimuth, 30);
  EXPECT_EQ(s.launch_elevation, 0);
  EXPECT_EQ(s.view_lat, 15);
  EXPECT_EQ(s.view_lon, 90);
  // The origin point starts on the x axis at the Earth radius, with zero in the other rows
  // checked.
  EXPECT_EQ(s.origin_point[3][0], 6378);
  EXPECT_EQ(s.origin_point[1][0], 0);
  EXPECT_EQ(s.origin_point[2][0], 0);

  const InitTexts t = initTexts(s);
  const auto& p = t.parameter;
  const std::vector<std::string> inOrder = {
      p.latitude[0],  p.latitude[1],  p.latitude[2],  p.longitude[0], p.longitude[1], p.longitude[2],
      p.altitude,     p.velocity,     p.azimuth,      p.elevation,    p.vlatitude[0], p.vlatitude[1],
      p.vlatitude[2], p.vlongitude[0], p.vlongitude[1], p.vlongitude[2]};
  // Latitudes and longitudes are split into three whole-number boxes, the speed has three decimals
  // and the other angles one.
  const std::vector<std::string> expected = {"35", "0", "0", "137", "0", "0", "0.0", "10.000",
                                             "30.0", "0.0", "15", "0", "0", "90", "0", "0"};
  EXPECT_EQ(inOrder, expected);
  EXPECT_EQ(t.vpointLongitude, (std::array<std::string, 3>{"90", "0", "0"}));
}

}  // namespace
}  // namespace q7
