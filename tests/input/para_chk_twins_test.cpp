// The first-stage entries at the other end of each range: every bound that
// is checked at its top is checked at its bottom too, and a value just
// inside a bound is taken with its sign.
#include <gtest/gtest.h>

#include "input/para_chk.h"
#include "state/start.h"
#include "support/RecordingDialogs.h"

namespace q7 {
namespace {

// The cases mirror the bound tests of the other file at the opposite end of each range, and add
// entries just inside a bound to show that the sign of the degrees applies to minutes and seconds
// too.
TEST(ParaChkTwins, EachRangeHoldsAtBothEnds) {
  struct Case {
    const char* name;
    void (*edit)(ParameterEntries&);
    const char* message;  // nullptr: taken
    // A pointer to the SimState member that should hold the taken value. Rejected cases leave it
    // null, because only accepted cases dereference it.
    double SimState::*field;
    double value;  // what the entry is taken as (when taken)
  };
  // Worked value: -89 59 59.9 is taken as -(89 + 0.98333… + 0.01664…), just short of -90, whereas
  // -90 0 1 goes past it and is rejected.
  const Case cases[] = {
      {"latitude -90 0 0", [](ParameterEntries& e) { e.latitude = {"-90", "0", "0"}; }, nullptr, &SimState::site_lat, -90},
      {"latitude -90 0 1", [](ParameterEntries& e) { e.latitude = {"-90", "0", "1"}; }, "緯度(位置)が不正です。", nullptr, 0},
      {"latitude -91", [](ParameterEntries& e) { e.latitude = {"-91", "0", "0"}; }, "緯度(位置)が不正です。", nullptr, 0},
      {"latitude -89 59 59.9",
       [](ParameterEntries& e) { e.latitude = {"-89", "59", "59.9"}; }, nullptr, &SimState::site_lat,
       -(89 + 59 / 60.0 + 59.9 / 3600)},
      {"longitude 180 0 1", [](ParameterEntries& e) { e.longitude = {"180", "0", "1"}; }, "経度(位置)が不正です。", nullptr, 0},
      {"longitude 181", [](ParameterEntries& e) { e.longitude = {"181", "0", "0"}; }, "経度(位置)が不正です。", nullptr, 0},
      {"longitude -181", [](ParameterEntries& e) { e.longitude = {"-181", "0", "0"}; }, "経度(位置)が不正です。", nullptr, 0},
      {"longitude -179 59 59.9",
       [](ParameterEntries& e) { e.longitude = {"-179", "59", "59.9"}; }, nullptr, &SimState::site_lon,
       -(179 + 59 / 60.0 + 59.9 / 3600)},
      {"minutes -1", [](ParameterEntries& e) { e.longitude = {"10", "-1", "0"}; }, "経度(位置)が不正です。", nullptr, 0},
      {"seconds 60", [](ParameterEntries& e) { e.longitude = {"10", "0", "60"}; }, "経度(位置)が不正です。", nullptr, 0},
      {"seconds 59.9", [](ParameterEntries& e) { e.latitude = {"10", "0", "59.9"}; }, nullptr, &SimState::site_lat,
       10 + 59.9 / 3600},
      {"minus zero degrees", [](ParameterEntries& e) { e.latitude = {"-0", "30", "0"}; }, nullptr, &SimState::site_lat, 0.5},
      {"speed negative", [](ParameterEntries& e) { e.velocity = "-7.8"; }, "速度(第一段)が不正です。", nullptr, 0},
      {"azimuth -0.1", [](ParameterEntries& e) { e.azimuth = "-0.1"; }, "方位角(第一段)が不正です。", nullptr, 0},
      {"elevation 0", [](ParameterEntries& e) { e.elevation = "0"; }, nullptr, &SimState::launch_elevation, 0},
      {"elevation 90.1", [](ParameterEntries& e) { e.elevation = "90.1"; }, "仰角(第一段)が不正です。", nullptr, 0},
      {"view latitude -90 0 1", [](ParameterEntries& e) { e.vlatitude = {"-90", "0", "1"}; }, "緯度(視点)が不正です。", nullptr, 0},
      {"view latitude 90 0 1", [](ParameterEntries& e) { e.vlatitude = {"90", "0", "1"}; }, "緯度(視点)が不正です。", nullptr, 0},
      {"view latitude -90", [](ParameterEntries& e) { e.vlatitude = {"-90", "0", "0"}; }, nullptr, &SimState::view_lat, -90},
      {"view longitude -181", [](ParameterEntries& e) { e.vlongitude = {"-181", "0", "0"}; }, "経度(視点)が不正です。", nullptr, 0},
      {"view longitude -180", [](ParameterEntries& e) { e.vlongitude = {"-180", "0", "0"}; }, nullptr, &SimState::view_lon, -180},
  };
  for (const Case& c : cases) {
    SimState s;
    startState(s);
    test::RecordingDialogs dialogs;
    // The same defaults as initTexts gives a started state, so each edit changes only the boxes it
    // names.
    ParameterEntries e = initTexts(s).parameter;
    c.edit(e);
    const std::int16_t result = para_chk(s, e, dialogs);
    if (c.message == nullptr) {
      EXPECT_EQ(result, 0) << c.name;
      EXPECT_TRUE(dialogs.messages.empty()) << c.name;
      // The 1e-12 tolerance absorbs floating-point differences between para_chk's sum and the
      // expression written in the table.
      EXPECT_NEAR(s.*c.field, c.value, 1e-12) << c.name;
    } else {
      EXPECT_EQ(result, 1) << c.name;
      ASSERT_EQ(dialogs.messages.size(), 1U) << c.name;
      EXPECT_EQ(dialogs.messages[0].text, c.message) << c.name;
    }
  }
}

}  // namespace
}  // namespace q7
