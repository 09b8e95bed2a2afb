#include "trace/frmGraph.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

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

/// A low orbit's samples from tick `from` up to `to` (7.18 s each): the
/// altitude and speed swing once a revolution of 774 ticks, the energies
/// with them, each revolution's values the same as the first's.
void fly(FlightHistory& h, int from, int to, int stage = 1, double altitude = 400) {
  for (int k = from; k < to; ++k) {
    FlightSample f;
    f.time = 7.18 * k;
    f.stage = stage;
    const double swing = std::sin(2 * M_PI * (k % 774) / 774);
    f.altitude = altitude + 20 * swing;
    f.radius = 6378 + f.altitude;
    f.speed = 7.67 - 0.02 * swing;
    f.kinetic = f.speed * f.speed / 2;
    f.potential = -398600 / f.radius;
    f.total = f.kinetic + f.potential;
    f.energyReference = -29.4;
    f.momentum = 52000 + swing;
    f.momentumReference = 52000;
    h.add(f);
  }
}

// A plane turning westward past the launch's meridian goes on below 0°,
// one turning eastward past 360° above it, also across a tick without them
// (NaN: not kept).
TEST(Graph, TheTurningNodeAndPerigeeRunOnWithoutLeaps) {
  FlightHistory h;
  const double nan = std::nan("");
  const struct {
    double node, perigee;
    double keptNode, keptPerigee;
  } ticks[] = {{1, 359, 1, 359}, {0.2, 359.9, 0.2, 359.9}, {359.5, 0.5, -0.5, 360.5},
               {358, 1, -2, 361},  {nan, nan, -2, 361},      {357, 2, -3, 362}};
  int k = 0;
  for (const auto& t : ticks) {
    FlightSample f;
    f.time = 7.18 * k++;
    f.stage = 1;
    f.node = t.node;
    f.perigee = t.perigee;
    h.add(f);
    const double node = h.series[FlightHistory::Node].buckets().back().last;
    const double perigee = h.series[FlightHistory::Perigee].buckets().back().last;
    EXPECT_DOUBLE_EQ(node, t.keptNode) << k;
    EXPECT_DOUBLE_EQ(perigee, t.keptPerigee) << k;
  }
}

// The graph keeps what stays (titles, legends, scales) as a picture: after
// each change it draws the same pixels as a graph drawn afresh.
TEST(Graph, WhatItKeepsNeverShowsAnOldPicture) {
  FlightHistory h;
  std::string warp = "×1";
  frmGraph kept(h, [&warp] { return warp; });
  kept.resize(760, 680);
  fly(h, 0, 40);
  (void)kept.grab();
  int tick = 40;
  const struct Change {
    const char* what;
    std::function<void()> make;
  } changes[] = {
      {"more ticks on the same scales", [&] { fly(h, tick, tick + 3); tick += 3; }},
      {"the time axis turns to hours", [&] { fly(h, tick, 1200); tick = 1200; }},
      {"a higher orbit widens a scale", [&] { fly(h, tick, tick + 50, 1, 900); tick += 50; }},
      {"a further stage", [&] { fly(h, tick, tick + 50, 2, 900); tick += 50; }},
      {"a faster time", [&] { warp = "×200"; }},
      {"a larger window", [&] { kept.resize(1000, 800); }},
      {"a smaller window", [&] { kept.resize(600, 500); }},
      {"a new launch", [&] { h.clear(); fly(h, 0, 20); tick = 20; }},
  };
  for (const Change& c : changes) {
    c.make();
    const QImage shown = kept.grab().toImage();
    frmGraph fresh(h, [&warp] { return warp; });
    fresh.resize(kept.size());
    EXPECT_EQ(shown, fresh.grab().toImage()) << c.what;
  }
}

// Once drawn, the graph asks for a paint when something new would show: a
// pixel column's worth of time (the axis ends where the flight is), a value
// that moves a scale, a burn, a new flight; not for less.
TEST(Graph, PaintsWhenSomethingNewWouldShow) {
  FlightHistory h;
  frmGraph g(h, [] { return std::string("×200"); });
  g.resize(760, 680);
  EXPECT_TRUE(g.newHistoryShows()) << "never drawn";
  int tick = 20000;  // 1.66 days, many revolutions, 385..425 km
  fly(h, 0, tick, 1, 405);
  (void)g.grab();
  EXPECT_FALSE(g.newHistoryShows());
  // 760 − 82 − 74 = 604 columns for 143 593 s: 237.7 s, 33.1 ticks a column.
  int stage = 1;
  const auto more = [&](int n, double altitude) {
    fly(h, tick, tick + n, stage, altitude);
    tick += n;
  };
  more(32, 405);
  EXPECT_FALSE(g.newHistoryShows()) << "less than a column";
  more(2, 405);
  EXPECT_TRUE(g.newHistoryShows()) << "a column's worth";
  (void)g.grab();
  more(1, 406);
  EXPECT_FALSE(g.newHistoryShows()) << "a kilometre higher: the panel's scale (350..450 km in 50s) stays";
  more(1, 1000);
  EXPECT_TRUE(g.newHistoryShows()) << "a new highest altitude widens the scale";
  (void)g.grab();
  stage = 2;
  more(1, 1000);
  EXPECT_TRUE(g.newHistoryShows()) << "a burn";
  (void)g.grab();
  h.clear();
  EXPECT_TRUE(g.newHistoryShows()) << "a new flight";
}

}  // namespace
}  // namespace q7
