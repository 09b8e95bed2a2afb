#include "shell/placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace q7 {
namespace {

bool overlaps(ScreenRect a, ScreenRect b) { return overlapArea(a, b) > 0; }

std::string show(ScreenRect r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + " × " +
         std::to_string(r.h) + ")";
}

// Frames as a window manager with a title bar draws them: 4 px each side,
// 36 px on top.
constexpr int kSide = 4;
constexpr int kTitle = 36;
constexpr int kFrameW = 2 * kSide;
constexpr int kFrameH = kTitle + kSide;
// The first-stage window at its given place (53, 35): 290 × 425 below a
// menu bar and a notice line of 44 px together.
constexpr int kFirstTop = 44;
constexpr ScreenRect kFirst{53, 35, 290 + kFrameW, 425 + kFirstTop + kFrameH};

ScreenRect clientOf(ScreenRect frame) { return {frame.x + kSide, frame.y + kTitle, frame.w - kFrameW, frame.h - kFrameH}; }

/// The first-stage OK, at (208, 352) in the design area below the bars.
ScreenRect firstOK() {
  const ScreenRect c = clientOf(kFirst);
  return {c.x + 208, c.y + kFirstTop + 352, 65, 25};
}

struct Window {
  const char* name;
  int w, h;    // client size
  double min;  // smallest scale it may shrink to (1: fixed)
  bool acrossFlights;  // opens before a flight and stays through it
};

// Every window the program opens besides the first-stage and trace windows.
const Window kViewPoint{"view point", 217, 465, 1, false};
const Window kAzimuth{"azimuth", 217, 221, 1, false};
const Window kElevation{"elevation", 217, 221, 1, false};
const Window kLesson{"lesson", 460, 560, 0.85, true};
const Window kSatView{"satellite view", 217, 289, 1, false};
const Window kZoom{"3D zoom", 217, 289, 1, false};
const Window kGraph{"graph", 640, 600, 0.5, true};
const Window kSecondStage{"second stage", 241, 345, 1, false};

TEST(PlaceWindow, NoWindowEverCoversAControlOfTheTraceWindowNorTheFirstStageOK) {
  // Screens less a 30 px taskbar at the bottom.
  // The last, 1920 × 1080 with ui_scale 1.5, capped at 1050 / 746 ≈ 1.4075 so
  // that the trace window fits: 1364 × 746 logical pixels.
  const ScreenRect screens[] = {{0, 0, 1024, 738}, {0, 0, 1280, 690}, {0, 0, 1366, 738}, {0, 0, 1920, 1050},
                                {0, 0, 1364, 746}};
  for (const ScreenRect free : screens) {
    const std::string at = std::to_string(free.w) + " × " + std::to_string(free.h + 30) + ": ";
    // The trace window: its design size, or as high as the screen allows
    // (its controls then scroll, kept at the bottom).
    const int traceH = std::min(kTraceDesignHeight + kFrameH, free.h);
    const ScreenRect trace = placeTrace(kFirst, free, 625 + kFrameW, traceH);
    EXPECT_TRUE(contains(free, trace)) << at << show(trace);
    EXPECT_FALSE(overlaps(trace, firstOK())) << at;
    EXPECT_GE(trace.x, kFirst.right()) << at << "beside the first-stage window where there is room";
    const std::vector<ScreenRect> controls =
        traceControls(clientOf(trace), kTraceDesignHeight - (traceH - kFrameH));
    for (const ScreenRect& c : controls) EXPECT_TRUE(contains(clientOf(trace), c)) << at << show(c);

    std::vector<ScreenRect> open;
    const auto place = [&](const Window& win, bool flying) {
      Desk desk;
      desk.free = free;
      desk.first = kFirst;
      desk.keepClear = {firstOK()};
      // A window that lives through flights keeps clear of where the trace
      // window opens, even before it does.
      if (flying || win.acrossFlights) {
        desk.trace = trace;
        desk.keepClear.insert(desk.keepClear.end(), controls.begin(), controls.end());
      }
      desk.open = open;
      const int w = win.w + kFrameW;
      const int h = win.h + kFrameH;
      const ScreenRect r = placeWindow(desk, w, h, static_cast<int>(w * win.min), static_cast<int>(h * win.min));
      const std::string what = at + win.name + " at " + show(r);
      EXPECT_TRUE(contains(free, r)) << what << " is wholly on screen";
      EXPECT_FALSE(overlaps(r, firstOK())) << what << " covers the first-stage OK";
      if (flying || win.acrossFlights) {
        for (size_t i = 0; i < controls.size(); ++i) {
          EXPECT_FALSE(overlaps(r, controls[i])) << what << " covers trace control " << i << " " << show(controls[i]);
        }
      }
      EXPECT_GE(r.w, static_cast<int>(w * win.min)) << what;
      EXPECT_LE(r.w, w) << what;
      return r;
    };
    // Before a flight, one after the other as a lesson goes.
    const ScreenRect vpoint = place(kViewPoint, false);
    EXPECT_FALSE(overlaps(vpoint, kFirst)) << at << "the view point opens beside the first-stage window";
    open.push_back(place(kAzimuth, false));
    const ScreenRect el = place(kElevation, false);
    EXPECT_FALSE(overlaps(el, open.back())) << at << "azimuth and elevation side by side";
    open.clear();
    open.push_back(place(kLesson, false));
    // In a flight, with the lesson still open.
    open.push_back(place(kSatView, true));
    open.push_back(place(kZoom, true));
    open.push_back(place(kGraph, true));
    open.push_back(place(kSecondStage, true));
  }
}

// The satellites list (900 × 460, as low as 0.6 of it, as narrow as its
// two rows of buttons, about 330 px) opens during a flight beside what it
// explains: never over the trace window's map or views, nor its controls.
TEST(PlaceWindow, TheSatellitesListLeavesTheMapAndTheViewsInSight) {
  // The last, 1920 × 1080 with ui_scale 1.5, capped at 1050 / 746 ≈ 1.4075 so
  // that the trace window fits: 1364 × 746 logical pixels.
  const ScreenRect screens[] = {{0, 0, 1024, 738}, {0, 0, 1280, 690}, {0, 0, 1366, 738}, {0, 0, 1920, 1050},
                                {0, 0, 1364, 746}};
  for (const ScreenRect free : screens) {
    const std::string at = std::to_string(free.w) + " × " + std::to_string(free.h + 30) + ": ";
    const int traceH = std::min(kTraceDesignHeight + kFrameH, free.h);
    Desk desk;
    desk.free = free;
    desk.first = kFirst;
    desk.trace = placeTrace(kFirst, free, 625 + kFrameW, traceH);
    const int scrolled = kTraceDesignHeight - (traceH - kFrameH);
    desk.keepClear = traceControls(clientOf(desk.trace), scrolled);
    desk.keepClear.push_back(firstOK());
    desk.views = traceViews(clientOf(desk.trace), scrolled);
    const int w = 900 + kFrameW;
    const int h = 460 + kFrameH;
    const ScreenRect r = placeWindow(desk, w, h, 330 + kFrameW, static_cast<int>(h * 0.6));
    const std::string what = at + "satellites at " + show(r);
    EXPECT_TRUE(contains(free, r)) << what;
    for (const ScreenRect& k : desk.keepClear) EXPECT_FALSE(overlaps(r, k)) << what << " covers " << show(k);
    const char* const names[] = {"map", "3D view", "2D view"};
    for (size_t i = 0; i < desk.views.size(); ++i) {
      EXPECT_FALSE(overlaps(r, desk.views[i])) << what << " covers the " << names[i] << " " << show(desk.views[i]);
    }
    EXPECT_GE(r.h, static_cast<int>(h * 0.6)) << what;
  }
}

TEST(PlaceWindow, ANarrowableWindowNarrowsAtItsFullHeightFirst) {
  // 800 × 400, which may narrow to 300 (0.375) but lower only to 300
  // (0.75), with a 300 px column free on the left of a view: it narrows
  // alone to 300 (800 × 0.35 = 280, held at 300) and keeps its 400 px,
  // which the column has room for.
  Desk desk{{0, 0, 1000, 700}, {}, {}, {}, {}, {{304, 0, 696, 700}}};
  const ScreenRect r = placeWindow(desk, 800, 400, 300, 300);
  EXPECT_EQ(r.w, 300) << show(r);
  EXPECT_EQ(r.h, 400) << show(r);
  EXPECT_FALSE(overlaps(r, desk.views[0])) << show(r);
  // Where the column is shorter than the window, it lowers too, to its least.
  desk = {{0, 0, 1000, 350}, {}, {}, {}, {}, {{304, 0, 696, 350}}};
  const ScreenRect low = placeWindow(desk, 800, 400, 300, 300);
  EXPECT_EQ(low.w, 300) << show(low);
  EXPECT_EQ(low.h, 300) << show(low);
  EXPECT_FALSE(overlaps(low, desk.views[0])) << show(low);
}

TEST(PlaceWindow, BesideTheTraceWindowThenBesideTheFirstThenLeastCovering) {
  // Small windows of 225 × 329 (217 × 289 inside a frame of 8 × 40).
  const ScreenRect free{0, 0, 1366, 738};
  Desk desk{free, {}, {370, 0, 633, 738}, {}, {}, {}};
  // Room on the right: top-aligned, the second under the first.
  const ScreenRect a = placeWindow(desk, 225, 329);
  EXPECT_EQ(a.x, 370 + 633 + 4);
  EXPECT_EQ(a.y, 0);
  desk.open = {a};
  const ScreenRect b = placeWindow(desk, 225, 329);
  EXPECT_EQ(b.x, a.x);
  EXPECT_EQ(b.y, 329 + 4);
  // Room on the left only.
  desk = {free, {}, {700, 0, 633, 738}, {}, {}, {}};
  EXPECT_EQ(placeWindow(desk, 225, 329).x, 700 - 4 - 225);
  // No flight: beside the first-stage window, top-aligned with it.
  desk = {free, {53, 35, 298, 509}, {}, {}, {}, {}};
  const ScreenRect c = placeWindow(desk, 225, 329);
  EXPECT_EQ(c.x, 53 + 298 + 4);
  EXPECT_EQ(c.y, 35);
  // No free side anywhere: the window covers the first-stage window, which
  // counts least, rather than the trace window, and never the kept-clear OK.
  desk = {{0, 0, 1024, 738}, {53, 35, 298, 509}, {355, 0, 633, 738}, {{265, 467, 65, 25}}, {}, {}};
  const ScreenRect d = placeWindow(desk, 225, 329);
  EXPECT_FALSE(overlaps(d, desk.trace)) << show(d);
  EXPECT_FALSE(overlaps(d, desk.keepClear[0])) << show(d);
  EXPECT_TRUE(contains(desk.free, d)) << show(d);
}

TEST(PlaceWindow, AWindowThatMayShrinkShrinksRatherThanCoverAControl) {
  // A 648 × 640 window on a 1024 × 738 area whose middle band is kept clear
  // from y = 600 down: at its full height it would cover the band
  // anywhere; shrunk to 600 px (scale 0.95 gives 608, 0.90 gives 576) it fits above it.
  Desk desk{{0, 0, 1024, 738}, {}, {}, {{0, 600, 1024, 20}}, {}, {}};
  const ScreenRect r = placeWindow(desk, 648, 640, 324, 320);
  EXPECT_EQ(r.h, 576);
  EXPECT_EQ(r.w, 583);  // 648 × 0.90, rounded
  EXPECT_LE(r.bottom(), 600);
  // A fixed window does not shrink: it takes the least-covering place.
  const ScreenRect f = placeWindow(desk, 648, 640);
  EXPECT_EQ(f.h, 640);
  EXPECT_TRUE(contains(desk.free, f));
}

TEST(PlaceTrace, RightOfTheFirstStageWindowElseAgainstTheRightEdge) {
  const ScreenRect first{53, 35, 298, 509};
  EXPECT_EQ(placeTrace(first, {0, 0, 1366, 738}, 633, 738).x, 53 + 298 + 4);
  EXPECT_EQ(placeTrace(first, {0, 0, 900, 738}, 633, 738).x, 900 - 633);
  EXPECT_EQ(placeTrace(first, {0, 24, 1366, 714}, 633, 714).y, 24);  // a panel at the top
}

TEST(ScaleToFit, NeverLargerThanTheFreeAreaAllows) {
  const ScreenRect full{0, 0, 1920, 1050};
  EXPECT_DOUBLE_EQ(scaleToFit(1.5, full, 633, 746), 1050.0 / 746);
  EXPECT_DOUBLE_EQ(scaleToFit(1.2, full, 633, 746), 1.2);
  EXPECT_DOUBLE_EQ(scaleToFit(2, {0, 0, 0, 0}, 633, 746), 2);  // no screen known
}

}  // namespace
}  // namespace q7
