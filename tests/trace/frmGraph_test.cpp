#include "trace/frmGraph.h"

#include <QImage>
#include <gtest/gtest.h>

namespace q7 {
namespace {

/// Rows of `box` (from its top) holding a pixel of the altitude's red.
std::vector<int> redRows(const QImage& picture, const QRect& box) {
  std::vector<int> rows;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb c = picture.pixel(x, y);
      if (qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100) {
        rows.push_back(y - box.top());
        break;
      }
    }
  }
  return rows;
}

// Thousands of ticks draw as one vertex per pixel column; a single tick's
// peak among them, and the level line around it, still show where they lie:
// 100 km of 0..1000 km is 90 % down the panel, the peak at its top.
TEST(Graph, APeakOfOneTickShowsAmongThousandsOfBuckets) {
  FlightHistory h;
  auto& altitude = h.series[FlightHistory::Altitude];
  for (int i = 0; i < 6000; ++i) altitude.add(7.18 * i, i == 3001 ? 1000 : 100);
  ASSERT_GT(altitude.span(), 1u) << "neighbouring ticks share buckets";
  frmGraph g(h, [] { return std::string("×200"); });
  const QImage picture = g.grab().toImage();
  const QRect box = g.panelPlaces().front().box;
  const std::vector<int> rows = redRows(picture, box);
  ASSERT_FALSE(rows.empty());
  EXPECT_LE(rows.front(), 3) << "the peak reaches the top of the panel";
  const int level = static_cast<int>(0.9 * box.height());
  EXPECT_NEAR(rows.back(), level, 3) << "the level line lies at 100 km";
}

}  // namespace
}  // namespace q7
