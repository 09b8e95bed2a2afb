#include "trace/flight_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "state/init.h"
#include "support/FlightRig.h"
#include "support/Shell.h"

namespace q7 {
namespace {

std::string runQ7orbit(const std::string& args, int& status) {
  auto [out, code] = test::shell(std::string(Q7_ORBIT_PATH) + " " + args + " 2>/dev/null");
  status = code;
  return out;
}

std::vector<double> fields(const std::string& row) {
  std::vector<double> v;
  std::istringstream in(row);
  std::string f;
  while (std::getline(in, f, ',')) v.push_back(std::strtod(f.c_str(), nullptr));
  return v;
}

TEST(FlightRun, EveryTrackRowOfQ7orbitIsTheFlightsSample) {
  struct Case {
    const char* args;
    ParameterEntries entries;
  };
  SimState base;
  startState(base);
  ParameterEntries oblique = initTexts(base).parameter;
  oblique.latitude = {"20", "30", "0"};
  oblique.longitude = {"100", "0", "0"};
  oblique.altitude = "400";
  oblique.velocity = "7.75";
  oblique.azimuth = "100";
  oblique.elevation = "2";
  const Case cases[] = {
      {"", initTexts(base).parameter},
      {"--lat 20:30:00 --lon 100 --alt 400 --speed 7.75 --azimuth 100 --elevation 2", oblique},
  };
  for (const Case& c : cases) {
    test::FlightRig rig;
    ASSERT_FALSE(rig.launch(c.entries).collided) << c.args;
    ASSERT_GT(rig.s.period, 0) << c.args;
    const double seconds = rig.s.period + 60;  // a whole revolution and a little
    // What the track prints of each tick beside the sample: the trace
    // window's altitude and speed (the integrator's own radius and speed).
    std::vector<std::array<double, 2>> shown;
    while (rig.s.sim_time + 1e-9 < seconds) {
      ASSERT_TRUE(rig.tick()) << c.args;
      shown.push_back({rig.s.sat_radius - rig.s.earth_radius, rig.s.sat_speed});
    }
    int status = 0;
    const std::string out = runQ7orbit(std::string(c.args) + " --track " + std::to_string(seconds), status);
    ASSERT_EQ(status, 0) << c.args;
    std::istringstream in(out);
    std::string row;
    std::getline(in, row);
    EXPECT_EQ(row, "time_s,latitude_deg,longitude_deg,altitude_km,speed_km_s");
    std::getline(in, row);  // the launch itself
    size_t n = 0;
    while (std::getline(in, row)) {
      ASSERT_LT(n, rig.samples.size()) << c.args << ": more rows than ticks";
      const FlightSample& f = rig.samples[n++];
      const std::vector<double> v = fields(row);
      ASSERT_EQ(v.size(), 5U) << row;
      EXPECT_EQ(v[0], f.time) << c.args << " row " << n;
      EXPECT_EQ(v[1], f.lat) << c.args << " row " << n;
      EXPECT_EQ(v[2], f.lon) << c.args << " row " << n;
      EXPECT_EQ(v[3], shown[n - 1][0]) << c.args << " row " << n;
      EXPECT_EQ(v[4], shown[n - 1][1]) << c.args << " row " << n;
    }
    EXPECT_EQ(n, rig.samples.size()) << c.args;
    EXPECT_GT(n, 700U) << c.args;  // at least one revolution of 7.18-s ticks
  }
}

TEST(FlightRun, ABurnPointIsArmedOnlyWhileNoBurnWaits) {
  test::FlightRig rig;
  ASSERT_FALSE(rig.launch(35, 137, 0, 10, 30, 0).collided);
  EXPECT_TRUE(rig.flight.isOpen());
  EXPECT_TRUE(rig.flight.arm(1));
  EXPECT_EQ(rig.s.fire_point, "A");
  ASSERT_TRUE(rig.flyTo('F'));
  EXPECT_EQ(rig.s.stage_state, kStageBurnReached);
  EXPECT_FALSE(rig.flight.arm(0)) << "the further stage waits";
  EXPECT_EQ(rig.s.fire_point, "F");
  rig.flight.cancelFurtherStage();
  EXPECT_EQ(rig.s.stage_state, kStageFurther);
  EXPECT_TRUE(rig.flight.arm(4));
  EXPECT_EQ(rig.s.fire_point, "N");
}

TEST(FlightRun, TheFeedHearsOpeningBurnAndClosing) {
  test::FlightRig rig;
  std::string heard;
  rig.flight.feed().onStart([&heard] { heard += "open "; });
  rig.flight.feed().onBurn([&heard] { heard += "burn "; });
  rig.flight.feed().onClose([&heard] { heard += "close "; });
  rig.flight.feed().onOrbit([&heard](const SimState&, int stage, bool collided) {
    heard += "orbit" + std::to_string(stage) + (collided ? "x " : " ");
  });
  ASSERT_FALSE(rig.launch(35, 137, 0, 10, 30, 0).collided);
  ASSERT_TRUE(rig.flyTo('F'));
  // 3.2 km/s at the apogee (r ≈ 39 700 km, circular 3.17 km/s) flies on.
  ASSERT_FALSE(rig.burn(false, false, nullptr, nullptr, "3.2").collided);
  rig.flight.close();
  rig.flight.close();  // once only
  // A launch whose orbit meets the Earth decides its orbit but never opens.
  ASSERT_TRUE(rig.launch(35, 137, 0, 5, 30, 0).collided);
  EXPECT_EQ(heard, "open orbit1 burn orbit2 close orbit1x ");
  EXPECT_FALSE(rig.flight.isOpen());
}
}  // namespace
}  // namespace q7

