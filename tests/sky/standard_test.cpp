#include "sky/standard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "elements/elements.h"
#include "elements/launch.h"
#include "input/para_chk.h"
#include "input/presets.h"
#include "state/init.h"
#include "state/start.h"
#include "support/RecordingDialogs.h"
#include "support/Shell.h"

namespace q7 {
namespace {

constexpr double kDegTol = 1e-9;  // deg

TEST(StandardTle, CheckDigitsOfAPublishedElementSet) {
  // The space station's element set of 2008-09-20 as published, with its own
  // check digits in column 69.
  const std::string line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
  const std::string line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
  EXPECT_EQ(tleCheckDigit(line1), line1[68] - '0');
  EXPECT_EQ(tleCheckDigit(line2), line2[68] - '0');
}

TEST(StandardTle, UtcOfTheLocalClock) {
  struct Case {
    LocalDateTime local;
    UtcMoment utc;
  };
  const Case cases[] = {
      {{2021, 9, 14, 13, 5, 42, 9 * 3600}, {2021, 9, 14, 4, 5, 42}},
      {{2021, 1, 1, 8, 59, 59, 9 * 3600}, {2020, 12, 31, 23, 59, 59}},
      {{2021, 3, 1, 19, 30, 0, -5 * 3600}, {2021, 3, 2, 0, 30, 0}},
  };
  for (const Case& c : cases) {
    const UtcMoment u = utcOf(c.local);
    using Parts = std::array<int, 6>;
    const Parts got{u.year, u.month, u.day, u.hour, u.minute, u.second};
    const Parts want{c.utc.year, c.utc.month, c.utc.day, c.utc.hour, c.utc.minute, c.utc.second};
    EXPECT_EQ(got, want);
  }
  UtcMoment t;
  EXPECT_TRUE(parseUtc("2021-09-14T04:05:00Z", t));
  EXPECT_EQ(t.hour, 4);
  for (const char* bad : {"2021-09-14 04:05:00", "2021-13-01T00:00:00Z", "2021-02-30T00:00:00Z", "x"}) {
    EXPECT_FALSE(parseUtc(bad, t)) << bad;
  }
}

TEST(StandardTle, EpochFromTheUtcFields) {
  // Day of the year by hand: 2027-01-15 is day 15; 2035-03-01 is 31 + 28 + 1
  // = 60; 2056 is a leap year, so 31 December is day 366; 2016-12-31 ends
  // with a leap second, and its noon is still half a day in (a day of 86401 s
  // would put it 0.5 s early); 14700.5 s into 2021-09-14 (day 257) is
  // 257 + 14700.5 / 86400.
  struct Case {
    const char* text;
    double day;
  };
  const Case cases[] = {
      {"2027-01-15T00:00:00Z", 15.0},          {"2035-03-01T06:00:00Z", 60.25},
      {"2056-12-31T18:00:00Z", 366.75},        {"2016-12-31T12:00:00Z", 366.5},
      {"2021-09-14T04:05:00.5Z", 257 + 14700.5 / 86400}, {"2016-12-31T23:59:60Z", 367.0},
  };
  for (const Case& c : cases) {
    UtcMoment t;
    ASSERT_TRUE(parseUtc(c.text, t)) << c.text;
    EXPECT_NEAR(dayOfYear(t), c.day, 1e-9) << c.text;  // 1e-9 day = 86 µs
  }
  UtcMoment t;
  EXPECT_FALSE(parseUtc("2021-12-31T23:59:60Z", t));  // no leap second that day
  EXPECT_FALSE(parseUtc("2021-09-14T04:05:00.5000Z", t));
  // The clock's milliseconds go into the epoch.
  EXPECT_EQ(utcOf({2021, 9, 14, 13, 5, 42, 9 * 3600, 250}).millisecond, 250);
}

TEST(StandardTle, YearsATwoLineSetCannotCarry) {
  EXPECT_EQ(tleEpochRefusal({1957, 10, 4, 19, 28, 34}, "a.tle"), "");
  EXPECT_EQ(tleEpochRefusal({2056, 12, 31, 23, 59, 59}, "a.tle"), "");
  EXPECT_EQ(tleEpochRefusal({2057, 1, 1, 0, 0, 0}, "a.tle"),
            "元期の年 2057 は2行軌道要素（TLE）では書けません。TLE の年は下2桁で、1957～2056年として読まれます。"
            "a.tle は保存しません（OMM には書けます）。");
  EXPECT_NE(tleEpochRefusal({1956, 12, 31, 0, 0, 0}, "a.tle"), "");
}

class Standard : public ::testing::Test {
 protected:
  void SetUp() override { startState(s); }
  /// The first stage of a launch, as the OK of the first-stage window runs it.
  void launch(double lat, double lon, double alt, double speed, double az, double el) {
    s.site_lat = lat;
    s.site_lon = lon;
    s.site_alt = alt;
    s.launch_speed = speed;
    s.launch_azimuth = az;
    s.launch_elevation = el;
    s.start_radius = s.earth_radius + alt;
    firstStage(s, dialogs, false);
  }
  SimState s;
  test::RecordingDialogs dialogs;
};

TEST_F(Standard, SiderealAngleAndNodeInTheSky) {
  // The default launch saved at 13:05 on 2021-09-14 in Tokyo: 04:05:00 UTC.
  launch(35, 137, 0, 10, 30, 0);
  const StandardElements e = standardElements(s, {2021, 9, 14, 4, 5, 0});
  // GMST by the 1982 formula written out independently (seconds of time):
  // 67310.54841 + (876600·3600 + 8640184.812866)·T + 0.093104·T² − 6.2e-6·T³,
  // T in Julian centuries of UT1 from J2000.0; JD 2459471.670138889.
  const double T = (2459471.670138889 - 2451545.0) / 36525;
  double sec = 67310.54841 + (876600.0 * 3600 + 8640184.812866) * T + 0.093104 * T * T - 6.2e-6 * T * T * T;
  double gmst = std::fmod(sec / 240.0, 360.0);
  if (gmst < 0) gmst += 360;
  EXPECT_NEAR(e.gmst, gmst, 1e-6);
  EXPECT_NEAR(e.raan, std::fmod(s.node_lon + gmst, 360.0), 1e-6);
  EXPECT_NEAR(e.epochYearDay, 257.170138889, 1e-9);
  EXPECT_NEAR(e.meanMotion, 86400 / s.period, 1e-12);
  // Started at the perigee: argument of perigee = angle from the node, M = 0.
  EXPECT_NEAR(s.start_anomaly, 0, kDegTol);
  EXPECT_NEAR(e.argPerigee, s.perigee_arg, kDegTol);
  EXPECT_NEAR(e.meanAnomaly, 0, kDegTol);
}

TEST(StandardTle, MeanAnomalyFromTheTrueAnomaly) {
  // e 0.5 and a true anomaly of 90°: tan(E/2) = √(1/3)·tan 45°, so E = 60°,
  // and M = E − e·sin E = 1.047198 − 0.433013 rad = 35.1886°.
  EXPECT_NEAR(meanAnomalyOf(0.5, 90), (M_PI / 3 - 0.5 * std::sin(M_PI / 3)) * 180 / M_PI, 1e-9);
  // At the apogee M = 180°, at the perigee 0, and past the apogee M > 180°.
  EXPECT_NEAR(meanAnomalyOf(0.5, 180), 180, 1e-9);
  EXPECT_NEAR(meanAnomalyOf(0.5, 0), 0, 1e-9);
  EXPECT_NEAR(meanAnomalyOf(0.5, 270), 360 - (M_PI / 3 - 0.5 * std::sin(M_PI / 3)) * 180 / M_PI, 1e-9);
}

TEST_F(Standard, ElementsPutTheSatelliteAtItsStartWithItsVelocity) {
  // Launches from above the ground (no turn of the Earth added), so the
  // velocity is the one entered. The written elements are turned back into
  // position and velocity with the textbook route (Kepler's equation by
  // Newton's method, perifocal frame, rotations by ω, i and Ω) and must give
  // the start point on the Earth turned by the sidereal angle, and the
  // velocity east/north/up as entered: at the equator westward (azimuth 180)
  // and eastward (azimuth 360), where the node is not defined.
  struct Case {
    double lat, lon, alt, speed, az, el;
  };
  const Case cases[] = {
      {0, 137, 400, 7.8, 180, 0},    {0, 137, 400, 7.8, 360, 0},    {0, -60, 300, 9.5, 180, 0},
      {0, 10, 300, 9.5, 0, 0},       {0, 10, 300, 9.5, 360, 5},     {35, 137, 400, 7.8, 30, 0},
      {-20, 10, 200, 8, 200, 10},    {30.4, 130.97, 250, 10.195, 0, 0}, {0, 0, 500, 7.6, 90, 0},
      {60, -100, 800, 7.4, 270, -3}, {0, 45, 400, 7.7, 179.99, 0},
  };
  for (const Case& c : cases) {
    launch(c.lat, c.lon, c.alt, c.speed, c.az, c.el);
    ASSERT_LT(s.eccentricity, 1);
    const StandardElements e = standardElements(s, {2021, 9, 14, 4, 5, 0});
    const double rad = M_PI / 180;
    const double n = e.meanMotion * 2 * M_PI / 86400;  // rad/s
    const double a = std::cbrt(s.gm / (n * n));
    const double ecc = e.eccentricity;
    const double M = e.meanAnomaly * rad;
    double E = M;
    for (int k = 0; k < 50; ++k) E -= (E - ecc * std::sin(E) - M) / (1 - ecc * std::cos(E));
    const double nu = 2 * std::atan2(std::sqrt(1 + ecc) * std::sin(E / 2), std::sqrt(1 - ecc) * std::cos(E / 2));
    const double r = a * (1 - ecc * std::cos(E));
    const double p = a * (1 - ecc * ecc);
    const double P[3] = {r * std::cos(nu), r * std::sin(nu), 0};
    const double V[3] = {-std::sqrt(s.gm / p) * std::sin(nu), std::sqrt(s.gm / p) * (ecc + std::cos(nu)), 0};
    const double O = e.raan * rad, I = e.inclination * rad, W = e.argPerigee * rad;
    const double R[3][3] = {
        {std::cos(O) * std::cos(W) - std::sin(O) * std::sin(W) * std::cos(I),
         -std::cos(O) * std::sin(W) - std::sin(O) * std::cos(W) * std::cos(I), 0},
        {std::sin(O) * std::cos(W) + std::cos(O) * std::sin(W) * std::cos(I),
         -std::sin(O) * std::sin(W) + std::cos(O) * std::cos(W) * std::cos(I), 0},
        {std::sin(W) * std::sin(I), std::cos(W) * std::sin(I), 0}};
    const double phi = c.lat * rad, lam = (c.lon + e.gmst) * rad;
    const double up[3] = {std::cos(phi) * std::cos(lam), std::cos(phi) * std::sin(lam), std::sin(phi)};
    const double east[3] = {-std::sin(lam), std::cos(lam), 0};
    const double north[3] = {-std::sin(phi) * std::cos(lam), -std::sin(phi) * std::sin(lam), std::cos(phi)};
    const double az = c.az * rad, el = c.el * rad;
    for (int k = 0; k < 3; ++k) {
      const double pos = R[k][0] * P[0] + R[k][1] * P[1];
      const double vel = R[k][0] * V[0] + R[k][1] * V[1];
      const double wantVel = c.speed * (std::cos(el) * std::cos(az) * east[k] +
                                        std::cos(el) * std::sin(az) * north[k] + std::sin(el) * up[k]);
      EXPECT_NEAR(pos, (s.earth_radius + c.alt) * up[k], 1e-6) << c.lat << " " << c.az << " axis " << k;  // km
      EXPECT_NEAR(vel, wantVel, 1e-9) << c.lat << " " << c.az << " axis " << k;                          // km/s
    }
  }
}

TEST_F(Standard, TleColumnsAndOmmFields) {
  launch(35, 137, 0, 10, 30, 0);
  const StandardElements e = standardElements(s, {2021, 9, 14, 4, 5, 0});
  const std::vector<std::string> lines = standardTleLines(e, 2);
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0], "Q7 SAT #2");
  const std::string& l1 = lines[1];
  const std::string& l2 = lines[2];
  ASSERT_EQ(l1.size(), 69U);
  ASSERT_EQ(l2.size(), 69U);
  // Columns from 1, as the format counts them.
  const auto col = [](const std::string& l, int from, int to) { return l.substr(from - 1, to - from + 1); };
  EXPECT_EQ(col(l1, 1, 9), "1 99991U ");
  EXPECT_EQ(col(l1, 10, 17), "21999A  ");
  EXPECT_EQ(col(l1, 19, 32), "21257.17013889");
  EXPECT_EQ(col(l1, 34, 43), " .00000000");
  EXPECT_EQ(col(l1, 45, 52), " 00000-0");
  EXPECT_EQ(col(l1, 54, 61), " 00000-0");
  EXPECT_EQ(col(l1, 63, 63), "0");
  EXPECT_EQ(col(l2, 1, 8), "2 99991 ");
  EXPECT_EQ(col(l2, 9, 16), " 44.2060");
  EXPECT_EQ(col(l2, 27, 33), "7080128");
  EXPECT_EQ(col(l2, 35, 42), " 55.3498");
  EXPECT_EQ(col(l2, 44, 51), "  0.0000");
  EXPECT_EQ(col(l2, 53, 63), " 2.68919166");
  EXPECT_EQ(l1[68] - '0', tleCheckDigit(l1));
  EXPECT_EQ(l2[68] - '0', tleCheckDigit(l2));
  const std::string xml = ommXml(e, 2);
  for (const char* field : {"<OBJECT_NAME>Q7 SAT #2</OBJECT_NAME>", "<OBJECT_ID>2021-999A</OBJECT_ID>",
                            "<CENTER_NAME>EARTH</CENTER_NAME>", "<REF_FRAME>TEME</REF_FRAME>",
                            "<TIME_SYSTEM>UTC</TIME_SYSTEM>", "<MEAN_ELEMENT_THEORY>SGP4</MEAN_ELEMENT_THEORY>",
                            "<EPOCH>2021-09-14T04:05:00.000000</EPOCH>", "<MEAN_MOTION>2.68919166</MEAN_MOTION>",
                            "<ECCENTRICITY>0.7080128</ECCENTRICITY>", "<NORAD_CAT_ID>99991</NORAD_CAT_ID>"}) {
    EXPECT_NE(xml.find(field), std::string::npos) << field;
  }
}

