#pragma once
#include <vector>

namespace q7 {

/// A rectangle of the screen in pixels: left, top, width, height.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
};

/// Area (px²) that two rectangles share.
long long overlapArea(ScreenRect a, ScreenRect b);
/// Whether `inner` lies wholly inside `outer`.
bool contains(ScreenRect outer, ScreenRect inner);

/// The outer size of the largest window, the trace window (625 × 706 inside
/// a frame and title bar), in logical pixels at scale 1.
inline constexpr ScreenRect kLargestWindowOuter{0, 0, 625 + 8, 706 + 40};
/// Largest value of the setting ui_scale.
inline constexpr double kLargestUiScale = 4.0;

/// What a window that opens finds on the screen, all outer frames in px.
struct Desk {
  /// The screen less its panels and taskbars.
  ScreenRect free;
  /// The first-stage window; empty while it is not showing.
  ScreenRect first;
  /// The trace window; empty while no flight is open.
  ScreenRect trace;
  /// Controls a window must never cover: the trace window's buttons,
  /// options, check boxes and values, the first-stage OK.
  std::vector<ScreenRect> keepClear;
  /// The program's other windows already showing.
  std::vector<ScreenRect> open;
  /// What a window had better leave in sight, though it may cover it where
  /// no other place is left: the trace window's map with its readouts, its
  /// 3D and 2D views; the first-stage window's menu bar.
  std::vector<ScreenRect> views;
};

/// The trace window's controls on the screen (values, fire-point options,
/// check boxes, and each of its six buttons last), its client area at
/// `client` and scrolled down by `scrolled` px.
std::vector<ScreenRect> traceControls(ScreenRect client, int scrolled);
/// The trace window's map, 3D and 2D views on the screen, placed as
/// traceControls places the controls.
std::vector<ScreenRect> traceViews(ScreenRect client, int scrolled);
/// Inner height of the trace window's design area (px).
inline constexpr int kTraceDesignHeight = 706;

/// Where the trace window (outer size w × h) opens: right of the first-stage
/// window when there is room, else against the free area's right edge; at
/// the top of the free area.
ScreenRect placeTrace(ScreenRect first, ScreenRect free, int w, int h);

/// Where a window of outer size w × h opens, wholly inside the free area:
/// beside the trace window (right, left, below, above; stacked under the
/// windows already there), then beside the first-stage window, each only
/// where it covers no other window; else the place that covers least (the
/// trace window and the other small windows count more than the
/// first-stage window, and the views more than either). It never covers a
/// keep-clear control while any place avoids them: a window that may
/// shrink (to minW × minH at the least; 0: it keeps its size) shrinks,
/// keeping its proportions until one side reaches its least and then the
/// other alone, until it finds one, and shrinks on, as far as it may, to
/// leave the views in sight. A window that may narrow further than it may
/// lower (minW / w < minH / h: a list down to its first columns) first
/// narrows alone at its full height.
ScreenRect placeWindow(const Desk& desk, int w, int h, int minW = 0, int minH = 0);

/// The scale (at most `wanted`) at which a window of outer size (w, h) in
/// logical pixels fits the free area, also in logical pixels at scale 1.
double scaleToFit(double wanted, ScreenRect free, int w, int h);

}  // namespace q7