namespace q7 {
namespace {

double valueAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return NAN;
  return std::strtod(text.c_str() + at + label.size(), nullptr);
}

TEST(FlightRun, Q7orbitPrintsEachAxisOfTheEllipseUnderItsOwnName) {
  // From the printed e and a alone: b = a·√(1 − e²), L = a·(1 − e²),
  // apogee a·(1 + e), period 2π·√(a³/μ). An oblique launch off the equator,
  // where b and L differ by thousands of km.
  int status = 0;
  const std::string out =
      runQ7orbit("--lat 20:30:00 --lon 100 --alt 400 --speed 8.9 --azimuth 100 --elevation 2", status);
  ASSERT_EQ(status, 0) << out;
  const double e = valueAfter(out, "離心率= ");
  const double a = valueAfter(out, "長半径= ");
  ASSERT_GT(e, 0.1);
  const double shown = 0.05 + a * 1e-5;  // km: the last digit shown, and e given to 5 places
  EXPECT_NEAR(valueAfter(out, "短半径= "), a * std::sqrt(1 - e * e), shown + a * 1e-5) << out;
  EXPECT_NEAR(valueAfter(out, "半直弦= "), a * (1 - e * e), shown + a * 1e-5) << out;
  EXPECT_NEAR(valueAfter(out, "遠距離= "), a * (1 + e), shown) << out;
  EXPECT_NEAR(valueAfter(out, "周期= "), 2 * M_PI * std::sqrt(a * a * a / 398600.528335), 0.5) << out;
}
}  // namespace
}  // namespace q7

namespace q7 {
namespace {

TEST(FlightRun, EveryColumnOfTheFlightLogIsWhatItsHeaderSays) {
  // Each column recomputed from the sample's position and velocity in the
  // plane (km, km/s), by the textbook relations: r = |r|, h = r − 6378,
  // v = |v|, v²/2, −μ/r, their sum, |r × v|. An oblique launch, so no two
  // columns can agree by accident.
  test::FlightRig rig;
  ASSERT_FALSE(rig.launch(20.5, 100, 400, 8.9, 100, 2).collided);
  FlightLog log;
  rig.flight.feed().onSample([&log](const FlightSample& f) { log.add(f); });
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(rig.tick());
  std::string csv;
  log.writeCsv([&csv](std::string_view piece) { csv.append(piece); });
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line.rfind("\xEF\xBB\xBF" "時間(s),段,緯度(度),経度(度),高度(km),動径(km),速度(km/s),", 0), 0U) << line;
  const double mu = rig.s.gm;
  size_t n = 0;
  std::string last;
  while (std::getline(in, line)) {
    ASSERT_EQ(line.back(), '\r') << "CR LF";
    line.pop_back();
    last = line;
    const FlightSample& f = rig.samples[n++];
    const std::vector<double> v = fields(line);
    ASSERT_EQ(v.size(), 13U) << line;
    const double r = std::hypot(f.x, f.y);
    const double speed = std::hypot(f.vx, f.vy);
    const double expected[13] = {n * 7.18, 1, f.lat, f.lon, r - 6378, r, speed, f.flightPathAngle,
                                 f.flightAzimuth, speed * speed / 2, -mu / r, speed * speed / 2 - mu / r,
                                 std::fabs(f.x * f.vy - f.y * f.vx)};
    for (size_t c = 0; c < 13; ++c) {
      EXPECT_NEAR(v[c], expected[c], 1e-6 * std::max(1.0, std::fabs(expected[c]))) << "row " << n << " column " << c;
    }
  }
  EXPECT_EQ(n, 50U);
  EXPECT_EQ(last.rfind("359.00,1,", 0), 0U) << last;  // 50 × 7.18 s, to the tick's two decimals
}

TEST(FlightRun, TheSatelliteIsInTheEarthsShadowOnTheNightSideOnly) {
  // The rig's launch moment, 04:05:42 UTC on 14 September 2021: the
  // Astronomical Almanac's low-precision formulae put the Sun over
  // 3.34° N 117.47° E. Launched east along the equator from 137.47° E at
  // 400 km, about the circular speed, the satellite starts 20° east of the
  // point under the Sun and runs round 3.9° a minute against the Sun
  // (360° in 92.5 min). At 400 km the shadow covers 109.8° to 250.2° from
  // the Sun (acos(6378.137 / 6778) = 19.8° beyond the terminator): dark
  // from about 23 to 59 minutes after the launch, lit again until 115.
  test::FlightRig rig;
  ASSERT_FALSE(rig.launch(0, 137.47, 400, 7.67, 0, 0).collided);
  ASSERT_LT(rig.s.eccentricity, 0.01) << "a nearly circular orbit";
  const struct {
    double minutes;
    bool lit;
  } moments[] = {{5, true}, {40, false}, {80, true}};
  for (const auto& m : moments) {
    while (rig.s.sim_time < m.minutes * 60) ASSERT_TRUE(rig.tick());
    EXPECT_EQ(rig.flight.inSunlight(rig.last), m.lit) << m.minutes << " min, over " << rig.lat << "° " << rig.lon << "°";
  }
}

}  // namespace
}  // namespace q7