TEST_F(Standard, FittedSetsAndTheirRefusals) {
  // Closed orbits SGP4 can fly are fitted within the limit; the default
  // launch (perigee at the ground) reads as decayed in SGP4 and the
  // lunar-distance orbit is beyond SGP4's lunar and solar terms. Distances
  // here are the fit's own; the python3-sgp4 check measures the written files.
  struct Case {
    double lat, lon, alt, speed, az, el;
    bool usable;
    const char* refusalStart;
  };
  const Case cases[] = {
      {30.4, 130.97, 300, 7.75, 0, 0, true, ""},
      {0, 137, 400, 7.6686, 180, 0, true, ""},
      {35, 137, 0, 10, 30, 0, false, "SGP4 では最初の1周のうちに衛星が地球に落下したことになり（エラーコード 6、近地点が地表に近すぎます）"},
      {30.4, 130.97, 300, 10.8, 0, 0, false, "周期が2日を超える軌道は"},
  };
  for (const Case& c : cases) {
    launch(c.lat, c.lon, c.alt, c.speed, c.az, c.el);
    ASSERT_LT(s.eccentricity, 1);
    const FittedStandardSet f = fitStandardSet(s, {2021, 9, 14, 4, 5, 0});
    EXPECT_EQ(f.usable, c.usable) << c.speed << " " << f.refusal;
    if (c.usable) {
      EXPECT_LE(f.missKm, kFitLimitKm);
      EXPECT_EQ(f.refusal, "");
    } else {
      EXPECT_EQ(f.refusal.rfind(c.refusalStart, 0), 0U) << f.refusal;
    }
  }
}

