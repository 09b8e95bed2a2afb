#include "trace/graphAxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace q7 {
namespace {

std::vector<std::string> labels(const AxisScale& a) {
  std::vector<std::string> out;
  for (const auto& t : a.ticks) out.push_back(t.label);
  return out;
}

// Expected ticks worked out by hand from the rules: the span is at least a
// hundredth of the largest magnitude (or minSpan), centred on the data; the
// step is the round value (1, 2, 5 × 10ⁿ) at or above a fifth of the span;
// the ends go out to the next multiples of the step.
struct Case {
  const char* what;
  double min, max;
  const char* unit;
  double minSpan;
  std::vector<std::string> labels;
  const char* labelUnit;
  bool zeroLine;
};

TEST(GraphAxis, RoundTicksWithTheDigitsTheRangeNeeds) {
  const Case cases[] = {
      // 35785.3..35786.1: need 357.86 around 35785.7 → 35606.8..35964.6,
      // step 100 (a fifth is 71.6) → 35600..36000.
      {"geostationary altitude", 35785.3, 35786.1, "km", 0, {"35600", "35700", "35800", "35900", "36000"}, "km", false},
      // 3.0746..3.0748: need 0.030748 → 3.0593..3.0901, step 0.01.
      {"geostationary speed", 3.0746, 3.0748, "km/s", 0, {"3.05", "3.06", "3.07", "3.08", "3.09", "3.10"}, "km/s", false},
      // ±1e-7 ppm with at least 1 ppm: −0.5..0.5, step 0.2 → −0.6..0.6.
      {"drift that hardly moves", -1e-7, 1e-7, "ppm", 1, {"-0.6", "-0.4", "-0.2", "0.0", "0.2", "0.4", "0.6"}, "ppm", true},
      // 235 921 099 km in 10⁶ km: 0..235.9, step 50.
      {"escape far out", 0, 235921099, "km", 0, {"0", "50", "100", "150", "200", "250"}, "10⁶ km", false},
      // 300..384000 km in 万 km: 0.03..38.4, step 10.
      {"lunar distance", 300, 384000, "km", 0, {"0", "10", "20", "30", "40"}, "万 km", false},
      // −62.5..50: a fifth of 112.5 is 22.5 → step 50 → −100..50.
      {"energies either side of zero", -62.5, 50, "km²/s²", 0, {"-100", "-50", "0", "50"}, "km²/s²", true},
      // h = 230000 constant: need 2300 → 228.85..231.15 ×10³, step 0.5.
      {"constant momentum", 230000, 230000, "km²/s", 0,
       {"228.5", "229.0", "229.5", "230.0", "230.5", "231.0", "231.5"}, "×10³ km²/s", false},
      // Default launch altitude 0..~43000 km: a fifth is 8600 → step 10000.
      {"long ellipse", 0, 42970, "km", 0, {"0", "10000", "20000", "30000", "40000", "50000"}, "km", false},
      // 300..310 km: need 3.1, span 10 → step 2 → 300..310.
      {"low orbit", 300, 310, "km", 0, {"300", "302", "304", "306", "308", "310"}, "km", false},
  };
  for (const Case& c : cases) {
    const AxisScale a = valueAxis(c.min, c.max, c.unit, c.minSpan);
    EXPECT_EQ(labels(a), c.labels) << c.what;
    EXPECT_EQ(a.unit, c.labelUnit) << c.what;
    EXPECT_EQ(a.zeroLine, c.zeroLine) << c.what;
    ASSERT_FALSE(a.ticks.empty()) << c.what;
    EXPECT_DOUBLE_EQ(a.lo, a.ticks.front().value) << c.what;
    EXPECT_DOUBLE_EQ(a.hi, a.ticks.back().value) << c.what;
  }
}

TEST(GraphAxis, AShortPanelGetsFewerCoarserLines) {
  // 0..7 km/s: span / 5 = 1.4 rounds up to steps of 2 (0, 2, …, 8); at most
  // four lines take the next round step, 5 (0, 5, 10); at most two, 10.
  const struct {
    int maxTicks;
    std::vector<std::string> labels;
  } cases[] = {{11, {"0", "2", "4", "6", "8"}}, {4, {"0", "5", "10"}}, {2, {"0", "10"}}};
  for (const auto& c : cases) {
    const AxisScale a = valueAxis(0, 7, "km/s", 0, c.maxTicks);
    EXPECT_EQ(labels(a), c.labels) << c.maxTicks;
    EXPECT_LE(a.lo, 0);
    EXPECT_GE(a.hi, 7);
  }
}

TEST(GraphAxis, AConstantLookingSeriesDrawsFlat) {
  // The geostationary altitude's wobble takes less than 1/100 of the panel.
  const AxisScale a = valueAxis(35785.3, 35786.1, "km", 0);
  EXPECT_LT((35786.1 - 35785.3) / (a.hi - a.lo), 0.01);
}

TEST(GraphAxis, EverySpanGetsSeveralDistinctRoundLinesAroundItsData) {
  const double spans[][2] = {{0, 1},       {0, 7.18},     {-3e-5, 2e-5}, {1e-9, 2e-9}, {-53, 0.01},
                             {6378, 6379}, {0, 9.99e11},  {-1e6, 1e6},   {42, 42},     {0, 0},
                             {-0.001, 0},  {1.5, 1.5e3}};
  for (const auto& s : spans) {
    const AxisScale a = valueAxis(s[0], s[1], "ppm", 0);
    const std::string what = std::to_string(s[0]) + ".." + std::to_string(s[1]);
    EXPECT_GE(a.ticks.size(), 4U) << what;
    EXPECT_LE(a.ticks.size(), 11U) << what;
    EXPECT_LE(a.lo, s[0] + 1e-12 * std::fabs(s[0])) << what;
    EXPECT_GE(a.hi, s[1] - 1e-12 * std::fabs(s[1])) << what;
    const std::vector<std::string> l = labels(a);
    EXPECT_EQ(std::set<std::string>(l.begin(), l.end()).size(), l.size()) << what << ": labels repeat";
    for (const auto& t : l) EXPECT_LE(t.size(), 7U) << what << ": " << t;
    // The step is 1, 2 or 5 times a power of ten (the label unit's prefix
    // is a power of ten too).
    const double mantissa = a.step / std::pow(10.0, std::floor(std::log10(a.step) + 1e-9));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 5) < 1e-9)
        << what << ": step " << a.step;
    if (s[0] >= 0) {
      EXPECT_GE(a.lo, 0) << what << ": a quantity that is never negative";
    }
  }
}

TEST(GraphAxis, TimeInSecondsHoursOrDaysAsTheFlightGrows) {
  struct TimeCase {
    double t1;
    const char* unit;
    std::vector<std::string> labels;
  };
  const TimeCase cases[] = {
      {600, "s", {"0", "200", "400", "600"}},           // a fifth is 120 → 200
      {7.18, "s", {"0", "2", "4", "6"}},                 // the first tick: 1.44 → 2
      {20000, "h", {"0", "2", "4"}},                     // 5.56 h: 1.11 → 2
      {1209600, "日", {"0", "5", "10"}},                 // 14 days: 2.8 → 5
      {855000, "日", {"0", "2", "4", "6", "8"}},         // a lunar orbit, 9.9 days: 1.98 → 2
  };
  for (const auto& c : cases) {
    const AxisScale a = timeAxis(0, c.t1);
    EXPECT_EQ(a.unit, c.unit) << c.t1;
    EXPECT_EQ(labels(a), c.labels) << c.t1;
    EXPECT_EQ(a.lo, 0);
    EXPECT_EQ(a.hi, c.t1) << "the time axis ends where the flight is";
  }
}

}  // namespace
}  // namespace q7
