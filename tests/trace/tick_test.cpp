#include "trace/tick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "elements/elements.h"
#include "elements/launch.h"
#include "state/start.h"
#include "support/FlightRig.h"
#include "trace/coverage.h"
#include "trace/orbit.h"

namespace q7 {
namespace {

/// Ticks of the program's own flight.
class Tick : public ::testing::Test, public test::FlightRig {};

TEST_F(Tick, ClockAfter519Ticks) {
  launch(35, 137, 0, 10, 30, 0);
  for (int i = 0; i < 519; ++i) ASSERT_TRUE(tick());
  EXPECT_NEAR(s.sim_time, 3726.42, 1e-9);
  const TraceTexts t = traceTexts(s, 0, 0);
  EXPECT_EQ(t.time, "3726.4");
  EXPECT_EQ(t.t, (std::array<std::string, 3>{"1", "2", "6"}));
  EXPECT_NEAR(s.earth_angle, 3726.42 / 86160 * 360, 1e-9);
}

TEST_F(Tick, IntegrationFollowsTheOrbitEquation) {
  // A whole period of the default orbit (e 0.71): the integrated radius stays
  // on the conic within 2 km (the step keeps r³ fixed over its four stages,
  // which costs accuracy near perigee) and the flight returns to its start.
  launch(35, 137, 0, 10, 30, 0);
  const int n = static_cast<int>(s.period / 7.18);
  double worst = 0;
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(tick());
    const double nu = s.orbit_angle + s.start_anomaly;
    const double conic = s.semi_latus / (1 + s.eccentricity * std::cos(nu * s.pi / 180));
    worst = std::max(worst, std::fabs(s.sat_radius - conic));
  }
  EXPECT_LT(worst, 2.0);  // km
  EXPECT_NEAR(s.orbit_angle > 180 ? s.orbit_angle - 360 : s.orbit_angle, 0, 1.0);  // deg
}

TEST_F(Tick, EachStepHoldsTheRadiusOfItsStart) {
  // With r held over a step, x'' = −ω²x with ω² = gm/r³ is linear, and one
  // classical Runge–Kutta step of y' = Ay is the Taylor polynomial of e^{hA}
  // to fourth order. For this A, (hA)² = −z²I with z = ωh, which gives by hand
  //   x₊ = x·(1 − z²/2 + z⁴/24) + h·v·(1 − z²/6)
  //   v₊ = v·(1 − z²/2 + z⁴/24) − ω²h·x·(1 − z²/6).
  // One tick from the perigee of the default launch, where the held radius
  // matters most, computed this way, is what integrate() must give.
  launch(35, 137, 0, 10, 30, 0);
  const double h = s.interval_ms / 1000;
  double x = s.plane_x, y = s.plane_y, vx = s.plane_vx, vy = s.plane_vy;
  for (int i = 0; i < static_cast<int>(s.steps_per_tick); ++i) {
    const double r = std::hypot(x, y);
    const double w2 = s.gm / (r * r * r);
    const double z2 = w2 * h * h;
    const double a = 1 - z2 / 2 + z2 * z2 / 24;
    const double b = 1 - z2 / 6;
    const double nx = x * a + h * vx * b, ny = y * a + h * vy * b;
    vx = vx * a - w2 * h * x * b;
    vy = vy * a - w2 * h * y * b;
    x = nx;
    y = ny;
  }
  ASSERT_FALSE(integrate(s));
  // Rounding alone parts the two by about 1e-11 km and 1e-14 km/s over the
  // tick; recomputing r inside the step parts them by some 3e-9 km and
  // 1e-9 km/s.
  EXPECT_NEAR(s.plane_x, x, 2e-10);  // km
  EXPECT_NEAR(s.plane_y, y, 2e-10);
  EXPECT_NEAR(s.plane_vx, vx, 1e-12);  // km/s
  EXPECT_NEAR(s.plane_vy, vy, 1e-12);
}

TEST_F(Tick, OrbitAngleQuadrants) {
  s.sat_radius = 7000;
  s.plane_x = 7000;
  s.plane_y = 0;
  s.sat_speed = 7.5;
  s.semi_latus = 7000;
  flightValues(s);
  EXPECT_EQ(s.orbit_angle, 0);
  s.plane_x = -7000;
  flightValues(s);
  EXPECT_NEAR(s.orbit_angle, 180, 1e-12);
  s.plane_x = 0;
  s.plane_y = -7000;
  flightValues(s);
  EXPECT_NEAR(s.orbit_angle, 270, 1e-12);
}

TEST_F(Tick, FlightPathAngleIsNeverNegative) {
  launch(0, 0, 300, 8.2, 90, 0);
  double maxAngle = 0;
  for (int i = 0; i < 800; ++i) {
    ASSERT_TRUE(tick());
    EXPECT_GE(s.flight_path_angle, 0);
    maxAngle = std::max(maxAngle, s.flight_path_angle);
  }
  EXPECT_GT(maxAngle, 1);
}

TEST_F(Tick, FlightAzimuthOfANorthwardEquatorCrossing) {
  // Launched due north at the equator: heading north, inclination 90.
  launch(0, 0, 300, 7.8, 90, 0);
  ASSERT_TRUE(tick());
  EXPECT_NEAR(s.flight_azimuth, 90, 0.01);
}

TEST_F(Tick, CollisionKeepsTheLastStateOutsideTheEarth) {
  // A launch that flies (7.9 km/s is above the circular 7.844 km/s at
  // 6478 km, so the start is the perigee), then turned to fall.
  ASSERT_FALSE(launch(0, 0, 100, 7.9, 90, 0).collided);
  s.plane_vx = -3;  // falling
  int ticks = 0;
  while (tick()) ASSERT_LT(++ticks, 100);
  EXPECT_LT(s.sat_radius, s.earth_radius);
  EXPECT_GE(std::hypot(s.plane_x, s.plane_y), s.earth_radius);
}

TEST(BurnCondition, Table) {
  struct Case {
    const char* name;
    const char* point;
    double prevLat, lat, prevRadius, radius;
    bool fires;
  };
  const double Q = 40000;
  const double r0 = 7000;
  const Case cases[] = {
      {"at once", "I", 0, 0, 0, 0, true},
      {"ascending node", "A", -0.1, 0, 0, 0, true},
      {"still south", "A", -0.2, -0.1, 0, 0, false},
      {"descending node", "D", 0.1, 0, 0, 0, true},
      {"stale northern start latitude", "D", 35, -40, 0, 0, true},
      {"still north", "D", 0.2, 0.1, 0, 0, false},
      {"apogee", "F", 0, 0, 39800, 39700, true},
      {"rising to apogee", "F", 0, 0, 39700, 39800, false},
      {"shrinking far from apogee", "F", 0, 0, 30000, 29900, false},
      {"perigee", "N", 0, 0, 7010, 7020, true},
      {"falling to perigee", "N", 0, 0, 7020, 7010, false},
      {"rising too high", "N", 0, 0, 7080, 7090, false},
      {"nothing armed", "", 0, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SimState s;
    s.fire_point = c.point;
    s.apogee_radius = Q;
    s.start_radius = r0;
    s.prev_lat = c.prevLat;
    s.sat_inertial_lat = c.lat;
    s.prev_radius = c.prevRadius;
    s.sat_radius = c.radius;
    EXPECT_EQ(burnConditionHolds(s), c.fires) << c.name;
  }
  // An open orbit has apogee distance 0: "F" fires as soon as the radius shrinks.
  SimState open;
  open.fire_point = "F";
  open.apogee_radius = 0;
  open.prev_radius = 90000;
  open.sat_radius = 89999;
  EXPECT_TRUE(burnConditionHolds(open));
}

TEST(Trigger, AddsTheSweptAngleAndFillsTheStage2Texts) {
  SimState s;
  s.orbit_angle = 123.5;
  s.plane_offset = 10;
  s.sat_speed = 7.6543;
  s.flight_azimuth = 45.1234567;
  s.flight_path_angle = 1.5;
  triggerBurn(s);
  EXPECT_EQ(s.stage_state, 1);
  EXPECT_EQ(s.plane_offset, 133.5);
  EXPECT_EQ(s.trigger_swept_angle, 123.5);
  const Stage2Texts t = stage2Texts(s);
  EXPECT_EQ(t.velocityC, "7.654");
  EXPECT_EQ(t.azimuthC, "45.123457");
  EXPECT_EQ(t.elevationC, "1.500000");
  EXPECT_EQ(t.velocityN, "0.000");
  EXPECT_EQ(t.azimuthN, "45.123457");
  EXPECT_EQ(t.elevationN, "1.500000");
}

TEST(Coverage, FiguresForKnownRadii) {
  struct Case {
    double r;
    const char* area;
    const char* ratio;
  };
  const Case cases[] = {{6378, "0.0", "0.0"}, {12756, "127.8", "25.0"}, {6778, "15.1", "3.0"},
                        {42164, "216.9", "42.4"}};
  for (const auto& c : cases) {
    SimState s;
    startState(s);
    s.sat_radius = c.r;
    const CoverageFigures f = coverageFigures(s);
    EXPECT_EQ(f.areaText, std::string("面積 (Mk㎡) = ") + c.area) << c.r;
    EXPECT_EQ(f.ratioText, std::string("面積比 (%)   = ") + c.ratio) << c.r;
    EXPECT_LT(f.ratio, 50);
  }
}

TEST(Coverage, CircleLiesOnTheSphereAtTheHorizonAngle) {
  SimState s;
  startState(s);
  s.sat_radius = 2 * s.earth_radius;  // α = 60°
  CoverageCircle c{};
  coverageAround(s, 35, 137, c);
  const double pi = s.pi;
  const double centre[3] = {std::cos(35 * pi / 180) * std::sin(137 * pi / 180), std::sin(35 * pi / 180),
                            std::cos(35 * pi / 180) * std::cos(137 * pi / 180)};
  for (const Vec3& w : c) {
    const double r = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    EXPECT_NEAR(r, s.earth_radius, 1e-6);
    const double cosAngle = (w[0] * centre[0] + w[1] * centre[1] + w[2] * centre[2]) / r;
    EXPECT_NEAR(std::acos(cosAngle) * 180 / pi, 60, 1e-6);
  }
  // On the surface the circle shrinks to the sub-satellite point.
  s.sat_radius = s.earth_radius;
  coverageAroundTop(s, c);
  for (const Vec3& w : c) EXPECT_NEAR(std::hypot(w[0], w[1], w[2]), 0, 1e-9);
}

TEST(Coverage, SatelliteViewFactor) {
  SimState s;
  startState(s);
  s.sat_radius = s.geo_radius;
  EXPECT_NEAR(satViewCircleFactor(s, true), s.earth_radius / s.geo_radius, 1e-15);
  s.sat_radius = s.geo_radius + 1;
  EXPECT_EQ(satViewCircleFactor(s, true), 0);
  EXPECT_EQ(satViewCircleFactor(s, false), 1);
}

}  // namespace
}  // namespace q7