TEST_F(Standard, OrdinaryLowOrbitsAndTheWestwardEquatorGetASet) {
  // Launched from the equator: a circular 300 km orbit at 45°, which misses
  // by about 15.6 km (SGP4's periodic terms of the flattening), and a
  // slightly eccentric westward one (inclination 180°), which the fit could
  // not leave when started in the plane itself (refused at 30 and 25 km).
  struct Case {
    double alt, speed, az;
    UtcMoment epoch;
    double fewestKm, mostKm;  // the miss: not the flight itself, within the limit
  };
  const Case cases[] = {
      {300, 7.725840, 45, {2021, 1, 1, 0, 0, 0}, 15, 16},
      {350, 7.774050, 180, {2033, 5, 5, 5, 0, 0}, 1, 10},
      {350, 7.774050, 180, {2041, 9, 9, 9, 0, 0}, 1, 10},
  };
  for (const Case& c : cases) {
    launch(0, 137, c.alt, c.speed, c.az, 0);
    const FittedStandardSet f = fitStandardSet(s, c.epoch);
    EXPECT_TRUE(f.usable) << f.refusal;
    EXPECT_GE(f.missKm, c.fewestKm) << c.epoch.year;
    EXPECT_LE(f.missKm, c.mostKm) << c.epoch.year;
    // The written set says how far it strays.
    char comment[96];
    std::snprintf(comment, sizeof comment, "最初の1周で最大 %.1f km</COMMENT>", f.missKm);
    EXPECT_NE(ommXml(f.elements, 1).find(comment), std::string::npos);
    EXPECT_LT(f.elements.inclination, 180);
  }
}

using test::shell;

/// Runs q7orbit with the arguments; its standard output and error, and exit status.
std::pair<std::string, int> q7orbit(const std::string& args) {
  return shell(std::string(Q7_ORBIT_PATH) + " " + args + " 2>&1");
}

