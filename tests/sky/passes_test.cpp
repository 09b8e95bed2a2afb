#include "sky/passes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sky/passtexts.h"
#include "sky/sky.h"

namespace q7 {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;
constexpr double kA = 6378.137;

SkyTime jd(double whole, double fraction) { return SkyTime{whole, fraction}; }

TEST(LookAngles, ZenithHorizonAndTheFourPoints) {
  // An observer on the equator at longitude 0 stands at (a, 0, 0), its
  // horizon the plane x = a: straight up is +x, north +z, east +y.
  const Observer o{0, 0, 0};
  struct Case {
    std::array<double, 3> p;
    double azimuth, elevation, range;
  } cases[] = {
      {{kA + 400, 0, 0}, -1, 90, 400},
      {{kA, 0, 1000}, 0, 0, 1000},
      {{kA, 1000, 0}, 90, 0, 1000},
      {{kA, 0, -1000}, 180, 0, 1000},
      {{kA, -1000, 0}, 270, 0, 1000},
      {{kA + 1000, 1000, 0}, 90, 45, std::sqrt(2.0) * 1000},
  };
  for (const Case& c : cases) {
    const LookAngles a = lookAngles(o, c.p);
    EXPECT_NEAR(a.elevation, c.elevation, 1e-9);
    EXPECT_NEAR(a.range, c.range, 1e-9);
    if (c.azimuth >= 0) {
      EXPECT_NEAR(a.azimuth, c.azimuth, 1e-9);
    }
  }
}

TEST(LookAngles, TheObserverStandsWhereTheGeodeticConversionPutsIt) {
  // observerPosition and the satellites' own Earth-fixed → geodetic
  // conversion are each other's inverse; Tokyo, the South Pole, a mountain.
  const Observer places[] = {{35.6812, 139.7671, 0.04}, {-89.99, -45, 2.8}, {27.9881, 86.925, 8.8}};
  for (const Observer& o : places) {
    double lat = 0, lon = 0, h = 0;
    geodeticOf(observerPosition(o), lat, lon, h);
    EXPECT_NEAR(lat, o.lat, 1e-7);
    EXPECT_NEAR(lon, o.lon, 1e-7);
    EXPECT_NEAR(h, o.height, 1e-6);
  }
}

TEST(LookAngles, ObserverOutsideTheRangesIsRefused) {
  EXPECT_EQ(observerError({35, 139, 0}), "");
  EXPECT_NE(observerError({91, 0, 0}), "");
  EXPECT_NE(observerError({0, -181, 0}), "");
  EXPECT_NE(observerError({0, 0, 12}), "");
  EXPECT_NE(observerError({std::nan(""), 0, 0}), "");
}

/// The Sun's elevation by the Astronomical Almanac's low-precision formulae
/// (section C, "Low precision formulas for the Sun", good to 0.01° from 1950
/// to 2050) with the mean sidereal time of the same page: an independent
/// reference for ERFA's Sun turned into the observer's sky.
double almanacSunElevation(const Observer& o, double jdUtc) {
  const double n = jdUtc - 2451545.0;
  const double L = 280.460 + 0.9856474 * n;
  const double g = (357.528 + 0.9856003 * n) * kDeg;
  const double lambda = (L + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kDeg;
  const double eps = (23.439 - 0.0000004 * n) * kDeg;
  const double ra = std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda));
  const double dec = std::asin(std::sin(eps) * std::sin(lambda));
  const double gmstHours = 18.697374558 + 24.06570982441908 * n;
  const double hourAngle = gmstHours * 15 * kDeg + o.lon * kDeg - ra;
  // Geodetic latitude for the horizon; the Sun's parallax (9″) is left out.
  const double phi = o.lat * kDeg;
  return std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(hourAngle)) / kDeg;
}

TEST(Sun, ElevationAgreesWithTheAlmanacsFormula) {
  const Observer tokyo{35.6812, 139.7671, 0};
  const Observer southPole{-89.9, 0, 2.8};
  // Midday, sunset, midnight and the solstices over two decades.
  const double moments[] = {2461389.125, 2461389.375, 2461389.625, 2461213.0, 2458291.25, 2466140.7};
  for (double m : moments) {
    const SkyTime t = jd(std::floor(m - 0.5) + 0.5, m - (std::floor(m - 0.5) + 0.5));
    EXPECT_NEAR(sunElevation(tokyo, t), almanacSunElevation(tokyo, m), 0.03) << m;
    EXPECT_NEAR(sunElevation(southPole, t), almanacSunElevation(southPole, m), 0.03) << m;
  }
}

