#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "sky/elementsets.h"
#include "sky/sgp4.h"
#include "sky/standard.h"
#include "support/FlightRig.h"
#include "support/Shell.h"

namespace q7 {
namespace {

/// The most (km) the standard set of a preset's flight, as written and
/// read back, propagated by SGP4, strays from the flight within 1, 3 and
/// 7 days of its epoch, flown for `days`.
struct Strays {
  double day1 = 0, day3 = 0, day7 = 0;
};

Strays straysOf(const std::string& preset, bool flattening, const UtcMoment& epoch, int days,
                const char* speed = nullptr) {
  test::FlightRig rig;
  readPresets(rig.s, std::string(Q7_DATA_DIR) + "/orbit_pa.csv");
  rig.s.flattening = flattening;
  ParameterEntries launch = rig.preset(preset);
  if (speed != nullptr) launch.velocity = speed;
  rig.launch(launch);
  const FittedStandardSet fitted = fitStandardSet(rig.s, epoch);
  EXPECT_TRUE(fitted.usable) << preset << ": " << fitted.refusal;
  std::string text;
  for (const std::string& line : standardTleLines(fitted.elements, 1)) text += line + "\n";
  const ElementSetFile file = readElementSets(text);
  EXPECT_EQ(file.sets.size(), 1U);
  if (file.sets.empty()) return {INFINITY, INFINITY, INFINITY};
  Sgp4 sgp4(file.sets.front());
  const StateVector start = startVector(rig.s, fitted.elements.gmst);
  Strays out;
  const double tick = rig.s.interval_ms / 1000 * rig.s.steps_per_tick;
  for (int i = 1; i * tick <= days * 86400; ++i) {
    EXPECT_TRUE(rig.tick());
    if (i % 10 != 0) continue;
    std::array<double, 3> r{}, v{};
    EXPECT_EQ(sgp4.propagate(rig.s.sim_time / 60, r, v), 0);
    const std::array<double, 3> f = flownPosition(rig.s, start);
    const double d = std::hypot(r[0] - f[0], r[1] - f[1], r[2] - f[2]);
    if (rig.s.sim_time <= 86400) out.day1 = std::max(out.day1, d);
    if (rig.s.sim_time <= 3 * 86400) out.day3 = std::max(out.day3, d);
    out.day7 = std::max(out.day7, d);
  }
  return out;
}

TEST(FlatteningSets, TheSetFollowsTheFlightForAWeekWithTheFlatteningOn) {
  // Every shipped preset with a closed orbit, a perigee of 150 km or more
  // and a period under a day that SGP4 can follow, the three epochs taken in
  // turn: with the flattening on, the flight's plane and ellipse turn at
  // SGP4's own secular rates, and the set fitted to a week of it stays within
  // 20 km of the flight for that week (the flight has none of SGP4's
  // periodic terms: about 10 km from the first revolution on).
  const char* presets[] = {
      "種子島から低軌道(高度300km)",          "内之浦から低軌道(傾斜角32.7°)",
      "クールーから低軌道(傾斜角5.2°)",        "ケープカナベラルから低軌道(傾斜角28.5°)",
      "バイコヌールから低軌道(傾斜角57.8°)",   "宇宙ステーション型(傾斜角51.6°)",
      "太陽同期軌道と同じ傾きの極軌道(傾斜角98°)", "逆行軌道(西向き打上げ)",
      "赤道を東へ(傾斜角0°)",                  "極軌道(北向き打上げ)",
      "静止軌道(高度35786km)",
  };
  const UtcMoment epochs[] = {{2021, 9, 14, 4, 5, 0}, {2030, 3, 1, 12, 0, 0}, {2044, 12, 21, 21, 30, 0}};
  for (size_t k = 0; k < std::size(presets); ++k) {
    const UtcMoment& epoch = epochs[k % std::size(epochs)];
    EXPECT_LT(straysOf(presets[k], true, epoch, 7).day7, 20) << presets[k] << " " << epoch.year;
  }
  // Without the flattening the ISS-type flight and its set part within a
  // day (the set is then fitted to one revolution).
  const Strays off = straysOf("宇宙ステーション型(傾斜角51.6°)", false, epochs[0], 1);
  EXPECT_GT(off.day1, 100);
  // A slightly eccentric low orbit (8.0 km/s at 300 km from Tanegashima,
  // e = 0.072): the week's set misses its first revolution beyond the limit
  // (the flight's loss of height), a shorter span's set holds it and keeps
  // to the flight for three days (one revolution's set was 150 km off after
  // a day).
  EXPECT_LT(straysOf("種子島から低軌道(高度300km)", true, epochs[0], 3, "8.0").day3, 20);
  // The transfer and Molniya orbits: past 225 minutes SGP4 adds the Moon's
  // and the Sun's pulls, which the flight has not, and the flight loses a
  // few km of height a day on so eccentric an orbit; a week's set misses the
  // first revolution by more than the limit, so theirs is fitted to that
  // revolution and keeps to the flight for a day.
  EXPECT_LT(straysOf("静止トランスファ軌道(遠地点距離42164km)", true, epochs[1], 1).day1, 100);
  EXPECT_LT(straysOf("モルニア型軌道(傾斜角63.4°)", true, epochs[2], 1).day1, 100);
}

TEST(FlatteningSets, Q7orbitTakesTheFlatteningWithJ2) {
  // The ISS-type preset's launch: the rates follow the elements in the
  // text and the JSON; without --j2 the output is as it always was. The
  // node's −4.9975 °/day (SGP4's secular rate with J2² and J4 at a =
  // 6780.41 km, e = 0.00036, i = 51.614°, worked out with a calculator)
  // reads −5.00.
  const std::string launch = std::string(Q7_ORBIT_PATH) +
                             " --lat 45:58:00 --lon 63:18:00 --alt 400 --speed 7.67 --azimuth 26.7";
  const auto [plain, plainStatus] = test::shell(launch + " 2>&1");
  const auto [j2, j2Status] = test::shell(launch + " --j2 2>&1");
  EXPECT_EQ(plainStatus, 0);
  EXPECT_EQ(j2Status, 0);
  EXPECT_EQ(j2, plain + "昇交点 -5.00 °/日\n近地点 3.73 °/日\n");
  const auto [json, jsonStatus] = test::shell(launch + " --j2 --json --epoch 2021-09-14T04:05:00Z 2>&1");
  EXPECT_NE(json.find("\"j2\":{\"node_deg_day\":-4.99"), std::string::npos) << json;
  // CSV: two more columns with --j2, the same ones as the JSON's; a batch
  // leaves them empty for an orbit that does not close.
  const auto [csv, csvStatus] = test::shell(launch + " --j2 --csv 2>&1");
  EXPECT_EQ(csvStatus, 0);
  const std::string plainCsv = test::shell(launch + " --csv 2>&1").first;
  EXPECT_EQ(csv.substr(0, csv.find('\n')), plainCsv.substr(0, plainCsv.find('\n')) + ",node_deg_day,perigee_deg_day");
  EXPECT_NE(csv.find(",-4.99"), std::string::npos) << csv;
  const auto [batch, batchStatus] =
      test::shell(std::string(Q7_ORBIT_PATH) + " --batch " + Q7_DATA_DIR + "/orbit_pa.csv --j2 --csv 2>/dev/null");
  EXPECT_NE(batch.find("脱出軌道(双曲線),hyperbola"), std::string::npos) << batch;
  const size_t escape = batch.find("脱出軌道(双曲線)");
  EXPECT_EQ(batch.substr(batch.find('\n', escape) - 2, 2), ",,") << "no turn for an open orbit";
  EXPECT_EQ(test::shell(std::string(Q7_ORBIT_PATH) + " --propagate x.tle --j2 2>&1").first,
            "--propagate と --j2 は同時に指定できません。\n");
}

}  // namespace
}  // namespace q7