TEST(Q7Orbit, PrintsWhatTheTraceWindowShows) {
  struct Case {
    const char* args;
    int status;
    const char* expected;  // a line (or message) the output holds
  };
  const Case cases[] = {
      {"", 0, "離心率= 0.70801\n長半径= 21843.4 km\n"},
      {"", 0, "周期= 32128.6 秒 (8 時 55 分 28 秒)\n傾斜角= 44.2 度\n昇交点= 91.0 度\n近点角= 55.3 度\n"},
      {"", 0, "初速度= 10.332 km/s\n自転= (0.332) km/s\n"},
      {"--lat 35:00:00 --lon 137 --alt 0 --speed 10 --azimuth 30 --elevation 0", 0, "離心率= 0.70801\n"},
      {"--speed 12", 0, "衛星軌道が双曲線です。\n"},
      {"--lat -20 --lon 10 --alt 200 --speed 8 --azimuth 200 --elevation 10", 0, "地球に衝突しました。\n"},
      {"--speed 0", 2, "速度(第一段)が不正です。\n"},
      {"--lat 91", 2, "緯度(位置)が不正です。\n"},
      {"--lat 35:60:00", 2, "緯度(位置)が不正です。\n"},
      {"--lon abc", 2, "経度(位置)が不正です。\n"},
      {"--azimuth 1e999", 2, "方位角(第一段)が不正です。\n"},
      {"--epoch 2021-09-14", 2, "元期(--epoch)が不正です。\n"},
      {"--frobnicate", 2, "不明なオプションです: --frobnicate\n"},
      {"--help", 0, "使い方: q7orbit"},
      {"--help", 0, "Usage: q7orbit"},
  };
  for (const Case& c : cases) {
    const auto [out, status] = q7orbit(c.args);
    EXPECT_EQ(status, c.status) << c.args;
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.args << "\n" << out;
  }
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Q7Orbit, EpochsFarFromTodayAndTheTwoDigitYear) {
  struct Case {
    const char* epoch;
    int status;
    const char* tleEpoch;  // columns 19..32 of line 1, "" when no TLE is written
    const char* ommEpoch;
  };
  // Days of the year by hand as in EpochFromTheUtcFields.
  const Case cases[] = {
      {"2027-01-15T00:00:00Z", 0, "27015.00000000", "2027-01-15T00:00:00.000000"},
      {"2035-03-01T06:00:00Z", 0, "35060.25000000", "2035-03-01T06:00:00.000000"},
      {"2056-12-31T18:00:00Z", 0, "56366.75000000", "2056-12-31T18:00:00.000000"},
      {"2016-12-31T12:00:00Z", 0, "16366.50000000", "2016-12-31T12:00:00.000000"},
      {"2021-09-14T04:05:00.500Z", 0, "21257.17014468", "2021-09-14T04:05:00.500000"},
      {"2057-01-01T00:00:00Z", 1, "", "2057-01-01T00:00:00.000000"},
  };
  const std::string dir = ::testing::TempDir();
  for (const Case& c : cases) {
    const std::string tle = dir + "q7epoch.tle";
    const std::string omm = dir + "q7epoch.omm.xml";
    std::remove(tle.c_str());
    std::remove(omm.c_str());
    const auto [out, status] =
        q7orbit("--alt 400 --speed 7.67 --elevation 0 --epoch " + std::string(c.epoch) + " --tle " + tle + " --omm " + omm);
    EXPECT_EQ(status, c.status) << c.epoch << "\n" << out;
    const std::string lines = fileText(tle);
    if (*c.tleEpoch != '\0') {
      ASSERT_GT(lines.size(), 40U) << c.epoch << "\n" << out;
      EXPECT_EQ(lines.substr(lines.find("\n1 ") + 19, 14), c.tleEpoch);
    } else {
      EXPECT_EQ(lines, "") << c.epoch;
      EXPECT_NE(out.find("元期の年 2057 は2行軌道要素（TLE）では書けません。"), std::string::npos) << out;
    }
    EXPECT_NE(fileText(omm).find(std::string("<EPOCH>") + c.ommEpoch + "</EPOCH>"), std::string::npos) << c.epoch;
  }
}

TEST(Q7Orbit, RefusesWhatItCannotDoWithAClearMessage) {
  const std::string presets = std::string(" ") + Q7_DATA_DIR + "/orbit_pa.csv";
  struct Case {
    std::string args;
    const char* message;
  };
  const Case cases[] = {
      {"--lat", "--lat の値がありません。\n"},
      {"--tle --json", "--tle の値がありません。\n"},
      {"--speed 8 --batch", "--batch の値がありません。\n"},
      {"--json --track 10", "--json と --track は同時に指定できません。\n"},
      {"--track 10 --csv", "--csv と --track は同時に指定できません。\n"},
      // Beyond these the flight's numbers overflow (Infinity, NaN, blanks).
      {"--speed 1e77", "速度(第一段)が大きすぎます。光速（299792.458 km/s）以下にしてください。\n"},
      {"--speed 1e153 --track 10", "速度(第一段)が大きすぎます。光速（299792.458 km/s）以下にしてください。\n"},
      {"--batch" + presets + " --tle x.tle", "--batch と --tle は同時に指定できません。\n"},
      {"--batch" + presets + " --omm x.xml", "--batch と --omm は同時に指定できません。\n"},
      {"--batch" + presets + " --track 10", "--batch と --track は同時に指定できません。\n"},
      {"--batch" + presets + " --speed 8", "--batch と --speed は同時に指定できません。\n"},
      {"--batch" + presets + " --epoch 2021-09-14T04:05:00Z", "--batch と --epoch は同時に指定できません。\n"},
      {"--minutes 0:10:1", "--minutes は --propagate と一緒に指定します。\n"},
      {"--propagate x.tle --json", "--propagate と --json は同時に指定できません。\n"},
      {"--propagate x.tle --minutes 0:10:0",
       "時間(--minutes)が不正です。間隔は終了へ向かう向きで、行は 1000000 行までです。\n"},
      {"--propagate x.tle --minutes 0:10", "時間(--minutes)が不正です。開始:終了:間隔（分）で指定してください。\n"},
  };
  for (const Case& c : cases) {
    const auto [out, status] = q7orbit(c.args);
    EXPECT_EQ(status, 2) << c.args;
    EXPECT_EQ(out, c.message) << c.args;
  }
}

