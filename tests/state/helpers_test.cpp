/*
 * Tests the state helpers against results worked out another way. They cover the clamped inverse
 * sine and cosine, the turning of a position into latitude and longitude, and the launch azimuth.
 * They also cover Julian dates, the splitting of date and time text into numbered parts, and
 * reading a clock into the state.
 */
#include "state/helpers.h"

#include <gtest/gtest.h>

#include "support/Tolerances.h"

#include <ctime>

#include <cmath>

#include "support/FakeServices.h"

namespace q7 {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(AsinAcos, ClampArgumentsJustBeyondOne) {
  // Arguments a hair past ±1 must give the end angles rather than NaN.
  EXPECT_EQ(Acos(1.0000000001), 0);
  EXPECT_NEAR(Acos(-1.0000000001), kPi, test::kRoundingRad);
  EXPECT_NEAR(Asin(1.0000000001), kPi / 2, test::kRoundingRad);
  EXPECT_NEAR(Asin(-1.0000000001), -kPi / 2, test::kRoundingRad);
  // Exact equality: Acos(0) must land on the same double as π/2 from atan.
  EXPECT_EQ(Acos(0), 4 * std::atan(1.0) / 2);
}

TEST(AsinAcos, AgreeWithTheLibraryInside) {
  // Steps of 0.03 from −0.99 stay strictly inside (−1, 1), where no clamping applies.
  for (double x = -0.99; x < 1; x += 0.03) {
    EXPECT_NEAR(Asin(x), std::asin(x), test::kRoundingRad) << x;
    EXPECT_NEAR(Acos(x), std::acos(x), test::kRoundingRad) << x;
  }
}

TEST(XYZ2LATLON, GivesLatitudeAndLongitude) {
  struct Case {
    double x, y, z, lat, lon;
  };
  // The +y axis gives latitude 90, +z longitude 0 and +x longitude 90, and the −z axis reads 180,
  // not −180.
  const Case cases[] = {
      {0, 0, 0, 0, 0},      {0, 6378, 0, 90, 0},   {0, -6378, 0, -90, 0}, {-1, 0, -1, 0, -135},
      {1, 0, -1, 0, 135},   {0, 0, -6378, 0, 180}, {6378, 0, 0, 0, 90},   {-6378, 0, 0, 0, -90},
      {0, 1, 1, 45, 0},     {1, 0, 1, 0, 45},
  };
  for (const auto& c : cases) {
    // Starting at −1 makes a call that leaves an output unset fail every case but the ones
    // expecting −1.
    double lat = -1;
    double lon = -1;
    XYZ2LATLON(c.x, c.y, c.z, lat, lon);
    EXPECT_NEAR(lat, c.lat, test::kRoundingDeg) << c.x << "," << c.y << "," << c.z;
    EXPECT_NEAR(lon, c.lon, test::kRoundingDeg) << c.x << "," << c.y << "," << c.z;
  }
}

TEST(Azimuthset2, NorthboundAndSouthbound) {
  double az = 0;
  // acos(cos 45° / cos 30°) = acos(0.8165) ≈ 35.26°, the northbound azimuth checked below.
  const double expected = std::acos(std::cos(45 * kPi / 180) / std::cos(30 * kPi / 180)) * 180 / kPi;
  azimuthset2(30, 29, 45, az);
  EXPECT_NEAR(az, expected, test::kRoundingDeg);
  EXPECT_NEAR(az, 35.26, 0.005);
  azimuthset2(30, 31, 45, az);
  // Going from 30 to 31 is southbound, so the azimuth is mirrored to 360 − 35.26 = 324.74.
  EXPECT_NEAR(az, 360 - expected, test::kRoundingDeg);
  EXPECT_NEAR(az, 324.74, 0.005);
  azimuthset2(10, 10, 45, az);  // level counts as northbound
  EXPECT_LT(az, 180);
}

TEST(GD2JD, GivesJulianDates) {
  EXPECT_NEAR(GD2JD(2000, 1, 1, 12, 0, 0), 2451545.0, test::kRoundingDays);
  // A last argument of 1 gives a date 0.375 day (9 h) earlier than the same call with 0.
  EXPECT_NEAR(GD2JD(2000, 1, 1, 12, 0, 1), 2451544.625, test::kRoundingDays);
  EXPECT_NEAR(GD2JD(2021, 1, 1, 9, 0, 1), 2459215.5, test::kRoundingDays);
  // January 1 to September 14 is 256 days plus 4 h 05 min (0.1701389 day), so adding 1 gives
  // 257.17013889.
  EXPECT_NEAR(GD2JD(2021, 9, 14, 13, 5, 1) - GD2JD(2021, 1, 1, 9, 0, 1) + 1, 257.17013889, 5e-9);
  EXPECT_NEAR(GD2JD(2024, 3, 1, 0, 0, 0) - GD2JD(2024, 2, 28, 0, 0, 0), 2, test::kRoundingDays);  // leap day
}

TEST(DTSplit, TakesPartsInTextOrder) {
  std::array<std::int16_t, 4> p{};
  splitDateTimeText("2021/09/14", "/-", p);
  // Slot 0 is always left 0; the parts fill slots 1 to 3 in the order they appear.
  EXPECT_EQ(p, (std::array<std::int16_t, 4>{0, 2021, 9, 14}));
  splitDateTimeText("2021-9-14", "/-", p);
  EXPECT_EQ(p, (std::array<std::int16_t, 4>{0, 2021, 9, 14}));
  splitDateTimeText("13:05:42", ":", p);
  EXPECT_EQ(p, (std::array<std::int16_t, 4>{0, 13, 5, 42}));
  splitDateTimeText("2021", "/-", p);  // parts without a number give 0
  EXPECT_EQ(p, (std::array<std::int16_t, 4>{0, 2021, 0, 0}));
  splitDateTimeText("x/9/y", "/-", p);
  EXPECT_EQ(p, (std::array<std::int16_t, 4>{0, 0, 9, 0}));
}

TEST(DTSet, ReadsTheClockIntoParts) {
  SimState s;
  // The clock's offset of 9 × 3600 s must not shift the parts, which are the local fields as
  // given.
  const test::FixedClock clock({2021, 9, 14, 13, 5, 42, 9 * 3600});
  DT_set(s, clock);
  EXPECT_EQ(s.date_parts, (std::array<std::int16_t, 4>{0, 2021, 9, 14}));
  EXPECT_EQ(s.time_parts, (std::array<std::int16_t, 4>{0, 13, 5, 42}));
}

TEST(DTSet, SystemClockReadsTheLocalTime) {
  // The parts agree with the C library's local time, read just before or
  // just after (a second may turn in between).
  const auto parts = [](std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return std::array<int, 6>{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  };
  const std::time_t before = std::time(nullptr);
  SimState s;
  DT_set(s, SystemClock());
  const std::time_t after = std::time(nullptr);
  const std::array<int, 6> read = {s.date_parts[1], s.date_parts[2], s.date_parts[3],
                                   s.time_parts[1], s.time_parts[2], s.time_parts[3]};
  // Either reading passes, since a second may turn between the two reads.
  EXPECT_TRUE(read == parts(before) || read == parts(after));
}

}  // namespace
}  // namespace q7
