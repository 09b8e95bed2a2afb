/*
 * Tests the second-stage entry checks and the second-stage burn, then the orbit's element texts.
 * Each Stage2 case starts from startState with a satellite at 8000 km moving at 7.2 km/s.
 * para_chk2 and stage2TargetApogeeAnswer validate entries and report through a recording dialog.
 * furtherStage turns the launch speed, azimuth and elevation into elements from the satellite's
 * inertial position and the time since launch. The Tle cases fix an epoch with setEpoch before
 * tleLines formats the two-line set.
 */
#include "elements/stage2.h"

#include <gtest/gtest.h>

#include <cmath>

#include "elements/elements.h"
#include "elements/launch.h"
#include "elements/tle.h"
#include "input/para_chk2.h"
#include "platform/NumberText.h"
#include "state/start.h"
#include "support/FakeServices.h"
#include "support/RecordingDialogs.h"

namespace q7 {
namespace {

class Stage2 : public ::testing::Test {
 protected:
  // Every case starts from the start state, then sets the present radius to 8000 and the speed to
  // 7.2. The circle and bq modes below read these values.
  void SetUp() override {
    startState(s);
    s.sat_radius = 8000;
    s.sat_speed = 7.2;
  }
  // Clearing the recorded messages first means message() shows only the first message from this
  // one call.
  std::int16_t check(Stage2Entries e, bool circle = false, bool bq = false) {
    dialogs.messages.clear();
    return para_chk2(s, e, circle, bq, dialogs);
  }
  // Returns an empty string when nothing was reported, which matches the accepted cases' expected
  // "".
  std::string message() const { return dialogs.messages.empty() ? "" : dialogs.messages[0].text; }
  SimState s;
  test::RecordingDialogs dialogs;
};

TEST_F(Stage2, ParaChk2InItsOrder) {
  struct Case {
    Stage2Entries e;
    bool circle, bq;
    const char* message;  // "" accepted
  };
  const Case cases[] = {
      {{"0.000", "45", "0"}, false, false, "速度(第二段)が不正です。"},
      {{"x", "45", "0"}, false, false, "速度(第二段)が不正です。"},
      {{"1e999", "45", "0"}, false, false, "速度(第二段)が不正です。"},
      {{"8", "361", "0"}, false, false, "方位角(第二段)が不正です。"},
      {{"8", "45", "91"}, false, false, "仰角(第二段)が不正です。"},
      {{"8", "360", "90"}, false, false, ""},
      {{"0", "x", "x"}, false, false, "速度(第二段)が不正です。"},
      {{"junk", "45", "junk"}, true, false, ""},   // circle: speed and elevation not read
      {{"junk", "-1", "junk"}, true, false, "方位角(第二段)が不正です。"},
      {{"", "45", ""}, false, true, ""},
  };
  for (const auto& c : cases) {
    // 99 is a marker value: after a rejection it must still be there, so a failed check writes
    // nothing.
    s.launch_speed = 99;
    const std::int16_t r = check(c.e, c.circle, c.bq);
    // The return value is 0 when a case expects no message and 1 otherwise. The case {"0", "x",
    // "x"} expects the same text as a bad speed alone, so only the first bad entry, in speed,
    // azimuth, elevation order, is reported.
    EXPECT_EQ(r, *c.message == '\0' ? 0 : 1) << c.e.velocity << " " << c.e.azimuth << " " << c.e.elevation;
    EXPECT_EQ(message(), c.message);
    if (r == 1) {
      EXPECT_EQ(s.launch_speed, 99);  // kept on a rejection
    }
  }
  // In circle mode the speed becomes the circular speed √(gm/8000) and the elevation becomes 0. In
  // bq mode the speed is the present sat_speed of 7.2 set in SetUp.
  check({"junk", "45", "junk"}, true, false);
  EXPECT_NEAR(s.launch_speed, std::sqrt(s.gm / 8000), 1e-12);
  EXPECT_EQ(s.launch_elevation, 0);
  check({"", "45", ""}, false, true);
  EXPECT_EQ(s.launch_speed, 7.2);
}

TEST_F(Stage2, TargetApogeeMustLieAboveThePresentRadius) {
  EXPECT_FALSE(stage2TargetApogeeAnswer(s, "", dialogs));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(stage2TargetApogeeAnswer(s, "8000", dialogs));
  EXPECT_EQ(message(), "遠点距離が不正です。");
  dialogs.messages.clear();
  EXPECT_FALSE(stage2TargetApogeeAnswer(s, "1e999", dialogs));
  EXPECT_EQ(message(), "遠点距離が不正です。");
  EXPECT_TRUE(stage2TargetApogeeAnswer(s, "42164", dialogs));
  EXPECT_EQ(s.target_apogee, 42164);
}

TEST_F(Stage2, NodeOnTheTurnedEarth) {
  // A satellite over latitude 0, longitude 10 of the non-rotating frame half
  // a sidereal day after launch.
  s.sim_time = 43080;
  const double r = 7000;
  s.sat_radius = r;
  // Components 1 to 3 are used here. x = r·sin 10° and z = r·cos 10° with y = 0 put the satellite
  // over longitude 10° on the equator.
  s.sat_inertial_xyz = {0, r * std::sin(10 * s.pi / 180), 0, r * std::cos(10 * s.pi / 180)};
  s.launch_speed = 7.8;
  s.launch_azimuth = 0;
  s.launch_elevation = 0;
  furtherStage(s, dialogs, false);
  EXPECT_NEAR(s.earth_angle, 180, 1e-9);
  EXPECT_NEAR(s.stage_earth_angle, 180, 1e-9);
  EXPECT_NEAR(s.site_lon, 10, 1e-9);  // put back
  EXPECT_NEAR(s.site_lat, 0, 1e-9);
  EXPECT_NEAR(s.node_lon, -170 + 360, 1e-9);  // due east at the equator: node at −170
  // The altitude is measured from a 6378 km Earth radius, so it is 7000 − 6378 = 622 km.
  EXPECT_NEAR(s.site_alt, r - 6378, 1e-9);
}

TEST_F(Stage2, NodeFollowsTheEarthsTurnInItsDirection) {
  // The Earth turns east, so a point fixed in space drifts west over the
  // ground: after a quarter of a sidereal day (earth_angle 90°) a satellite
  // over inertial longitude 10° stands over 10° − 90° = −80°, and a due-east
  // burn at the equator puts the node there (280°). Turning the wrong way
  // would give 100°.
  struct Case {
    double time;   // s after launch
    double angle;  // earth_angle, deg
    double node;   // deg
  };
  // 21540, 64620 and 7180 s are 1/4, 3/4 and 1/12 of 86160 s. The nodes are 10 − 90, 10 − 270 and
  // 10 − 30, each folded into 0 to 360.
  const Case cases[] = {{21540, 90, 280}, {64620, 270, 100}, {7180, 30, 340}};
  for (const Case& c : cases) {
    s.sim_time = c.time;
    const double r = 7000;
    s.sat_radius = r;
    s.sat_inertial_xyz = {0, r * std::sin(10 * s.pi / 180), 0, r * std::cos(10 * s.pi / 180)};
    s.launch_speed = 7.8;
    s.launch_azimuth = 0;
    s.launch_elevation = 0;
    furtherStage(s, dialogs, false);
    EXPECT_NEAR(s.earth_angle, c.angle, 1e-9) << c.time;
    EXPECT_NEAR(s.node_lon, c.node, 1e-9) << c.time;
  }
}

TEST_F(Stage2, TargetApogeeSpeedIsNotAppliedToAnOpenOrbit) {
  // 12 km/s at 8000 km is above the escape speed √(2·gm/r) ≈ 9.98 km/s.
  s.sat_inertial_xyz = {0, 0, 0, 8000};
  s.launch_speed = 12;
  s.launch_azimuth = 0;
  s.launch_elevation = 0;
  s.target_apogee = 42164;
  // Passing true asks furtherStage to reach the target apogee. An open orbit leaves the entered
  // speed alone and yields no speed texts.
  const FurtherStage out = furtherStage(s, dialogs, true);
  EXPECT_FALSE(out.speedTexts);
  EXPECT_EQ(s.launch_speed, 12);
  EXPECT_GT(s.eccentricity, 1);
  EXPECT_EQ(message(), "衛星軌道が双曲線です。");
  // The same for the first stage's target-apogee box.
  SimState f;
  startState(f);
  f.site_lat = 35;
  f.site_lon = 137;
  f.site_alt = 300;
  f.launch_speed = 12;
  f.launch_azimuth = 30;
  f.launch_elevation = 0;
  f.target_apogee = 42164;
  // In the first stage the speed box keeps showing the entered 12 km/s, formatted to three
  // decimals.
  const FirstStage first = firstStage(f, dialogs, true);
  EXPECT_EQ(f.launch_speed, 12);
  EXPECT_EQ(first.txtIV, "12.000");
  EXPECT_GT(f.eccentricity, 1);
}

TEST_F(Stage2, CircularAndTargetSpeeds) {
  const double r = 9000;
  s.sat_radius = r;
  s.sat_inertial_xyz = {0, 0, 0, r};
  s.launch_azimuth = 60;
  s.launch_elevation = 0;
  // The circular speed at 9000 km gives eccentricity 0 and all four radii equal to 9000.
  s.launch_speed = std::sqrt(s.gm / r);
  furtherStage(s, dialogs, false);
  const ElementTexts t = elementTexts(s);
  EXPECT_EQ(t.txtE, "0.00000");
  EXPECT_EQ(t.txtA, "9000.0");
  EXPECT_EQ(t.txtB, "9000.0");
  EXPECT_EQ(t.txtL, "9000.0");
  EXPECT_EQ(t.txtQ, "9000.0");

  s.launch_speed = 7.0;
  s.target_apogee = 30000;
  // With a target apogee set, the launch speed is solved again so that the apogee radius comes out
  // at 30000 km. txtIV shows that solved speed.
  const FurtherStage f = furtherStage(s, dialogs, true);
  ASSERT_TRUE(f.speedTexts);
  EXPECT_EQ(f.txtRV, "(0.000)");
  EXPECT_EQ(f.txtIV, formatNumber(s.launch_speed, "#0.000"));
  EXPECT_NEAR(s.apogee_radius, 30000, 1e-6);
}

TEST_F(Stage2, CancelTakesBackTheSweptAngle) {
  s.plane_offset = 100;
  s.trigger_swept_angle = 40;
  s.fire_point = "A";
  s.stage_state = 1;
  // Cancelling subtracts the swept angle from the plane offset (100 − 40 = 60), moves stage_state
  // from 1 to 2 and clears the fire point.
  furtherStageCancelled(s);
  EXPECT_EQ(s.plane_offset, 60);
  EXPECT_EQ(s.stage_state, 2);
  EXPECT_EQ(s.fire_point, "");
}

class Tle : public ::testing::Test {
 protected:
  void SetUp() override {
    startState(s);
    // The default launch's elements.
    s.inclination = 44.20598;
    s.node_lon = 90.95468;
    s.eccentricity = 0.70801284;
    s.perigee_arg = 55.34978;
    // The period in seconds comes from a mean motion of 2.689191663 revolutions a day.
    s.period = 86400 / 2.689191663;
  }
  SimState s;
};

TEST_F(Tle, ColumnsOfTheDefaultLaunch) {
  // 13:05:42 at UTC+9 is 04:05:42 UT. The epoch reads 04:05 only: 245/1440 = 0.17013889 of day
  // 257.
  setEpoch(s, test::FixedClock({2021, 9, 14, 13, 5, 42, 9 * 3600}));
  const auto lines = tleLines(s, 1);
  ASSERT_EQ(lines.size(), 3U);
  // The catalogue number 9999N and the name's #N both follow the second argument.
  EXPECT_EQ(lines[0], "Q7 SAT #1");
  EXPECT_EQ(lines[1], "1 99991U 99999A   21257.17013889  .00000000 000000-0 000000-4 0 9999?");
  EXPECT_EQ(lines[2], "2 99991 044.2060 090.9547 7080128 055.3498 000.0000 02.6891916600000?");
  EXPECT_EQ(lines[1].size(), 69U);
  EXPECT_EQ(lines[2].size(), 69U);
  const auto second = tleLines(s, 2);
  EXPECT_EQ(second[0], "Q7 SAT #2");
  EXPECT_EQ(second[1].substr(0, 18), "1 99992U 99999A   ");
  EXPECT_EQ(second[2].substr(0, 8), "2 99992 ");
}

TEST_F(Tle, EpochIsUniversalTime) {
  // 08:59 in Japan on 1 January is 23:59 UT of 31 December: day 0.9993.
  setEpoch(s, test::FixedClock({2021, 1, 1, 8, 59, 0, 9 * 3600}));
  EXPECT_EQ(tleLines(s, 1)[1].substr(18, 14), "21000.99930556");
  // The same wall clock in London (UTC+0) is 08:59 UT.
  setEpoch(s, test::FixedClock({2021, 1, 1, 8, 59, 0, 0}));
  EXPECT_EQ(tleLines(s, 1)[1].substr(18, 14), "21001.37430556");
  // And in New York in September (UTC−4).
  setEpoch(s, test::FixedClock({2021, 9, 14, 13, 5, 0, -4 * 3600}));
  // 13:05 at UTC−4 is 17:05 UT: 1025/1440 = 0.71180556 of day 257.
  EXPECT_EQ(tleLines(s, 1)[1].substr(18, 14), "21257.71180556");
}

TEST_F(Tle, SystemClockInTokyoGivesTheJapaneseOffset) {
  // TZ is saved and put back, and tzset is called after each change so the C library reads it
  // again. This keeps the change from leaking into later tests.
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "Asia/Tokyo", 1);
  tzset();
  EXPECT_EQ(SystemClock().now().utcOffsetSeconds, 9 * 3600);
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(Tle, MeanMotionOfASiderealDay) {
  // A period of 86160 s gives 86400/86160 = 1.00278552 revolutions a day.
  s.period = 86160;
  setEpoch(s, test::FixedClock({2021, 9, 14, 13, 5, 0, 9 * 3600}));
  EXPECT_EQ(tleLines(s, 1)[2].substr(52, 11), "01.00278552");
}

}  // namespace
}  // namespace q7