TEST(Q7Orbit, AFullDiskIsAFailureWithItsCause) {
  const std::string batch = " --csv --batch " + std::string(Q7_DATA_DIR) + "/orbit_pa.csv";
  for (const std::string& args : {std::string(), std::string(" --json"), std::string(" --track 20000"), batch}) {
    const auto [out, status] = shell(std::string(Q7_ORBIT_PATH) + args + " 2>&1 >/dev/full");
    EXPECT_EQ(status, 1) << args;
    EXPECT_EQ(out, "標準出力に書き込めませんでした。（ディスクがいっぱいです。）\n") << args;
  }
}

TEST(Q7Orbit, BatchReadsEveryPresetAndKeepsItsJsonWhole) {
  // 31 presets, the first refused (speed 0): the JSON list holds the other
  // 30, the last of them beyond the 30 the program's list shows.
  const std::string path = ::testing::TempDir() + "q7batch.csv";
  {
    std::ofstream f(path);
    f << "bad,35,0,0,137,0,0,0,0,30,0\r\n";
    for (int k = 1; k <= 30; ++k) f << "p" << k << ",30,24,0,130,58,0,300," << 7.7 + k * 0.01 << ",0,0\r\n";
  }
  const auto [out, status] = shell(std::string(Q7_ORBIT_PATH) + " --batch " + path + " --json 2>/dev/null");
  EXPECT_EQ(status, 2);
  ASSERT_EQ(out.substr(0, 3), "[\n{") << out.substr(0, 80);
  EXPECT_EQ(out.find("[,"), std::string::npos);
  EXPECT_NE(out.find("\"name\":\"p30\""), std::string::npos);
  size_t objects = 0;
  for (size_t at = out.find("{\"name\""); at != std::string::npos; at = out.find("{\"name\"", at + 1)) ++objects;
  EXPECT_EQ(objects, 30U);
  EXPECT_EQ(out.substr(out.size() - 4), "}\n]\n");
  const auto [csv, csvStatus] = shell(std::string(Q7_ORBIT_PATH) + " --batch " + path + " --csv 2>/dev/null");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 31) << csv;  // header and 30 rows
}

// Every file q7orbit reads answers at once when it is no file to read: a
// pipe nobody writes into, a folder, /dev/zero (which never ends) and a
// file over the reader's limit (sparse: no disk is filled).
TEST(Q7Orbit, EveryReaderRefusesWhatIsNoFileAtOnce) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "q7readers";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "conf" / "q7sat");
  const std::string fifo = (dir / "pipe.csv").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = (dir / "big.csv").string();
  std::ofstream(big) << "x";
  std::filesystem::resize_file(big, 100u << 20);
  const std::string notFile = ": 通常のファイルではありません)\n";
  const std::string tooLarge = ": ファイルが大きすぎます)\n";
  const struct {
    std::string path;
    std::string cause;
  } files[] = {{fifo, notFile}, {dir.string(), notFile}, {"/dev/zero", notFile}, {big, tooLarge}};
  // A run that hangs ends after 20 s with status 124 and fails the case.
  const std::string orbit = "timeout 20 " + std::string(Q7_ORBIT_PATH);
  for (const auto& f : files) {
    for (const char* option : {"--batch", "--propagate"}) {
      const auto [out, status] = shell(orbit + " " + option + " " + f.path + " 2>&1");
      EXPECT_EQ(status, 2) << option << " " << f.path;
      EXPECT_EQ(out, f.path + " を読めません。(75" + f.cause) << option << " " << f.path;
    }
  }
  // The settings file a pipe: not waited for, as if there were none.
  ASSERT_EQ(::mkfifo((dir / "conf" / "q7sat" / "q7sat.conf").c_str(), 0600), 0);
  const auto [out, status] = shell("XDG_CONFIG_HOME=" + (dir / "conf").string() + " " + orbit +
                                   " --alt 400 --speed 7.67 --elevation 0 --epoch 2021-09-14T04:05:00Z --tle " +
                                   (dir / "out.tle").string() + " 2>&1");
  EXPECT_EQ(status, 0) << out;
  std::filesystem::remove_all(dir);
}

TEST(Q7Orbit, EmptyInputsAndOutOfBoundsAreSaid) {
  const std::string dir = ::testing::TempDir();
  const std::string empty = dir + "q7empty.csv";
  std::ofstream(empty) << "\r\n";
  const std::string header = dir + "q7header.csv";
  std::ofstream(header) << "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
                           "ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,"
                           "ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\r\n";
  const struct {
    std::string args;
    int status;
    std::string said;
  } cases[] = {
      {"--batch " + empty, 1, empty + " にプリセットがありません。\n"},
      {"--propagate " + header, 1, header + ":1: 軌道要素がありません。\n"},
      // 1 000 000 rows of 7.18 s, as --propagate caps its rows.
      {"--track 1e9", 2, "時間(--track)が不正です。7180000 秒（1000000 行）までです。\n"},
      {"--track 1e300", 2, "時間(--track)が不正です。7180000 秒（1000000 行）までです。\n"},
  };
  for (const auto& c : cases) {
    const auto [out, status] = shell("timeout 20 " + std::string(Q7_ORBIT_PATH) + " " + c.args + " 2>&1");
    EXPECT_EQ(status, c.status) << c.args;
    EXPECT_NE(out.find(c.said), std::string::npos) << c.args << "\n" << out.substr(0, 300);
  }
}

TEST(Q7Orbit, BatchJsonStaysUtf8WithANameThatIsNot) {
  // A name saved by a Windows editor (CP932 "衛星" = 89 71 90 AF) and a
  // byte that is no text in any encoding (FF).
  const std::string path = ::testing::TempDir() + "q7cp932.csv";
  std::ofstream(path, std::ios::binary) << "\x89\x71\x90\xAF,30,24,0,130,58,0,300,7.8,0,0\r\n"
                                           "a\xFF,30,24,0,130,58,0,300,7.8,0,0\r\n";
  const auto [out, status] = shell(std::string(Q7_ORBIT_PATH) + " --batch " + path + " --json 2>/dev/null");
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("\"name\":\"衛星\""), std::string::npos) << out.substr(0, 200);
  EXPECT_NE(out.find("\"name\":\"a\xEF\xBF\xBD\""), std::string::npos) << out.substr(0, 400);
}

