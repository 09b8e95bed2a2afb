#include "trace/flight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "elements/elements.h"
#include "elements/launch.h"
#include "input/presets.h"
#include "platform/TextFile.h"
#include "state/start.h"
#include "support/FlightRig.h"
#include "trace/orbit.h"
#include "trace/tick.h"

namespace q7 {
namespace {

class FlightSampleTest : public ::testing::Test, public test::FlightRig {};

TEST_F(FlightSampleTest, EnergiesAndMomentumAtTheStart) {
  // A circular orbit at 7000 km: v = √(μ/r), so v²/2 = μ/(2r), −μ/r, and the
  // total −μ/(2r) is the orbit's own −μ/(2A); h = r·v = √(μ·r) = √(μL).
  const double r = 7000;
  launch(0, 0, r - 6378, std::sqrt(s.gm / r), 0, 0);
  const FlightSample f = sampleOf(s, 0, 0, 1);
  EXPECT_NEAR(f.kinetic, s.gm / (2 * r), 1e-9);
  EXPECT_NEAR(f.potential, -s.gm / r, 1e-9);
  EXPECT_NEAR(f.total, -s.gm / (2 * r), 1e-9);
  EXPECT_NEAR(f.energyReference, -s.gm / (2 * r), 1e-9);
  EXPECT_NEAR(f.momentum, std::sqrt(s.gm * r), 1e-6);
  EXPECT_NEAR(f.momentumReference, std::sqrt(s.gm * r), 1e-6);
  EXPECT_NEAR(energyDriftPpm(f), 0, 1e-6);
  EXPECT_NEAR(momentumDriftPpm(f), 0, 1e-6);
  // The default launch: h = √(μL) at the start of the stage too.
  launch(35, 137, 0, 10, 30, 0);
  EXPECT_NEAR(momentumDriftPpm(sampleOf(s, 35, 137, 1)), 0, 1e-6);
  // An open orbit has its reference too: −μ(1 − e²)/(2L) from the conic
  // equals the start's own v²/2 − μ/r (the speed with the Earth's turn,
  // 12.33 km/s here), positive for a hyperbola, so the drift of an escape is
  // drawn from zero.
  launch(35, 137, 0, 12, 30, 0);
  const FlightSample open = sampleOf(s, 35, 137, 1);
  EXPECT_GT(s.eccentricity, 1);
  EXPECT_GT(open.energyReference, 0);
  EXPECT_NEAR(open.energyReference, open.speed * open.speed / 2 - s.gm / open.radius, 1e-9);
  EXPECT_NEAR(energyDriftPpm(open), 0, 1e-6);
}

TEST_F(FlightSampleTest, DriftOfTheIntegratorOverOneRevolution) {
  // The specified step holds r³ over its four stages; for one step that is
  // one classical Runge–Kutta step of the linear x'' = −(μ/r³)x, which by hand
  // is x₊ = x·a + h·v·b, v₊ = v·a − ω²h·x·b with z² = ω²h², a = 1 − z²/2 + z⁴/24,
  // b = 1 − z²/6. Flown that way for one revolution of the default orbit,
  // the energy and momentum drift must be what the program's flight shows.
  launch(35, 137, 0, 10, 30, 0);
  const double h = s.interval_ms / 1000;
  double x = s.plane_x, y = s.plane_y, vx = s.plane_vx, vy = s.plane_vy;
  const int ticks = static_cast<int>(s.period / (h * s.steps_per_tick));
  for (int i = 0; i < ticks * static_cast<int>(s.steps_per_tick); ++i) {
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
  const double v2 = vx * vx + vy * vy;
  const double energy = v2 / 2 - s.gm / std::hypot(x, y);
  const double expectedEnergyPpm = (energy + s.gm / (2 * s.semi_major)) / (s.gm / (2 * s.semi_major)) * 1e6;
  const double expectedMomentumPpm = (std::fabs(x * vy - y * vx) / std::sqrt(s.gm * s.semi_latus) - 1) * 1e6;
  for (int i = 0; i < ticks; ++i) {
    ASSERT_FALSE(integrate(s));
    advanceClock(s);
  }
  const FlightSample f = sampleOf(s, 0, 0, 1);
  EXPECT_NEAR(energyDriftPpm(f), expectedEnergyPpm, 0.01);
  EXPECT_NEAR(momentumDriftPpm(f), expectedMomentumPpm, 0.01);
  // The figure itself, for the manual: tens of ppm after a revolution.
  EXPECT_GT(std::fabs(expectedEnergyPpm), 1);
  EXPECT_LT(std::fabs(expectedEnergyPpm), 1000);
  std::printf("drift after one revolution: energy %.2f ppm, momentum %.2f ppm\n", expectedEnergyPpm,
              expectedMomentumPpm);
}

TEST(BoundedSeries, KeepsPeaksWhenItHalvesItsResolution) {
  BoundedSeries series(4);
  for (int i = 0; i < 16; ++i) series.add(i, i == 5 ? 100.0 : static_cast<double>(i % 3));
  ASSERT_LE(series.buckets().size(), 4U);
  EXPECT_EQ(series.span(), 4U);
  double peak = 0;
  for (const auto& b : series.buckets()) peak = std::max(peak, b.max);
  EXPECT_EQ(peak, 100);  // the single high sample survives every merge
  EXPECT_EQ(series.buckets().front().t0, 0);
  EXPECT_EQ(series.buckets().back().t1, 15);
  EXPECT_EQ(series.buckets().back().last, 0);  // 15 % 3
  // A week of ticks stays in its capacity.
  BoundedSeries week(2048);
  for (int i = 0; i < 84000; ++i) week.add(i * 7.18, std::sin(i * 0.01));
  EXPECT_LE(week.buckets().size(), 2048U);
}

TEST(FlightHistory, MarksEachBurn) {
  FlightHistory h;
  FlightSample f;
  for (int i = 0; i < 10; ++i) {
    f.time = i;
    f.stage = i < 4 ? 1 : i < 7 ? 2 : 3;
    h.add(f);
  }
  EXPECT_EQ(h.burns, (std::vector<double>{4, 7}));
}

/// The log's CSV split at its CR LF line ends (which every line must have).
std::vector<std::string> csvLines(const FlightLog& log) {
  std::string text;
  size_t pieces = 0;
  log.writeCsv([&](std::string_view piece) {
    text += piece;
    ++pieces;
  });
  EXPECT_EQ(pieces, log.size() + 1) << "one piece a line, as it is formatted";
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the last line ends with CR LF";
  return lines;
}

TEST(FlightLog, TimeIsTheTickCountTimesTheTickToItsPrecision) {
  // The clock adds 0.01 s × 718 tick after tick; after 2640 ticks it
  // holds 18955.20000000056 or so. The log shows 2640 × 7.18 = 18955.20.
  FlightLog log;
  FlightSample f;
  f.tickSeconds = 10.0 / 1000 * 718;
  double clock = 0;
  for (int tick = 1; tick <= 2640; ++tick) {
    clock += f.tickSeconds;
    f.time = clock;
    log.add(f);
  }
  ASSERT_NE(clock, 18955.2) << "the clock gathers noise, as in a flight";
  const std::vector<std::string> lines = csvLines(log);
  EXPECT_EQ(lines[1].substr(0, 5), "7.18,");
  EXPECT_EQ(lines[10].substr(0, 6), "71.80,");
  EXPECT_EQ(lines[2640].substr(0, 9), "18955.20,");
  // Whole seconds stay whole.
  FlightLog whole;
  f.tickSeconds = 5;
  f.time = 15.000000001;
  whole.add(f);
  EXPECT_EQ(csvLines(whole)[1].substr(0, 3), "15,");
}

TEST(FlightLog, CsvForJapaneseSpreadsheets) {
  FlightLog log;
  FlightSample f;
  f.time = 7.18;
  f.stage = 1;
  f.lat = 35.5;
  f.kinetic = 50;
  f.energyReference = NAN;
  log.add(f);
  const std::vector<std::string> lines = csvLines(log);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(lines[0].find("時間(s),段,緯度(度),経度(度),高度(km)"), 3U);
  EXPECT_EQ(lines[1].substr(0, 14), "7.18,1,35.5,0,");
  // Bounded: the oldest rows go first.
  for (size_t i = 0; i < FlightLog::kMaxRows + 5; ++i) {
    f.time = static_cast<double>(i);
    log.add(f);
  }
  EXPECT_EQ(log.size(), FlightLog::kMaxRows);
  EXPECT_EQ(log.rows().front().time, 5);
}

TEST(TimeWarp, StepsThroughItsFactors) {
  TimeWarp w;
  EXPECT_EQ(w.label(), "×1");
  w.slower();  // nothing slower than the specified pace
  EXPECT_EQ(w.factor(), 1);
  EXPECT_EQ(w.label(), "×1");
  for (int i = 0; i < 10; ++i) w.faster();
  EXPECT_EQ(w.factor(), 200);
  w.slower();
  EXPECT_EQ(w.factor(), 50);
  w.set(5);
  EXPECT_EQ(w.label(), "×5");
  w.set(7);  // not a factor: unchanged
  EXPECT_EQ(w.factor(), 5);
}

TEST(PresetRow, ReadsBackAsWritten) {
  struct Case {
    const char* name;
    const char* readBack;  // nullptr: refused
  };
  const Case cases[] = {
      {"私の打上げ", "私の打上げ"},
      {"種子島, 高度 300km", "種子島, 高度 300km"},      // a comma: quoted
      {"\"月\"まで", nullptr},                            // starts with a quote
      {"月の\"近く\"", "月の\"近く\""},                   // a quote inside, no comma
      {"月, \"近く\"", nullptr},                          // both cannot be stored
      {"  空白  ", "空白"},                               // blanks around are dropped by the reader
      {"", nullptr},
      {"二行\nの名前", nullptr},
  };
  for (const Case& c : cases) {
    std::string problem;
    const std::string row = presetRow(c.name, {-35, 30, 1.5}, {137, 0, 0.25}, 300, 7.7, 90, 0, problem);
    if (c.readBack == nullptr) {
      EXPECT_TRUE(row.empty()) << c.name;
      EXPECT_FALSE(problem.empty()) << c.name;
      continue;
    }
    SimState s;
    FieldReader reader = FieldReader::fromText("既存,35,0,0,137,0,0,0,10,30,0\r\n" + row + "\r\n");
    readPresets(s, reader);
    ASSERT_EQ(s.preset_count, 2) << c.name;
    const auto& p = s.presets[2];
    EXPECT_EQ(p[0], c.readBack);
    const std::array<std::string, 11> expected = {c.readBack, "-35", "30", "1.5", "137", "0", "0.25",
                                                  "300", "7.7", "90", "0"};
    for (size_t i = 1; i < 11; ++i) EXPECT_EQ(p[i], expected[i]) << c.name << " field " << i;
  }
}

}  // namespace
}  // namespace q7

namespace q7 {
namespace {

TEST(OrbitArrows, AlongTheVelocityAndTowardsTheCentre) {
  // A satellite on the plane's x axis at 7000 km moving along +y at 7.5 km/s:
  // in the 2D view x is across (q) and y up (p), so the velocity arrow points
  // up and gravity points left, towards the centre. Lengths (python3):
  // 15·log10(7.5/0.01) = 43.126 px; μ/r² = 8.1347e-3 km/s²,
  // 12·log10(8.1347e-3/1e-7) = 58.924 px.
  SimState s;
  startState(s);
  s.plane_x = 7000;
  s.plane_y = 0;
  s.plane_vx = 0;
  s.plane_vy = 7.5;
  const OrbitArrows a = orbitArrows(s);
  const double x = s.view2d_cx + 7000 * s.view2d_scale;
  EXPECT_NEAR(a.velocity.x1, x, 1e-9);
  EXPECT_NEAR(a.velocity.x2, x, 1e-9);
  EXPECT_NEAR(a.velocity.y2 - a.velocity.y1, -43.126, 1e-3);
  EXPECT_NEAR(a.gravity.x2 - a.gravity.x1, -58.924, 1e-3);
  EXPECT_NEAR(a.gravity.y2, a.gravity.y1, 1e-9);
}

TEST(OrbitArrows, ReadableFromThePadToTheMoonsDistance) {
  // Gravity μ/r² with μ = 398600.53 km³/s², lengths 12·log10(g/1e-7 km/s²)
  // (python3): the pad 59.9 px, 29 000 km 44.1 px (was 3 px at a fixed
  // scale), geostationary 40.2 px, the Moon's distance 17.2 px.
  struct Case {
    double r, px;
  };
  for (const Case c : {Case{6378, 59.894}, Case{29000, 44.109}, Case{42164, 40.208}, Case{384400, 17.172}}) {
    EXPECT_NEAR(gravityArrowPixels(398600.528335 / (c.r * c.r)), c.px, 2e-3) << c.r;
  }
  // Speeds from 12 km/s down to an apogee's 0.18 km/s: 53.7 to 18.8 px.
  EXPECT_NEAR(velocityArrowPixels(12), 15 * std::log10(1200.0), 1e-9);
  EXPECT_NEAR(velocityArrowPixels(0.18), 18.829, 1e-3);
  // Far beyond, a short arrow keeps its head.
  EXPECT_EQ(gravityArrowPixels(1e-12), OrbitArrows::kShortest);
  EXPECT_EQ(velocityArrowPixels(1e-4), OrbitArrows::kShortest);
}

}  // namespace
}  // namespace q7
