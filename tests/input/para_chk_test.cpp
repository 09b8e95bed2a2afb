/*
 * Drives para_chk with the entry texts a freshly started state shows, editing one or two boxes per
 * case, and checks its 0/1 result together with the single error dialog it raises through
 * RecordingDialogs. Other tests check four things: accepted entries land in SimState as signed
 * decimal degrees; a rejection leaves the fields checked after it untouched; site_point_set places
 * the launch site on a 6378 km sphere; and targetApogeeAnswer handles the text of its input box in
 * a set way. Every case builds its own state with startState, so nothing carries over from one
 * case to the next.
 */
#include "input/para_chk.h"

#include <gtest/gtest.h>

#include "support/Tolerances.h"

#include <cmath>

#include "state/start.h"
#include "support/RecordingDialogs.h"

namespace q7 {
namespace {

// Builds the box texts for a started state by passing its values through initTexts, so every case
// edits the entries a user would see before any typing.
ParameterEntries defaults() {
  SimState s;
  startState(s);
  return initTexts(s).parameter;
}

// One table row: the name is streamed into failure output, and edit changes the default entries
// before para_chk runs.
struct Case {
  const char* name;
  void (*edit)(ParameterEntries&);
  const char* message;  // nullptr: accepted
};

// The cases cover each bound at the value it still takes and the value just past it. For example,
// 90 0 0 is accepted but 90 0 1 is one arc second too far, and minutes are taken up to 59.9 but
// not at 60.
const Case kCases[] = {
    {"defaults", [](ParameterEntries&) {}, nullptr},
    {"empty degrees", [](ParameterEntries& e) { e.latitude[0] = ""; }, "緯度(位置)が不正です。"},
    {"empty minutes", [](ParameterEntries& e) { e.latitude[1] = ""; }, "緯度(位置)が不正です。"},
    {"empty seconds", [](ParameterEntries& e) { e.longitude[2] = ""; }, "経度(位置)が不正です。"},
    {"latitude 90 0 0", [](ParameterEntries& e) { e.latitude = {"90", "0", "0"}; }, nullptr},
    {"latitude 90 0 1", [](ParameterEntries& e) { e.latitude = {"90", "0", "1"}; }, "緯度(位置)が不正です。"},
    {"latitude 91", [](ParameterEntries& e) { e.latitude = {"91", "0", "0"}; }, "緯度(位置)が不正です。"},
    {"minutes 60", [](ParameterEntries& e) { e.latitude = {"10", "60", "0"}; }, "緯度(位置)が不正です。"},
    {"minutes 59.9", [](ParameterEntries& e) { e.latitude = {"10", "59.9", "0"}; }, nullptr},
    {"negative seconds", [](ParameterEntries& e) { e.latitude = {"10", "0", "-1"}; }, "緯度(位置)が不正です。"},
    {"longitude -180", [](ParameterEntries& e) { e.longitude = {"-180", "0", "0"}; }, nullptr},
    {"longitude 180", [](ParameterEntries& e) { e.longitude = {"180", "0", "0"}; }, nullptr},
    {"longitude -180 0 1", [](ParameterEntries& e) { e.longitude = {"-180", "0", "1"}; }, "経度(位置)が不正です。"},
    {"altitude 0", [](ParameterEntries& e) { e.altitude = "0"; }, nullptr},
    {"altitude 50000", [](ParameterEntries& e) { e.altitude = "50000"; }, nullptr},
    {"altitude 50000.1", [](ParameterEntries& e) { e.altitude = "50000.1"; }, "高度(位置)が不正です。"},
    {"altitude negative", [](ParameterEntries& e) { e.altitude = "-1"; }, "高度(位置)が不正です。"},
    {"altitude text", [](ParameterEntries& e) { e.altitude = "300km"; }, "高度(位置)が不正です。"},
    {"speed 0", [](ParameterEntries& e) { e.velocity = "0"; }, "速度(第一段)が不正です。"},
    {"speed tiny", [](ParameterEntries& e) { e.velocity = "0.001"; }, nullptr},
    {"speed overflowing", [](ParameterEntries& e) { e.velocity = "1e999"; }, "速度(第一段)が不正です。"},
    {"speed in kana mode", [](ParameterEntries& e) { e.velocity = "１０。３"; }, nullptr},
    {"azimuth 0", [](ParameterEntries& e) { e.azimuth = "0"; }, nullptr},
    {"azimuth 360", [](ParameterEntries& e) { e.azimuth = "360"; }, nullptr},
    {"azimuth 360.1", [](ParameterEntries& e) { e.azimuth = "360.1"; }, "方位角(第一段)が不正です。"},
    {"elevation 90", [](ParameterEntries& e) { e.elevation = "90"; }, nullptr},
    {"elevation negative", [](ParameterEntries& e) { e.elevation = "-0.1"; }, "仰角(第一段)が不正です。"},
    {"view latitude", [](ParameterEntries& e) { e.vlatitude[0] = "x"; }, "緯度(視点)が不正です。"},
    {"view longitude", [](ParameterEntries& e) { e.vlongitude = {"181", "0", "0"}; }, "経度(視点)が不正です。"},
    // Only the first failure in the fixed order is told.
    {"latitude before speed", [](ParameterEntries& e) { e.latitude[0] = "100"; e.velocity = "0"; },
     "緯度(位置)が不正です。"},
    {"altitude before view", [](ParameterEntries& e) { e.altitude = ""; e.vlongitude[0] = ""; },
     "高度(位置)が不正です。"},
};

// Each case gets a fresh state and dialog recorder, so a message count of exactly one shows that
// para_chk stops at its first failure.
TEST(ParaChk, AcceptsAndRejectsInTheFixedOrder) {
  for (const auto& c : kCases) {
    SimState s;
    startState(s);
    test::RecordingDialogs dialogs;
    ParameterEntries e = defaults();
    c.edit(e);
    const std::int16_t result = para_chk(s, e, dialogs);
    // Accepted means result 0 and no dialog at all.
    if (c.message == nullptr) {
      EXPECT_EQ(result, 0) << c.name;
      EXPECT_TRUE(dialogs.messages.empty()) << c.name;
    } else {
      // Rejected means result 1 and exactly one dialog, with the error icon and the title "error".
      // ASSERT stops this case before messages[0] is read from an empty list.
      EXPECT_EQ(result, 1) << c.name;
      ASSERT_EQ(dialogs.messages.size(), 1U) << c.name;
      EXPECT_EQ(dialogs.messages[0].text, c.message) << c.name;
      EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error) << c.name;
      EXPECT_EQ(dialogs.messages[0].title, "error") << c.name;
    }
  }
}

// Checks that accepted entries are stored as decimal degrees, with the sign taken from the degrees
// box.
TEST(ParaChk, StoresTheEntries) {
  SimState s;
  startState(s);
  test::RecordingDialogs dialogs;
  ParameterEntries e = defaults();
  // -35 30 0 gives -(35 + 30/60) = -35.5: the minutes are added to the size of the degrees, then
  // the sign is applied.
  e.latitude = {"-35", "30", "0"};
  // "-0" parses as zero, which does not count as negative, so 0 30 0 stores +0.5.
  e.longitude = {"-0", "30", "0"};
  e.altitude = "300";
  e.velocity = "7.8";
  e.azimuth = "90";
  e.elevation = "5";
  // 10 15 36 gives 10 + 15/60 + 36/3600 = 10 + 0.25 + 0.01 = 10.26.
  e.vlatitude = {"10", "15", "36"};
  e.vlongitude = {"-120", "0", "0"};
  ASSERT_EQ(para_chk(s, e, dialogs), 0);
  EXPECT_DOUBLE_EQ(s.site_lat, -35.5);
  EXPECT_DOUBLE_EQ(s.site_lon, 0.5);  // minus zero degrees is not negative
  EXPECT_EQ(s.site_alt, 300);
  EXPECT_EQ(s.launch_speed, 7.8);
  EXPECT_EQ(s.launch_azimuth, 90);
  EXPECT_EQ(s.launch_elevation, 5);
  EXPECT_DOUBLE_EQ(s.view_lat, 10.26);
  EXPECT_EQ(s.view_lon, -120);
  // The expected four-slot array holds the degree value in its first two slots, followed by the
  // zero minutes and seconds.
  EXPECT_EQ(s.lon_dms, (std::array<double, 4>{-120, -120, 0, 0}));
}

// Shows that entries are written into the state one by one as each passes, in the checking order.
TEST(ParaChk, LeavesLaterFieldsAloneWhenRejecting) {
  SimState s;
  startState(s);
  test::RecordingDialogs dialogs;
  ParameterEntries e = defaults();
  // The speed passes and is stored before the azimuth check fails on 400.
  e.velocity = "8";
  e.azimuth = "400";
  // A marker value: if the elevation were checked or stored after the failed azimuth, it would no
  // longer be 12.
  s.launch_elevation = 12;
  EXPECT_EQ(para_chk(s, e, dialogs), 1);
  EXPECT_EQ(s.launch_speed, 8);
  EXPECT_EQ(s.launch_elevation, 12);
}

// site_point column 2 holds the launch site on a sphere of radius 6378 km, with z toward latitude
// 0 longitude 0, x toward longitude 90 and y toward the north pole. Column 0 holds the same point
// minus the reference point (0, 0, 6378).
TEST(SitePoint, IsTheLaunchSiteMinusTheReferencePoint) {
  struct Case {
    double lat, lon, x, y, z;  // launch site on the surface, km
  };
  // Worked case -30, 45: y = 6378·sin(-30°) = -3189, while x and z split 6378·cos(30°) by the sine
  // and cosine of 45°.
  const Case cases[] = {
      {0, 0, 0, 0, 6378}, {0, 90, 6378, 0, 0}, {90, 0, 0, 6378, 0}, {0, -90, -6378, 0, 0},
      {0, 180, 0, 0, -6378}, {-30, 45, 6378 * std::cos(M_PI / 6) * std::sin(M_PI / 4), -3189,
                              6378 * std::cos(M_PI / 6) * std::cos(M_PI / 4)},
  };
  for (const auto& c : cases) {
    SimState s;
    startState(s);
    s.site_lat = c.lat;
    s.site_lon = c.lon;
    site_point_set(s);
    // The tolerance is test::kRoundingKm rather than exact equality, because the expected values
    // are products of trigonometric functions.
    EXPECT_NEAR(s.site_point[1][2], c.x, test::kRoundingKm) << c.lat << "," << c.lon;
    EXPECT_NEAR(s.site_point[2][2], c.y, test::kRoundingKm) << c.lat << "," << c.lon;
    EXPECT_NEAR(s.site_point[3][2], c.z, test::kRoundingKm) << c.lat << "," << c.lon;
    EXPECT_NEAR(s.site_point[1][0], c.x, test::kRoundingKm);
    EXPECT_NEAR(s.site_point[2][0], c.y, test::kRoundingKm);
    // Only z differs between the two columns, shifted down by the reference point's 6378.
    EXPECT_NEAR(s.site_point[3][0], c.z - 6378, test::kRoundingKm);
  }
}

// targetApogeeAnswer returns whether the box ends up checked. An empty answer unchecks it quietly,
// a positive number is stored, and zero, negative, non-numeric or overflowing text raises one
// error message.
TEST(TargetApogee, AnswersOfTheInputBox) {
  struct Case {
    const char* answer;
    bool checked;
    bool message;
  };
  // " 7000.5 " checks that blanks around the number are accepted.
  const Case cases[] = {
      {"", false, false}, {"42164", true, false}, {" 7000.5 ", true, false},
      {"0", false, true}, {"-100", false, true},  {"abc", false, true},
      {"1e999", false, true},
  };
  for (const auto& c : cases) {
    SimState s;
    test::RecordingDialogs dialogs;
    EXPECT_EQ(targetApogeeAnswer(s, c.answer, dialogs), c.checked) << c.answer;
    if (c.message) {
      ASSERT_EQ(dialogs.messages.size(), 1U) << c.answer;
      EXPECT_EQ(dialogs.messages[0].text, "遠点距離が不正です。");
      EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
      EXPECT_EQ(dialogs.messages[0].title, "error");
    } else {
      EXPECT_TRUE(dialogs.messages.empty()) << c.answer;
    }
    // Only checked answers are compared; std::stod skips leading blanks, so it reads " 7000.5 " as
    // well.
    if (c.checked) {
      EXPECT_EQ(s.target_apogee, std::stod(c.answer));
    }
  }
}

}  // namespace
}  // namespace q7