TEST(Sun, TheShadowIsBehindTheEarth) {
  const std::array<double, 3> sun{1.496e8, 0, 0};
  struct Case {
    std::array<double, 3> p;
    bool lit;
  } cases[] = {
      {{7000, 0, 0}, true},                 // day side
      {{-7000, 0, 0}, false},               // straight behind
      {{-7000, 0, kA - 1}, false},          // just inside the shadow's edge
      {{-7000, 0, kA + 1}, true},           // just outside it
      {{-42164, 0, 0}, false},              // geostationary, at an equinox midnight
      {{-42164, 0, 0.4 * 42164}, true},     // the same at a solstice: above the shadow
      {{0, 7000, 0}, true},                 // at the terminator
  };
  for (const Case& c : cases) EXPECT_EQ(sunlit(c.p, sun), c.lit) << c.p[0] << "," << c.p[2];
}

/// A satellite on a circle of radius r over the equator, turning eastward at
/// w rad/s in the Earth-fixed frame, overhead of (0°, 0°) at `overhead`.
PassTarget equatorialCircle(double r, double w, SkyTime overhead) {
  PassTarget t;
  t.position = [=](SkyTime at, std::array<double, 3>& out) {
    const double a = w * secondsBetween(overhead, at);
    out = {r * std::cos(a), r * std::sin(a), 0};
    return true;
  };
  t.rMin = r;
  t.rMax = r;
  t.rate = w;
  return t;
}

TEST(Passes, RiseHighestAndSetOfAnOverheadPassAreWhereTheTriangleSaysAndItsRepeats) {
  // An observer on the equator under an equatorial circle: with central
  // angle θ, tan(el) = (r cos θ − a) / (r sin θ), so the satellite is at
  // the minimum elevation e when θ = acos(a cos e / r) − e, w·t later.
  const double r = kA + 500, w = 2 * kPi / 5400, minEl = 10;
  const SkyTime from = jd(2461389.5, 0);
  const SkyTime overhead = later(from, 3000);
  const PassList list = findPasses(equatorialCircle(r, w, overhead), Observer{0, 0, 0}, from, 0.25, minEl);
  ASSERT_EQ(list.outcome, PassOutcome::kPasses);
  // Overhead at 3000 s, 8400 s, 13800 s, 19200 s (a quarter day is 21600 s).
  ASSERT_EQ(list.passes.size(), 4u);
  const double theta = std::acos(kA * std::cos(minEl * kDeg) / r) - minEl * kDeg;
  for (size_t i = 0; i < list.passes.size(); ++i) {
    const Pass& p = list.passes[i];
    const double top = 3000 + 5400.0 * i;
    EXPECT_NEAR(secondsBetween(from, p.highest.t), top, 0.05);
    EXPECT_NEAR(p.highest.elevation, 90, 0.01);
    EXPECT_NEAR(secondsBetween(from, p.rise.t), top - theta / w, 0.02);
    EXPECT_NEAR(secondsBetween(from, p.set.t), top + theta / w, 0.02);
    EXPECT_NEAR(p.rise.elevation, minEl, 0.001);
    EXPECT_NEAR(p.rise.azimuth, 270, 1e-6);  // eastward: rises in the west
    EXPECT_NEAR(p.set.azimuth, 90, 1e-6);
    EXPECT_FALSE(p.riseAtStart);
    EXPECT_FALSE(p.setAtEnd);
  }
}

TEST(Passes, AGrazingPassBetweenTwoSamplesIsFound) {
  // The observer at 14.05° north under the same circle sees it peak at
  // 10.09° (worked with the ellipsoid's normal), above 10° for a few
  // seconds: far shorter than a step.
  const double r = kA + 500, w = 2 * kPi / 5400;
  const SkyTime from = jd(2461389.5, 0);
  const Observer o{14.05, 0, 0};
  const PassList list = findPasses(equatorialCircle(r, w, later(from, 1000)), o, from, 0.05, 10);
  // The peak, worked from the observer's position and the circle's closest point.
  const LookAngles top = lookAngles(o, {r, 0, 0});
  ASSERT_GT(top.elevation, 10);
  ASSERT_LT(top.elevation, 10.2);
  ASSERT_EQ(list.passes.size(), 1u);
  EXPECT_NEAR(list.passes[0].highest.elevation, top.elevation, 0.001);
  EXPECT_NEAR(secondsBetween(from, list.passes[0].highest.t), 1000, 0.1);
  EXPECT_NEAR(list.passes[0].highest.azimuth, 180, 0.01);
}

