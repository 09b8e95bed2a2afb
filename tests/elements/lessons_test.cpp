// The experiments the documents ask students to do, flown through the
// program's own computation step by step, with the results the documents
// state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "elements/elements.h"
#include "elements/launch.h"
#include "elements/stage2.h"
#include "input/para_chk.h"
#include "input/para_chk2.h"
#include "input/presets.h"
#include "platform/NumberText.h"
#include "state/init.h"
#include "state/start.h"
#include "support/FlightRig.h"
#include "trace/orbit.h"
#include "trace/tick.h"

namespace q7 {
namespace {

/// A flight as the windows run it, without the windows, on the shipped presets.
class Mission : public test::FlightRig {
 public:
  Mission() { readPresets(s, std::string(Q7_DATA_DIR) + "/orbit_pa.csv"); }
  /// Picks the preset named and presses OK.
  void launchPreset(const std::string& name) {
    const Flight::Leg leg = launch(preset(name));
    ASSERT_TRUE(leg.ellipse && !leg.collided) << name;
  }
  bool flyTo(const char* point, int maxTicks = 20000) { return FlightRig::flyTo(point[0], maxTicks); }
  /// Latitude range over the given ticks (deg).
  std::pair<double, double> latitudeRange(int ticks) {
    double lo = 90, hi = -90;
    for (int i = 0; i < ticks && tick(); ++i) {
      lo = std::min(lo, lat);
      hi = std::max(hi, lat);
    }
    return {lo, hi};
  }
};

TEST(Lessons, GeostationaryFromTanegashima) {
  // docs/BS.md: low orbit, 遠点距離創出速度 42164 at the descending node (the
  // equator), then 円軌道創出速度 with azimuth 0 at the apogee over the equator.
  Mission m;
  m.launchPreset("種子島から低軌道(高度300km)");
  ASSERT_TRUE(m.flyTo("D"));
  EXPECT_NEAR(m.s.sat_inertial_lat, 0, 0.3);
  const double v1 = m.s.sat_speed;
  m.burn(false, true, "42164");
  EXPECT_NEAR(m.s.apogee_radius, 42164, 1);
  EXPECT_NEAR(m.s.launch_speed - v1, 2.41, 0.02);  // km/s added at the node
  ASSERT_TRUE(m.flyTo("F"));
  EXPECT_NEAR(m.s.sat_inertial_lat, 0, 0.3);
  m.burn(true, false, nullptr, "0");
  EXPECT_LT(m.s.inclination, 0.3);
  EXPECT_NEAR(m.s.period, 86160, 5);  // one turn of the program's Earth
  const auto [lo, hi] = m.latitudeRange(12000);  // one day
  EXPECT_GT(lo, -0.3);
  EXPECT_LT(hi, 0.3);
}

TEST(Lessons, InclinedGeosynchronousFigureEight) {
  // docs/BS.md, second experiment: the transfer preset's apogee lies at
  // 30.4° S, so circling there with azimuth 0 gives a 24-hour orbit inclined
  // 30.4°: a figure-eight ground track between ±30.4°.
  Mission m;
  m.launchPreset("静止トランスファ軌道(遠地点距離42164km)");
  ASSERT_TRUE(m.flyTo("F"));
  EXPECT_NEAR(m.s.sat_inertial_lat, -30.4, 0.3);
  m.burn(true, false, nullptr, "0");
  EXPECT_NEAR(m.s.inclination, 30.4, 0.1);
  EXPECT_NEAR(m.s.period, 86150, 15);
  const auto [lo, hi] = m.latitudeRange(12000);
  EXPECT_NEAR(lo, -30.4, 0.2);
  EXPECT_NEAR(hi, 30.4, 0.2);
}

TEST(Lessons, HohmannToTwentyThousandKilometres) {
  // docs/orbit2.md: from the space-station orbit, 遠点距離創出速度 20000 at
  // once, then 円軌道創出速度 at the apogee. The figures the document gives.
  Mission m;
  m.launchPreset("宇宙ステーション型(傾斜角51.6°)");
  ASSERT_TRUE(m.flyTo("I"));
  const double v1 = m.s.sat_speed;
  EXPECT_NEAR(v1, 7.670, 0.002);
  m.burn(false, true, "20000");
  EXPECT_NEAR(m.s.launch_speed, 9.373, 0.003);
  EXPECT_NEAR(m.s.eccentricity, 0.494, 0.002);
  EXPECT_NEAR(m.s.period, 15418, 10);
  const double burnTime = m.s.sim_time;
  ASSERT_TRUE(m.flyTo("F"));
  EXPECT_NEAR(m.s.sim_time - burnTime, 7709, 10);  // half the transfer's period
  EXPECT_NEAR(m.s.sat_speed, 3.176, 0.003);
  m.burn(true, false);
  EXPECT_NEAR(m.s.launch_speed, 4.464, 0.003);
  EXPECT_NEAR(m.s.eccentricity, 0, 0.002);
  EXPECT_NEAR(m.s.semi_major, 20000, 15);
  EXPECT_NEAR(m.s.period, 28148, 25);
  EXPECT_NEAR(m.s.inclination, 51.6, 0.1);
}

TEST(Lessons, GroundTrackShiftsByTheEarthsTurn) {
  // docs/q7sat.md and orbit.md: after one revolution the red ground track
  // lies west of the blue orbit by the Earth's turn in that time,
  // 360°·T/86160 (134.24° for the default launch: python3,
  // 360 * 32128.6 / 86160 = 134.242, the document rounds to 134.2°).
  Mission m;
  m.launchPreset("既定の打上げ(長楕円軌道)");
  const double T = m.s.period;
  EXPECT_NEAR(360 * T / 86160, 134.24, 0.01);
  const int ticks = static_cast<int>(std::round(T / 7.18));
  for (int i = 0; i < ticks; ++i) ASSERT_TRUE(m.tick());
  double shift = 137 - m.lon;  // the satellite is back over its start point in space
  shift -= 360 * std::floor(shift / 360);
  EXPECT_NEAR(shift, 360 * m.s.sim_time / 86160, 0.5);
}

TEST(Lessons, HorizontalGroundLaunchThresholdsAt35North) {
  // docs/q7sat.md §10 and §12: from 35° N, horizontally, 7.53 km/s east and
  // 8.29 km/s west are enough, 7.52 and 8.28 crash. Hand values (python3):
  // √(GM/6378) = 7.90545, the Earth's turn at 35° is 0.46511·cos 35° =
  // 0.38100, so the thresholds are 7.52445 (east) and 8.28645 (west).
  const struct {
    const char* speed;
    const char* azimuth;
    bool crashes;
  } cases[] = {{"7.52", "0", true}, {"7.53", "0", false}, {"8.28", "180", true}, {"8.29", "180", false}};
  for (const auto& c : cases) {
    SimState s;
    startState(s);
    ParameterEntries e = initTexts(s).parameter;
    e.latitude = {"35", "0", "0"};
    e.longitude = {"137", "0", "0"};
    e.altitude = "0";
    e.velocity = c.speed;
    e.azimuth = c.azimuth;
    e.elevation = "0";
    test::RecordingDialogs dialogs;
    ASSERT_EQ(para_chk(s, e, dialogs), 0);
    firstStage(s, dialogs, false);
    bool crashes = false;
    for (int angle = 0; angle <= 360 && !crashes; ++angle) {
      s.orbit_angle = angle;
      crashes = orbitEquationPoint(s);
    }
    EXPECT_EQ(crashes, c.crashes) << c.speed << " km/s at azimuth " << c.azimuth;
  }
}

TEST(Lessons, QuasiZenithOrbitStaysLongerInTheNorth) {
  // docs/BS.md, third experiment: a 24-hour orbit inclined 41° whose start
  // (the perigee) is the southernmost point, so the apogee lies in the north.
  // Reference, a two-body Kepler solution in python3 with GM = 398600.528335:
  // r_p = 39000.1 km, v_p = 3.3146 km/s give e = 0.07495, T = 86151.9 s and
  // 13.106 h a day north of the equator (true anomaly 90°…270°), 10.825 h south.
  Mission m;
  SimState& s = m.s;
  ParameterEntries e = initTexts(s).parameter;
  e.latitude = {"-41", "0", "0"};
  e.longitude = {"135", "0", "0"};
  e.altitude = "32622.1";
  e.velocity = "3.3146";
  e.azimuth = "0";
  e.elevation = "0";
  ASSERT_EQ(para_chk(s, e, m.dialogs), 0);
  firstStage(s, m.dialogs, false);
  startLeg(s);
  s.prev_radius = s.start_radius;
  EXPECT_NEAR(s.eccentricity, 0.07495, 0.0001);
  EXPECT_NEAR(s.inclination, 41.0, 0.05);
  EXPECT_NEAR(s.period, 86151.9, 1);
  int north = 0;
  const int ticks = 12000;  // one turn of the Earth, 86160 s
  for (int i = 0; i < ticks; ++i) {
    ASSERT_TRUE(m.tick());
    if (m.lat > 0) ++north;
  }
  EXPECT_NEAR(north * 7.18 / 3600, 13.1, 0.05);
}

}  // namespace
}  // namespace q7