TEST(Q7Orbit, PropagatesEachSatelliteOfAFile) {
  // Reference rows from python3-sgp4 (Satrec.twoline2rv(...).sgp4_tsince(t))
  // for the same sets; the second set stops with error 4 at 25 minutes.
  const std::string path = ::testing::TempDir() + "q7propagate.tle";
  {
    std::ofstream f(path);
    f << "ISS (ZARYA)\n"
         "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\n"
         "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\n"
         "1 33333U 05037B   05333.02012661  .25992681  00000-0  24476-3 0  1534\n"
         "2 33333  96.4736 157.9986 9950000 244.0492 110.6523  4.00004038 10708\n"
         "BROKEN\n"
         "1 33334U 05037B   05333.02012661  .25992681  00000-0  24476-3 0  1534\n";
  }
  const auto [out, status] = shell(std::string(Q7_ORBIT_PATH) + " --propagate " + path + " --minutes 0:30:10 2>&1");
  EXPECT_EQ(status, 1);  // the broken entry
  std::istringstream in(out);
  std::vector<std::string> rows;
  std::vector<std::string> notes;  // 33333's check digits do not match: read all the same
  for (std::string row; std::getline(in, row);) {
    (row.find("チェックディジット") != std::string::npos ? notes : rows).push_back(row);
  }
  EXPECT_EQ(notes.size(), 2U) << out;
  ASSERT_EQ(rows.size(), 10U) << out;
  EXPECT_EQ(rows[0], path + ":7: 続く「2 」の行がありません。");
  EXPECT_EQ(rows[1], "catalog_number,minutes,x_km,y_km,z_km,vx_km_s,vy_km_s,vz_km_s,error");
  const double want[3][6] = {
      {4083.902463520656, -993.6319996058095, 5243.603665370765, 2.512837295156162, 7.259888524980963,
       -0.5837785365057586},
      {4550.075229812083, 3253.056113515609, 3728.338224135949, -1.021329584336118, 6.334635907745298,
       -4.26727092861679},
      {2951.866373696361, 6023.560765943939, 516.9024970710085, -4.0946296583177295, 2.534415045379933,
       -6.011746718374379}};
  for (int k = 0; k < 3; ++k) {
    double number = 0, t = 0, x[6] = {}, error = -1;
    ASSERT_EQ(std::sscanf(rows[static_cast<size_t>(k) + 2].c_str(), "%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf", &number, &t,
                          &x[0], &x[1], &x[2], &x[3], &x[4], &x[5], &error),
              9);
    EXPECT_EQ(number, 25544);
    EXPECT_EQ(t, 10 * k);
    EXPECT_EQ(error, 0);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(x[i], want[k][i], i < 3 ? 1e-6 : 1e-8) << rows[static_cast<size_t>(k) + 2];
  }
  EXPECT_EQ(rows[5].substr(0, 18), "25544,30.00000000,");
  EXPECT_EQ(rows[8].substr(0, 18), "33333,20.00000000,");
  EXPECT_EQ(rows[9], "33333,30.00000000,,,,,,,4");
  // A file with no set it can read is a failure, not an empty table.
  std::ofstream(path, std::ios::trunc) << "[{\"OBJECT_NAME\":\"ISS (ZARYA)\",\"EPOCH\":\"2008-09-20T12:25:40\"}]\n";
  const auto [json, jsonStatus] = shell(std::string(Q7_ORBIT_PATH) + " --propagate " + path + " 2>&1");
  EXPECT_EQ(jsonStatus, 1);
  EXPECT_EQ(json, path + ":1: JSON の軌道要素は読めません。TLE か OMM（XML、CSV）の形式で保存してください。\n" + path +
                      " に読める軌道要素がありません。\n");
}

TEST(Q7Orbit, ARefusedSetWritesNothingAndSaysWhy) {
  const std::string tle = ::testing::TempDir() + "q7refused.tle";
  const std::string omm = ::testing::TempDir() + "q7refused.omm.xml";
  std::remove(tle.c_str());
  std::remove(omm.c_str());
  // The default launch: its perigee is at the ground.
  const auto [out, status] = q7orbit("--epoch 2021-09-14T04:05:00Z --tle " + tle + " --omm " + omm);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("SGP4 では最初の1周のうちに衛星が地球に落下したことになり"), std::string::npos) << out;
  EXPECT_NE(out.find(tle + " と " + omm + " は保存しません。"), std::string::npos) << out;
  EXPECT_FALSE(std::ifstream(tle).good());
  EXPECT_FALSE(std::ifstream(omm).good());
}

TEST(Q7Orbit, TrackIsTheProgramsOwnFlight) {
  const auto [out, status] = q7orbit("--track 20");
  ASSERT_EQ(status, 0);
  std::istringstream in(out);
  std::string header, first, second;
  std::getline(in, header);
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(header, "time_s,latitude_deg,longitude_deg,altitude_km,speed_km_s");
  EXPECT_EQ(first.substr(0, 9), "0,35,137,");
  EXPECT_EQ(second.substr(0, 5), "7.18,");
}

TEST(Q7Orbit, EveryShippedPresetAgreesWithTheProgram) {
  const auto [out, status] = q7orbit(std::string("--batch ") + Q7_DATA_DIR + "/orbit_pa.csv --csv");
  ASSERT_EQ(status, 0) << out;
  SimState base;
  startState(base);
  readPresets(base, std::string(Q7_DATA_DIR) + "/orbit_pa.csv");
  std::istringstream in(out);
  std::string row;
  std::getline(in, row);  // header
  for (int item = 0; item < base.preset_count; ++item) {
    ASSERT_TRUE(std::getline(in, row)) << item;
    // What the first-stage window's OK computes for the same preset.
    SimState s = base;
    test::RecordingDialogs dialogs;
    ASSERT_EQ(para_chk(s, choosePreset(base, item, initTexts(base).parameter), dialogs), 0);
    const FirstStage first = firstStage(s, dialogs, false);
    const ElementTexts t = elementTexts(s);
    for (const std::string& text : {t.txtE, t.txtA, t.txtB, t.txtL, t.txtQ, t.txtPeriod, t.txtINC, t.txtLAN,
                                    t.txtPER, first.txtIV, first.txtRV}) {
      EXPECT_NE((row + ",").find("," + text + ","), std::string::npos) << row << " lacks " << text;
    }
  }
}

