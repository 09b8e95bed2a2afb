#pragma once

namespace q7 {

/// A rectangle of the screen in pixels: left, top, width, height.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int right() const { return x + w; }
  int bottom() const { return y + h; }
};

/// The outer size of the largest window, the trace window (625 × 706 inside
/// a frame and title bar), in logical pixels at scale 1.
inline constexpr ScreenRect kLargestWindowOuter{0, 0, 625 + 8, 706 + 40};
/// Largest value of the setting ui_scale.
inline constexpr double kLargestUiScale = 4.0;

/// Where a small window of outer size (w, h) first opens beside the trace
/// window (its outer frame `trace`) within the screen's free area `free`:
/// the slot-th of the small windows (from 0), top-aligned with the trace
/// window and stacked downwards, on its right when there is room, else on
/// its left; where neither side has room, in the free area's bottom-right
/// corner (over the lower views, never over the map at the top), the slots
/// side by side leftwards. Always inside the free area.
ScreenRect besideTrace(ScreenRect trace, ScreenRect free, int w, int h, int slot);

/// The scale (at most `wanted`) at which a window of outer size (w, h) in
/// logical pixels fits the free area, also in logical pixels at scale 1.
double scaleToFit(double wanted, ScreenRect free, int w, int h);

}  // namespace q7
