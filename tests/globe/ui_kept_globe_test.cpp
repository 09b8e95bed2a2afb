// The pictures the flight keeps between timer events (a turning globe, the
// canvas put back under the coverage circle) are the pixels drawn afresh.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>

#include "globe/globe.h"
#include "globe/qt/GlobeSurfaces.h"
#include "platform/qt/PictureBox.h"
#include "state/SurfaceSizes.h"
#include "state/start.h"
#include "support/RecordingDialogs.h"

namespace q7 {
namespace {

const std::string kModel = std::string(Q7_DATA_DIR) + "/planets2.csv";
const QColor kSky{0xC0, 0xC0, 0xFF};

/// A surface's picture and a globe drawer of its own.
struct Surface {
  Surface(SimState& s, Dialogs& dialogs, const bool& shrink)
      : globe(s, dialogs, kModel, [this](int) { return GlobeTarget{box.get(), nullptr, nullptr}; },
              [&shrink] { return shrink; }) {}
  std::unique_ptr<PictureBox> box =
      std::make_unique<PictureBox>("pic", QSize(kPicSatView.width, kPicSatView.height), kSky, nullptr);
  GlobeSurfaces globe;
};

/// What a tick draws over the globe: the coverage circle's points and the
/// satellite's projection, somewhere else each time.
void drawOver(PictureBox& box, int tick) {
  QVector<QPointF> ring;
  for (int i = 0; i < 360; i += 3) {
    const double a = i * 3.14159265358979 / 180;
    ring.push_back({98.5 + tick + 40 * std::cos(a), 98.5 - tick + 40 * std::sin(a)});
  }
  box.points(ring, Qt::white);
  box.setFillColor(Qt::black);
  box.circle(90 + 2 * tick, 100, 2, Qt::black);
}

// After each change the flight makes (a tick's turn, less than a step; many
// ticks' turn; the satellite's climb; the perspective box; a reopened window;
// a tilted view; no change at all) the kept globe, with what the ticks drew
// over it, is the globe drawn afresh with the same over it.
TEST(KeptGlobe, IsTheGlobeDrawnAfresh) {
  for (const int surface : {kSurfaceZoom, kSurfaceSatView}) {
    SimState s;
    startState(s);
    s.sat_radius = 6778;
    bool shrink = true;
    test::RecordingDialogs dialogs;
    Surface kept(s, dialogs, shrink);
    double lat = 35;
    double lon = 137;
    int tick = 0;
    const struct Change {
      const char* what;
      std::function<void()> make;
    } changes[] = {
        {"first drawing", [] {}},
        {"a tick's turn, less than a step", [&] { lon -= 0.03; }},
        {"another", [&] { lon -= 0.03; }},
        {"many ticks' turn", [&] { lon -= 1.7; }},
        {"the satellite climbs", [&] { s.sat_radius = 7100; }},
        {"the perspective box off", [&] { shrink = false; }},
        {"no change at all", [] {}},
        {"the window reopened", [&] {
           kept.box = std::make_unique<PictureBox>("pic", QSize(kPicSatView.width, kPicSatView.height), kSky,
                                                   nullptr);
         }},
        {"the view tilts", [&] { lat -= 20; }},
        {"a far satellite, a globe under a pixel", [&] {
           shrink = true;
           s.sat_radius = 4e6;
         }},
    };
    for (const Change& c : changes) {
      c.make();
      drawOver(*kept.box, tick);  // the last tick's marks, put back by the next drawing
      ++tick;
      kept.globe.drawTurningGlobe(surface, lat, lon);
      drawOver(*kept.box, tick);
      Surface fresh(s, dialogs, shrink);
      fresh.globe.drawTurningGlobe(surface, lat, lon);
      drawOver(*fresh.box, tick);
      EXPECT_EQ(kept.box->canvas(), fresh.box->canvas()) << "surface " << surface << ": " << c.what;
    }
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

// A turn less than a step keeps the very picture; one past it draws anew.
TEST(KeptGlobe, ChangesOnlyWhenTheTurnShows) {
  SimState s;
  startState(s);
  const bool shrink = true;
  test::RecordingDialogs dialogs;
  Surface kept(s, dialogs, shrink);
  kept.globe.drawTurningGlobe(kSurfaceZoom, 35, 137);
  const QImage first = kept.box->canvas();
  kept.globe.drawTurningGlobe(kSurfaceZoom, 35, 137.01);
  EXPECT_EQ(kept.box->canvas().cacheKey(), first.cacheKey()) << "kept, not drawn again";
  kept.globe.drawTurningGlobe(kSurfaceZoom, 35, 139);
  EXPECT_NE(kept.box->canvas(), first);
}

// Clearing puts back the back colour or picture, and restoring a kept canvas
// puts it back, whatever was drawn since: a box cleared after many drawings
// is a box cleared once.
TEST(PictureBoxPutBack, IsTheCanvasPutBackWhole) {
  QImage back(60, 40, QImage::Format_RGB32);
  for (int y = 0; y < back.height(); ++y) {
    for (int x = 0; x < back.width(); ++x) back.setPixel(x, y, qRgb(x * 4, y * 6, 100));
  }
  const struct Drawing {
    const char* what;
    std::function<void(PictureBox&)> draw;
  } drawings[] = {
      {"points", [](PictureBox& b) { b.points({{3, 4}, {10.6, 20.2}, {59.4, 39.4}, {-5, 3}, {70, 70}}, Qt::red); }},
      {"a point", [](PictureBox& b) { b.pset(30, 30, Qt::green); }},
      {"a wide point", [](PictureBox& b) {
         b.setPenWidth(3);
         b.pset(20, 10, Qt::green);
         b.setPenWidth(1);
       }},
      {"a circle at the edge", [](PictureBox& b) { b.circle(58, 1, 2, Qt::black); }},
      {"a line", [](PictureBox& b) { b.line(0, 0, 59, 39, Qt::blue); }},
      {"lines", [](PictureBox& b) { b.lines({QLineF(0, 39, 59, 0)}, Qt::blue); }},
      {"many points", [](PictureBox& b) {
         QVector<QPointF> many;
         for (int i = 0; i < 5000; ++i) many.push_back(QPointF(i % 60, i / 60 % 40));
         b.points(many, Qt::yellow);
       }},
  };
  for (const bool withBack : {false, true}) {
    PictureBox box("pic", back.size(), kSky, nullptr);
    PictureBox clean("clean", back.size(), kSky, nullptr);
    if (withBack) {
      box.setBackPicture(back);
      clean.setBackPicture(back);
    }
    const QImage cleared = clean.canvas();
    QImage kept = cleared;
    kept.setPixel(5, 5, qRgb(1, 2, 3));
    for (const Drawing& d : drawings) {
      d.draw(box);
      box.clear();
      EXPECT_EQ(box.canvas(), cleared) << d.what << (withBack ? ", back picture" : ", back colour");
      d.draw(box);
      box.restore(kept);
      d.draw(box);
      box.restore(kept);
      EXPECT_EQ(box.canvas(), kept) << d.what << ", restored" << (withBack ? ", back picture" : ", back colour");
      EXPECT_EQ(kept.pixel(5, 5), qRgb(1, 2, 3)) << "the kept canvas itself untouched";
    }
  }
}

}  // namespace
}  // namespace q7