TEST_F(Standard, ChosenNameAndNumberInBothSets) {
  launch(35, 137, 0, 10, 30, 0);
  const StandardElements e = standardElements(s, {2021, 9, 14, 4, 5, 0});
  const std::vector<std::string> named = standardTleLines(e, SatelliteId{"A&B <C> \"D\" 'E'", 42});
  const std::vector<std::string> plain = standardTleLines(e, 2);
  ASSERT_EQ(named.size(), 3U);
  EXPECT_EQ(named[0], "A&B <C> \"D\" 'E'");
  // Check digit by hand: 1 + 0+0+0+4+2 + 2+1+9+9+9 + 2+1+2+5+7 + 1+7+0+1+3+8+8+9
  // + 1 + 1 (two minus signs) + 9+9+9 = 120, so 0.
  EXPECT_EQ(named[1], "1 00042U 21999A   21257.17013889  .00000000  00000-0  00000-0 0  9990");
  // Line 2 differs from the default stage-2 line only in the number: its
  // digits sum 0+0+0+4+2 = 6 against 9+9+9+9+1 = 37, so the check digit
  // moves by -31, that is +9 modulo 10.
  EXPECT_EQ(named[2].substr(0, 7), "2 00042");
  EXPECT_EQ(named[2].substr(7, 61), plain[2].substr(7, 61));
  EXPECT_EQ(named[2][68] - '0', (plain[2][68] - '0' + 9) % 10);
  const std::string xml = ommXml(e, SatelliteId{"A&B <C> \"D\" 'E'", 42});
  EXPECT_NE(xml.find("<OBJECT_NAME>A&amp;B &lt;C&gt; &quot;D&quot; &apos;E&apos;</OBJECT_NAME>"), std::string::npos);
  EXPECT_NE(xml.find("<NORAD_CAT_ID>42</NORAD_CAT_ID>"), std::string::npos);
  EXPECT_EQ(standardTleLines(e, SatelliteId{"X", 99999})[1].substr(0, 8), "1 99999U");
  EXPECT_EQ(standardTleLines(e, SatelliteId{"X", 7})[2].substr(0, 8), "2 00007 ");
}

TEST(SatelliteName, WhatANameLineAndXmlCanCarry) {
  std::string kana24;
  for (int i = 0; i < 24; ++i) kana24 += "あ";  // 24 characters, 72 bytes
  struct Case {
    std::string name;
    bool ok;
  };
  const Case cases[] = {
      {"Q7 SAT #1", true},
      {"TANAKA <&>", true},
      {kana24, true},
      {std::string(24, 'A'), true},
      {"0 ISS", true},
      {"", false},
      {std::string(25, 'A'), false},
      {kana24 + "あ", false},
      {"A\nB", false},
      {"A\rB", false},
      {"A\tB", false},
      {"A\x7F", false},
      {"A\xC2\x85", false},      // U+0085, a line break of its own
      {" A", false},
      {"A ", false},
      {"A\xE3\x80\x80", false},  // ideographic space at the end
      {"1 ABC", false},
      {"2 X", false},
      {"\xFF", false},
      {"\xC0\xAF", false},       // overlong "/"
      {"\xED\xA0\x80", false},   // a surrogate
      {"\xE3\x81", false},       // cut in the middle of a character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(satelliteNameProblem(c.name).empty(), c.ok) << c.name;
  }
}

TEST(SatelliteName, NumbersFrom1To99999) {
  struct Case {
    const char* text;
    bool ok;
    long value;
  };
  const Case cases[] = {{"1", true, 1},      {"99999", true, 99999}, {"00042", true, 42}, {"0", false, 0},
                        {"100000", false, 0}, {"-1", false, 0},       {"+1", false, 0},    {" 1", false, 0},
                        {"1e3", false, 0},    {"", false, 0},         {"12a", false, 0}};
  for (const Case& c : cases) {
    long n = -5;
    EXPECT_EQ(parseSatelliteNumber(c.text, n), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(n, c.value) << c.text;
    }
  }
}

TEST(SatelliteName, PresetNameFitsTheNameLine) {
  struct Case {
    std::string name, preset, expected;
  };
  const Case cases[] = {
      {"TANAKA", "GEO", "TANAKA GEO"},
      // "Q7 SAT #1 " is 10 characters; 14 of the preset's 17 are left, and
      // the cut would split the bracket: it goes whole.
      {"Q7 SAT #1", "種子島から低軌道(高度300km)", "Q7 SAT #1 種子島から低軌道"},
      {"Q7 SAT #1", "宇宙ステーション型(傾斜角51.6°)", "Q7 SAT #1 宇宙ステーション型"},
      {"Q7 SAT #1", "赤道を東へ(傾斜角0°)", "Q7 SAT #1 赤道を東へ(傾斜角0°)"},  // whole: 22
      {"Q7 SAT #1", "静止軌道(高度35786km)", "Q7 SAT #1 静止軌道"},
      // A number cut in two goes with its digits.
      {"Q7 SAT #1", "ORBIT NUMBER 123456", "Q7 SAT #1 ORBIT NUMBER"},
      {std::string(22, 'N'), "AB", std::string(22, 'N') + " A"},
      {std::string(23, 'N'), "AB", std::string(23, 'N')},  // no room for a character
      // Room for "AB "; the blank at the cut goes.
      {std::string(20, 'N'), "AB CD", std::string(20, 'N') + " AB"},
      {"N", "\tX\nY\xE3\x80\x80", "N X Y"},
      {"N", "  ", "N"},
      {"N", "\xFF", "N"},
  };
  for (const Case& c : cases) {
    const std::string got = nameWithPreset(c.name, c.preset);
    EXPECT_EQ(got, c.expected) << c.preset;
    EXPECT_EQ(satelliteNameProblem(got), "") << got;
  }
}

