/*
 * Checks the longitude reader, which turns the degree, minute and second boxes into one longitude
 * or refuses them with exactly one error dialog. It also checks the eastward step, which moves a
 * longitude and its whole degrees by five and wraps both together.
 */
#include "globe/vp_lon_chk.h"

#include <gtest/gtest.h>

#include "support/RecordingDialogs.h"

namespace q7 {
namespace {

TEST(VpLonChk, ReadsOrRefuses) {
  struct Case {
    std::array<std::string, 3> boxes;
    bool ok;
    double lon;
  };
  // "-0" with 30 minutes reads as 0.5, not -0.5. Seconds may carry fractions, but minutes or
  // seconds of 60, a blank box or degrees past ±180 are refused.
  const Case cases[] = {
      {{"137", "30", "0"}, true, 137.5},  {{"-0", "30", "0"}, true, 0.5},
      {{"-180", "0", "0"}, true, -180},   {{"180", "0", "0"}, true, 180},
      {{"10", "0", "59.9"}, true, 10 + 59.9 / 3600},
      {{"-180", "30", "0"}, false, 0},    {{"10", "60", "0"}, false, 0},
      {{"10", "0", "60"}, false, 0},      {{"", "0", "0"}, false, 0},
      {{"181", "0", "0"}, false, 0},
  };
  for (const auto& c : cases) {
    test::RecordingDialogs dialogs;
    // Every place starts at -999 and the flag at 7. A refusal that wrote a value, or a success
    // that left the flag alone, therefore shows.
    double lon = -999, deg = -999, min = -999, sec = -999;
    std::int16_t bad = 7;
    vp_lon_chk(c.boxes, lon, deg, min, sec, bad, dialogs);
    EXPECT_EQ(bad, c.ok ? 0 : 1) << c.boxes[0] << " " << c.boxes[1];
    if (c.ok) {
      EXPECT_DOUBLE_EQ(lon, c.lon);
      EXPECT_TRUE(dialogs.messages.empty());
    } else {
      EXPECT_EQ(lon, -999);  // the places keep their values
      EXPECT_EQ(deg, -999);
      ASSERT_EQ(dialogs.messages.size(), 1U);
      EXPECT_EQ(dialogs.messages[0].text, "経度が不正です。");
      EXPECT_EQ(dialogs.messages[0].title, "error");
      EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    }
  }
}

TEST(VpStepEast, WrapsOnTheWholeLongitude) {
  struct Case {
    double lon, deg, lonAfter, degAfter;
  };
  // The wrap follows the whole longitude: 175.5 steps to 180.5 and wraps to -179.5, so its degrees
  // 175 reach 180 and wrap to -180 with it, while 175 reaching exactly 180 stays.
  const Case cases[] = {{178, 178, -177, -177}, {175, 175, 180, 180}, {175.5, 175, -179.5, -180},
                        {137.5, 137, 142.5, 142}};
  for (const auto& c : cases) {
    double lon = c.lon;
    double deg = c.deg;
    vp_step_east(lon, deg);
    EXPECT_DOUBLE_EQ(lon, c.lonAfter);
    EXPECT_DOUBLE_EQ(deg, c.degAfter);
  }
}

}  // namespace
}  // namespace q7