TEST(Passes, AGeostationarySatelliteIsAlwaysOrNeverUp) {
  const double r = 42164.17;
  const SkyTime from = jd(2461389.5, 0);
  const PassTarget still = equatorialCircle(r, 0, from);
  EXPECT_EQ(findPasses(still, Observer{35, 0, 0}, from, 2, 10).outcome, PassOutcome::kAlwaysUp);
  EXPECT_EQ(findPasses(still, Observer{35, 180, 0}, from, 2, 10).outcome, PassOutcome::kNeverUp);
  // Beyond the latitude from which it clears 10° (about 71°).
  EXPECT_EQ(findPasses(still, Observer{75, 0, 0}, from, 2, 10).outcome, PassOutcome::kNeverUp);
  PassTarget broken;
  broken.position = [](SkyTime, std::array<double, 3>&) { return false; };
  EXPECT_EQ(findPasses(broken, Observer{35, 0, 0}, from, 1, 10).outcome, PassOutcome::kCannotFly);
}

TEST(Passes, APassUnderwayAtTheStartBeginsThere) {
  const double r = kA + 500, w = 2 * kPi / 5400;
  const SkyTime from = jd(2461389.5, 0);
  const PassList list = findPasses(equatorialCircle(r, w, later(from, 60)), Observer{0, 0, 0}, from, 0.01, 10);
  ASSERT_EQ(list.passes.size(), 1u);
  EXPECT_TRUE(list.passes[0].riseAtStart);
  EXPECT_NEAR(secondsBetween(from, list.passes[0].rise.t), 0, 1e-6);
  EXPECT_NEAR(secondsBetween(from, list.passes[0].highest.t), 60, 0.05);
}

TEST(Passes, VisibleOnlyWhenSunlitInTheObserversDarkness) {
  // An ISS-like set over Tokyo: each pass is seen exactly when, at some
  // moment of it, the satellite is sunlit and the Sun is below −6° — checked
  // here second by second, independently of the search's own sampling.
  MeanElements set;
  set.epochJd = 2461388.5;
  set.epochJdFraction = 0.5;
  set.meanMotion = 15.5;
  set.eccentricity = 0.0005;
  set.inclination = 51.64;
  set.raan = 30;
  set.argPerigee = 30;
  set.meanAnomaly = 300;
  const PassTarget target = passTargetOf(set);
  const Observer tokyo{35.68, 139.77, 0.04};
  const SkyTime from = jd(2461389.5, 0);
  const PassList list = findPasses(target, tokyo, from, 3, 10);
  ASSERT_GE(list.passes.size(), 6u);
  int seen = 0;
  for (const Pass& p : list.passes) {
    bool any = false;
    for (double s = 0; s <= secondsBetween(p.rise.t, p.set.t); s += 1) {
      const SkyTime t = later(p.rise.t, s);
      std::array<double, 3> at{};
      ASSERT_TRUE(target.position(t, at));
      if (sunlit(at, sunPosition(t)) && sunElevation(tokyo, t) < kTwilight) any = true;
    }
    EXPECT_EQ(p.visible, any) << isoUtcText(p.rise.t);
    seen += any ? 1 : 0;
    if (p.visible) {
      EXPECT_LE(secondsBetween(p.rise.t, p.visibleFrom), secondsBetween(p.rise.t, p.visibleTo));
    }
    // Each pass's own times are in order and its peak is its highest.
    EXPECT_LT(secondsBetween(p.rise.t, p.highest.t), secondsBetween(p.rise.t, p.set.t));
    EXPECT_GE(p.highest.elevation, p.rise.elevation);
  }
  // Three December days over Tokyo hold passes of both kinds.
  EXPECT_GT(seen, 0);
  EXPECT_LT(seen, static_cast<int>(list.passes.size()));
}

TEST(Passes, CompassWordsAtTheirBoundaries) {
  struct Case {
    double az;
    const char* word;
  } cases[] = {{0, "北"}, {11.24, "北"}, {11.25, "北北東"}, {45, "北東"}, {90, "東"}, {180, "南"},
               {202.5, "南南西"}, {270, "西"}, {337.5, "北北西"}, {348.74, "北北西"}, {348.75, "北"},
               {359.99, "北"}, {-22.5, "北北西"}, {720, "北"}};
  for (const Case& c : cases) EXPECT_EQ(compassWord(c.az), c.word) << c.az;
}