TEST(SatelliteName, TheTwoLineSetsNameLineIsAscii) {
  // Trackers keep the name line in a fixed field of 24 bytes; the OMM keeps
  // the whole name in UTF-8.
  struct Case {
    SatelliteId id;
    std::string line;
  };
  const Case cases[] = {
      {{"Q7 SAT #1", 99991}, "Q7 SAT #1"},
      {{"Q7 SAT #1 宇宙ステーション型(傾斜角5", 99991}, "Q7 SAT #1"},
      {{"TANAKA 種子島", 90001}, "TANAKA"},
      {{"さくら", 90002}, "Q7 SAT 90002"},
      {{"A&B <C> ÄÖ", 42}, "A&B <C>"},
      {{std::string(24, 'N'), 1}, std::string(24, 'N')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tleNameLine(c.id), c.line) << c.id.name;
    const StandardElements e;
    EXPECT_EQ(standardTleLines(e, c.id)[0], c.line);
  }
  const std::string full = "Q7 SAT #1 宇宙ステーション型(傾斜角5";
  EXPECT_NE(ommXml(StandardElements{}, SatelliteId{full, 1}).find("<OBJECT_NAME>" + full + "</OBJECT_NAME>"),
            std::string::npos);
}

TEST(SatelliteName, FromTheSettings) {
  const std::string dir = ::testing::TempDir() + "q7satname";
  std::filesystem::create_directories(dir + "/q7sat");
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = saved != nullptr ? saved : "";
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  ::unsetenv("Q7SAT_SATELLITE_NAME");
  ::unsetenv("Q7SAT_SATELLITE_NUMBER");
  struct Case {
    const char* file;
    SatelliteId stage1, stage2;
    bool problem;
  };
  const Case cases[] = {
      {"", {"Q7 SAT #1", 99991}, {"Q7 SAT #2", 99991}, false},
      {"satellite_name=SATO\nsatellite_number=1201\n", {"SATO", 1201}, {"SATO", 1201}, false},
      {"satellite_number=1202\n", {"Q7 SAT #1", 1202}, {"Q7 SAT #2", 1202}, false},
      {"satellite_name=1 X\nsatellite_number=0\n", {"Q7 SAT #1", 99991}, {"Q7 SAT #2", 99991}, true},
  };
  for (const Case& c : cases) {
    std::ofstream(dir + "/q7sat/q7sat.conf") << c.file;
    for (int stage : {1, 2}) {
      std::string problem;
      const SatelliteId id = satelliteIdFromSettings(stage, problem);
      const SatelliteId& want = stage == 1 ? c.stage1 : c.stage2;
      EXPECT_EQ(id.name, want.name) << c.file;
      EXPECT_EQ(id.number, want.number) << c.file;
      EXPECT_EQ(problem.empty(), !c.problem) << c.file << problem;
    }
  }
  ::setenv("Q7SAT_SATELLITE_NAME", "ENV", 1);
  std::string problem;
  EXPECT_EQ(satelliteIdFromSettings(1, problem).name, "ENV");
  ::unsetenv("Q7SAT_SATELLITE_NAME");
  if (saved != nullptr) {
    ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

TEST(Q7Orbit, NameAndNumberFromTheCommandLineAndTheSettings) {
  const std::string dir = ::testing::TempDir();
  const std::string tle = dir + "q7named.tle";
  const std::string omm = dir + "q7named.omm.xml";
  const std::string launch = " --alt 400 --speed 7.67 --elevation 0 --epoch 2021-09-14T04:05:00Z --tle " + tle +
                             " --omm " + omm;
  const std::string orbit = std::string("XDG_CONFIG_HOME=") + dir + "q7none " + Q7_ORBIT_PATH;
  {
    const auto [out, status] = shell(orbit + " --name 'SATO & KATO' --number 1203" + launch + " 2>&1");
    ASSERT_EQ(status, 0) << out;
    const std::string lines = fileText(tle);
    EXPECT_EQ(lines.substr(0, lines.find('\r')), "SATO & KATO");
    EXPECT_EQ(lines.substr(lines.find("\n1 "), 9), "\n1 01203U");
    EXPECT_NE(fileText(omm).find("<OBJECT_NAME>SATO &amp; KATO</OBJECT_NAME>"), std::string::npos);
    EXPECT_NE(fileText(omm).find("<NORAD_CAT_ID>1203</NORAD_CAT_ID>"), std::string::npos);
  }
  {
    const auto [out, status] = shell("Q7SAT_SATELLITE_NUMBER=1204 " + orbit + launch + " 2>&1");
    ASSERT_EQ(status, 0) << out;
    const std::string lines = fileText(tle);
    EXPECT_EQ(lines.substr(0, lines.find('\r')), "Q7 SAT #1");
    EXPECT_EQ(lines.substr(lines.find("\n1 "), 9), "\n1 01204U");
  }
  struct Case {
    std::string args;
    const char* message;
  };
  const Case cases[] = {
      {" --number 0", "--number: 衛星番号は 1～99999 の整数です。\n"},
      {" --number 100000", "--number: 衛星番号は 1～99999 の整数です。\n"},
      {" --name '1 X'", "--name: 衛星の名前を「1 」や「2 」で始めると軌道要素の行と区別できません。\n"},
      {" --name " + std::string(25, 'A'), "--name: 衛星の名前が長すぎます（24 文字まで）。\n"},
      {" --batch x.csv --name A", "--batch と --name は同時に指定できません。\n"},
  };
  for (const Case& c : cases) {
    const auto [out, status] = shell(orbit + c.args + " 2>&1");
    EXPECT_EQ(status, 2) << c.args;
    EXPECT_EQ(out, c.message) << c.args;
  }
  const auto [out, status] = shell("Q7SAT_SATELLITE_NUMBER=abc " + orbit + launch + " 2>&1");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(out, "設定 satellite_number: 衛星番号は 1～99999 の整数です。\n");
}

}  // namespace
}  // namespace q7
