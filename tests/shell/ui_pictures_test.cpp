/*
 * Checks that both world map pictures agree with mapPosition. Each listed place is projected with
 * a freshly started state, and the pixel nearest to it must differ from a sampled sea colour
 * exactly when the place is land.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "state/SimState.h"
#include "state/start.h"
#include "trace/orbit.h"

namespace q7 {
namespace {

struct Place {
  const char* name;
  double lat, lon;
  bool land;
};

// Known places land where the program plots them: land on land, sea on sea.
TEST(WorldMaps, AgreeWithTheMapPositionFormula) {
  SimState s;
  startState(s);
  const Place places[] = {
      {"Tokyo", 35.9, 139.2, true},         {"Cape Town inland", -33.5, 19.5, true},
      {"Paris", 48.86, 2.35, true},         {"Brasilia", -15.8, -47.9, true},
      {"Pacific", 0, -150, false},          {"Atlantic", 30, -40, false},
      {"Indian Ocean", -20, 80, false},
  };
  for (const char* file : {":/pictures/map_political.png", ":/pictures/map_grey.png"}) {
    const QImage map(file);
    ASSERT_EQ(map.size(), QSize(605, 301)) << file;
    // The sea colour is sampled once per picture, so any pixel of another colour, borders
    // included, counts as land.
    const QRgb sea = map.pixel(302, 200);  // mid South Atlantic
    for (const auto& p : places) {
      const MapPoint at = mapPosition(s, p.lat, p.lon);
      // Adding 0.5 before the cast rounds rather than truncates, so x 302.6 reads pixel 303, not
      // 302.
      const QRgb px = map.pixel(static_cast<int>(at.x + 0.5), static_cast<int>(at.y + 0.5));
      EXPECT_EQ(px != sea, p.land) << file << " " << p.name;
    }
  }
}

}  // namespace
}  // namespace q7