TEST(Passes, TimesInUtcAndJapanStandardTime) {
  // J2000.0 is 2000-01-01 12:00 TT; as a UTC Julian date, 12:00 UTC.
  EXPECT_EQ(isoUtcText(jd(2451545.0, 0)), "2000-01-01T12:00:00Z");
  EXPECT_EQ(jstText(jd(2451545.0, 0)), "2000-01-01 21:00:00");
  // Rounded to the second, across midnight JST.
  EXPECT_EQ(isoUtcText(jd(2461389.5, 0.625 - 0.4 / 86400)), "2026-12-15T15:00:00Z");
  EXPECT_EQ(jstText(jd(2461389.5, 0.625)), "2026-12-16 00:00:00");
}

TEST(SkyChart, ZenithAtTheCentreNorthUpEastLeft) {
  // A 100-px chart about (200, 150): looking up with the head to the north,
  // east lies to the left.
  struct Case {
    double az, el, x, y;
  } cases[] = {{0, 90, 200, 150}, {0, 0, 200, 50}, {90, 0, 100, 150}, {180, 0, 200, 250},
               {270, 0, 300, 150}, {90, 45, 150, 150}, {45, 0, 200 - 50 * std::sqrt(2.0), 150 - 50 * std::sqrt(2.0)}};
  for (const Case& c : cases) {
    const ChartPoint p = chartPoint(c.az, c.el, 200, 150, 100);
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.az << " " << c.el;
    EXPECT_NEAR(p.y, c.y, 1e-9) << c.az << " " << c.el;
  }
}

TEST(SkyChart, APassRunsFromItsRiseToItsSetThroughItsPeak) {
  // The overhead pass of the equatorial circle: from the west rim through
  // the centre to the east rim, left to right mirrored: west is right.
  const double r = kA + 500, w = 2 * kPi / 5400;
  const SkyTime from = jd(2461389.5, 0);
  const PassTarget target = equatorialCircle(r, w, later(from, 600));
  const Observer o{0, 0, 0};
  const PassList list = findPasses(target, o, from, 0.02, 10);
  ASSERT_EQ(list.passes.size(), 1u);
  const std::vector<ChartPoint> path = chartPath(target, o, list.passes[0], 200, 150, 100);
  ASSERT_GT(path.size(), 10u);
  const double rim = 100 * (90 - 10) / 90.0;
  EXPECT_NEAR(path.front().x, 200 + rim, 1e-3);  // rises in the west: right
  EXPECT_NEAR(path.back().x, 200 - rim, 1e-3);   // sets in the east: left
  for (const ChartPoint& p : path) EXPECT_NEAR(p.y, 150, 1e-6);
  double nearest = 1e9;
  for (const ChartPoint& p : path) nearest = std::min(nearest, std::fabs(p.x - 200));
  EXPECT_LT(nearest, 100 * 0.7 / 90);  // within a step of the zenith
}

}  // namespace
}  // namespace q7

namespace q7 {
namespace {

/// Julian date as the pair SkyTime keeps: whole days + .5 and the rest.
SkyTime jdOf(double m) { return jd(std::floor(m - 0.5) + 0.5, m - (std::floor(m - 0.5) + 0.5)); }

TEST(DayNight, TheSunsSubPointAndTheBoundaryAtTheSolsticeAndTheEquinox) {
  // 2026-06-21 08:24 UTC, the June solstice (USNO): the Sun overhead at the
  // tropic, 23.44° north; 2026-03-20 14:46 UTC, the March equinox: over
  // the equator. The sub-solar longitude is the almanac's right ascension
  // less its sidereal angle (the same page's formulae, as above).
  struct Case {
    double jdUtc;
    double lat;
  } cases[] = {{2461212.85, 23.44}, {2461119.5 + (14 * 60 + 46) / 1440.0, 0.0}};
  for (const Case& c : cases) {
    const DayNight d = dayNight(jdOf(c.jdUtc));
    EXPECT_NEAR(d.sunLat, c.lat, 0.01) << c.jdUtc;
    const double n = c.jdUtc - 2451545.0;
    const double L = 280.460 + 0.9856474 * n;
    const double g = (357.528 + 0.9856003 * n) * kDeg;
    const double lambda = (L + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kDeg;
    const double eps = (23.439 - 0.0000004 * n) * kDeg;
    const double ra = std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda)) / kDeg;
    const double lon = std::remainder(ra - (18.697374558 + 24.06570982441908 * n) * 15, 360);
    EXPECT_NEAR(std::remainder(d.sunLon - lon, 360), 0, 0.03) << c.jdUtc;
    if (c.lat > 0) {
      EXPECT_TRUE(d.southDark);
    }

    // Every point of the boundary is a quarter circle from the sub-solar point,
    // longitudes rising from −180 to 180, crossing the equator 90° either side.
    ASSERT_GE(d.boundary.size(), 361u);
    EXPECT_EQ(d.boundary.front()[1], -180);
    EXPECT_EQ(d.boundary.back()[1], 180);
    double highest = -90, lowest = 90;
    for (size_t k = 0; k < d.boundary.size(); ++k) {
      const double la = d.boundary[k][0] * kDeg, lo = d.boundary[k][1] * kDeg;
      const double cosAngle = std::sin(la) * std::sin(d.sunLat * kDeg) +
                              std::cos(la) * std::cos(d.sunLat * kDeg) * std::cos(lo - d.sunLon * kDeg);
      EXPECT_NEAR(cosAngle, 0, 1e-9) << k;
      if (k > 0) {
        EXPECT_GE(d.boundary[k][1], d.boundary[k - 1][1]);
      }
      highest = std::max(highest, d.boundary[k][0]);
      lowest = std::min(lowest, d.boundary[k][0]);
    }
    if (c.lat == 0) {
      // At the equinox the boundary runs up two meridians from pole to pole.
      EXPECT_GT(highest, 89.5);
      EXPECT_LT(lowest, -89.5);
    } else {
      // At the solstice it touches the polar circles, 90° − 23.44° from the poles.
      EXPECT_NEAR(highest, 66.56, 0.02);
      EXPECT_NEAR(lowest, -66.56, 0.02);
    }
  }
}

TEST(PassTexts, ARowAndTheNotesAsTheWindowAndQ7orbitShowThem) {
  // 2027-01-05 (JD 2461410.5 at 0h UTC); Japan is nine hours ahead.
  const auto utc = [](int h, int m, int s) { return SkyTime{2461410.5, (h * 3600 + m * 60 + s) / 86400.0}; };
  Pass p;
  p.rise = {utc(10, 42, 17), 300, 10};
  p.highest = {utc(10, 45, 50), 337.5, 45.4};
  p.set = {utc(10, 49, 3), 45, 10};
  p.visible = true;
  p.visibleFrom = utc(10, 43, 0);
  p.visibleTo = utc(10, 46, 59);
  const PassRow seen = {"ISS", "01-05 19:42", "西北西", "19:45", "45°", "北北西", "19:49", "北東", "見える 19:43～19:46"};
  EXPECT_EQ(passRowTexts("ISS", p), seen);
  p.visible = false;
  p.riseAtStart = true;
  p.setAtEnd = true;
  const PassRow unseen = {"ISS", "01-05 19:42（出ている）", "西北西", "19:45", "45°", "北北西", "19:49（まだ）", "北東",
                          "見えない"};
  EXPECT_EQ(passRowTexts("ISS", p), unseen);

  struct Case {
    double age;
    PassOutcome outcome;
    const char* model;
    std::vector<std::string> notes;
  } cases[] = {
      {14.0, PassOutcome::kPasses, "SGP4", {}},
      {15.04, PassOutcome::kPasses, "SGP4",
       {"X: 元期から 15.0 日たった軌道要素です（古い）。時刻が数分ずれることがあります。"}},
      {1, PassOutcome::kAlwaysUp, "SGP4", {"X: ずっと最低仰角より上にあり、出たり沈んだりしません（静止衛星など）。"}},
      {1, PassOutcome::kNeverUp, "SGP4", {"X: この間は最低仰角より上に来ません。"}},
      {20, PassOutcome::kCannotFly, "SGP4",
       {"X: 元期から 20.0 日たった軌道要素です（古い）。時刻が数分ずれることがあります。", "X: SGP4 で計算できません。"}},
      {30.0, PassOutcome::kPasses, "SGP4",
       {"X: 元期から 30.0 日たった軌道要素です（古い）。時刻が数分ずれることがあります。"}},
      {2540, PassOutcome::kPasses, "SGP4",
       {"X: 元期から 2540.0 日たった軌道要素です（古すぎる）。通過の時刻は当てになりません（低い軌道では数十分以上ずれます）。"
        "新しい軌道要素を使ってください。"}},
      {std::nan(""), PassOutcome::kCannotFly, "", {"X: この間の位置がありません（飛行が終わっています）。"}},
  };
  for (const Case& c : cases) EXPECT_EQ(passNotes("X", c.age, c.outcome, c.model), c.notes) << c.age;
  MeanElements unnamed;
  unnamed.catalogNumber = 99991;
  EXPECT_EQ(satelliteName(unnamed), "99991");
  unnamed.name = "Q7 SAT #1";
  EXPECT_EQ(satelliteName(unnamed), "Q7 SAT #1");
}

}  // namespace
}  // namespace q7
