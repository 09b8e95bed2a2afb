#include "shell/placement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace q7 {

namespace {

constexpr int kGap = 4;   // px between windows
constexpr int kStep = 8;  // px between the places tried where no side is free
// What covering costs, per px²: a keep-clear control outweighs any amount
// of picture; the trace window and the small windows outweigh the
// first-stage window, which waits during a flight.
constexpr long long kTraceWeight = 3;
constexpr long long kOpenWeight = 3;
constexpr long long kFirstWeight = 1;

struct Cost {
  long long keepClear = 0;
  long long views = 0;
  long long other = 0;
  long long distance = 0;
  bool operator<(const Cost& o) const {
    if (keepClear != o.keepClear) return keepClear < o.keepClear;
    if (views != o.views) return views < o.views;
    if (other != o.other) return other < o.other;
    return distance < o.distance;
  }
};

bool coversNothing(const Desk& d, ScreenRect r) {
  if (overlapArea(r, d.trace) > 0 || overlapArea(r, d.first) > 0) return false;
  for (const ScreenRect& o : d.open) {
    if (overlapArea(r, o) > 0) return false;
  }
  for (const ScreenRect& k : d.keepClear) {
    if (overlapArea(r, k) > 0) return false;
  }
  return true;
}

/// The places beside the trace window, then beside the first-stage window.
std::vector<ScreenRect> besidePlaces(const Desk& d, int w, int h) {
  std::vector<ScreenRect> places;
  for (const ScreenRect& a : {d.trace, d.first}) {
    if (a.empty()) continue;
    std::vector<int> ys = {std::max(a.y, d.free.y)};
    std::vector<int> xs = {std::max(a.x, d.free.x)};
    for (const ScreenRect& o : d.open) {
      ys.push_back(o.bottom() + kGap);
      xs.push_back(o.right() + kGap);
    }
    std::sort(ys.begin() + 1, ys.end());
    std::sort(xs.begin() + 1, xs.end());
    for (int y : ys) places.push_back({a.right() + kGap, y, w, h});
    for (int y : ys) places.push_back({a.x - kGap - w, y, w, h});
    for (int x : xs) places.push_back({x, a.bottom() + kGap, w, h});
    for (int x : xs) places.push_back({x, a.y - kGap - h, w, h});
  }
  return places;
}

/// Where a side of a window may stand: along the free area in steps, and
/// flush with or just beyond every window and control.
std::vector<int> stops(int from, int to, int size, const Desk& d, bool horizontal) {
  std::vector<int> v;
  const int last = to - size;
  if (last < from) return {from};
  for (int p = from; p < last; p += kStep) v.push_back(p);
  v.push_back(last);
  const auto add = [&](ScreenRect r) {
    if (r.empty()) return;
    const int lo = horizontal ? r.x : r.y;
    const int hi = horizontal ? r.right() : r.bottom();
    for (int p : {hi + kGap, lo - kGap - size, lo, hi - size}) {
      if (p >= from && p <= last) v.push_back(p);
    }
  };
  add(d.trace);
  add(d.first);
  for (const ScreenRect& o : d.open) add(o);
  for (const ScreenRect& k : d.keepClear) add(k);
  for (const ScreenRect& v : d.views) add(v);
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

Cost costOf(const Desk& d, ScreenRect r, int wantX, int wantY) {
  Cost c;
  for (const ScreenRect& k : d.keepClear) c.keepClear += overlapArea(r, k);
  for (const ScreenRect& v : d.views) c.views += overlapArea(r, v);
  c.other = kTraceWeight * overlapArea(r, d.trace) + kFirstWeight * overlapArea(r, d.first);
  for (const ScreenRect& o : d.open) c.other += kOpenWeight * overlapArea(r, o);
  c.distance = std::llabs(static_cast<long long>(r.x) - wantX) + std::llabs(static_cast<long long>(r.y) - wantY);
  return c;
}

/// The least-covering place of a window of w × h in the free area.
ScreenRect leastCovering(const Desk& d, int w, int h, Cost& best) {
  // Ties go to the place nearest the trace window's right top corner (the
  // first-stage window's without a flight).
  const ScreenRect anchor = !d.trace.empty() ? d.trace : d.first;
  const int wantX = anchor.empty() ? d.free.right() - w : anchor.right() + kGap;
  const int wantY = anchor.empty() ? d.free.y : anchor.y;
  ScreenRect place{d.free.x, d.free.y, w, h};
  best = {std::numeric_limits<long long>::max(), 0, 0, 0};
  for (int y : stops(d.free.y, d.free.bottom(), h, d, false)) {
    for (int x : stops(d.free.x, d.free.right(), w, d, true)) {
      const ScreenRect r{x, y, w, h};
      const Cost c = costOf(d, r, wantX, wantY);
      if (c < best) {
        best = c;
        place = r;
      }
    }
  }
  return place;
}

}  // namespace

long long overlapArea(ScreenRect a, ScreenRect b) {
  if (a.empty() || b.empty()) return 0;
  const long long w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
  const long long h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

bool contains(ScreenRect outer, ScreenRect inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}

std::vector<ScreenRect> traceControls(ScreenRect client, int scrolled) {
  // Design places in the window: the value block, the two values left of
  // it, the options, the check boxes, then sat view, 3D zoom, start, stop,
  // close and quit.
  static constexpr ScreenRect kDesign[] = {
      {328, 560, 289, 95}, {40, 640, 266, 12}, {24, 652, 280, 12}, {24, 664, 130, 32},
      {160, 664, 72, 25},  {240, 664, 72, 25}, {320, 664, 64, 25}, {392, 664, 64, 25},
      {464, 664, 64, 25},  {536, 664, 64, 25},
  };
  std::vector<ScreenRect> v;
  for (const ScreenRect& r : kDesign) v.push_back({client.x + r.x, client.y + r.y - scrolled, r.w, r.h});
  return v;
}

std::vector<ScreenRect> traceViews(ScreenRect client, int scrolled) {
  // The map (its readouts inside it), the 3D view and the 2D view.
  static constexpr ScreenRect kDesign[] = {{8, 8, 605, 301}, {8, 320, 301, 301}, {320, 320, 293, 221}};
  std::vector<ScreenRect> v;
  for (const ScreenRect& r : kDesign) v.push_back({client.x + r.x, client.y + r.y - scrolled, r.w, r.h});
  return v;
}

ScreenRect placeTrace(ScreenRect first, ScreenRect free, int w, int h) {
  ScreenRect r{free.right() - w, free.y, w, h};
  if (!first.empty() && first.right() + kGap + w <= free.right()) r.x = first.right() + kGap;
  r.x = std::max(r.x, free.x);
  return r;
}

ScreenRect placeWindow(const Desk& desk, int w, int h, int minW, int minH) {
  for (const ScreenRect& r : besidePlaces(desk, w, h)) {
    if (contains(desk.free, r) && coversNothing(desk, r)) return r;
  }
  // No least size given: the window keeps its size.
  minW = minW <= 0 ? w : std::min(minW, w);
  minH = minH <= 0 ? h : std::min(minH, h);
  Cost cost;
  ScreenRect place = leastCovering(desk, w, h, cost);
  // Tries the window smaller, step by step, keeping a smaller size only for
  // what it leaves clear (controls, views, windows), never for a place
  // nearer the wanted one.
  const auto shrink = [&](bool keepHeight) {
    int lastW = w;
    int lastH = h;
    for (double s = 0.95; s > 0 && (cost.keepClear > 0 || cost.views > 0); s -= 0.05) {
      // Each side stops at its least: a window that may only narrow further
      // (a list down to its first columns) goes on narrowing alone.
      const int sw = std::max(static_cast<int>(std::lround(w * s)), minW);
      const int sh = keepHeight ? h : std::max(static_cast<int>(std::lround(h * s)), minH);
      if (sw == lastW && sh == lastH) break;
      lastW = sw;
      lastH = sh;
      Cost smaller;
      const ScreenRect r = leastCovering(desk, sw, sh, smaller);
      Cost bare = smaller;
      bare.distance = cost.distance;
      if (bare < cost || smaller.keepClear < cost.keepClear) {
        cost = smaller;
        place = r;
      }
    }
  };
  // A window that may narrow further than it may lower (a list down to its
  // first columns) first narrows at its full height, where the screen is
  // that high: a column beside the trace window keeps all its rows.
  if (static_cast<long long>(minW) * h < static_cast<long long>(minH) * w && h <= desk.free.h) shrink(true);
  shrink(false);
  return place;
}

double scaleToFit(double wanted, ScreenRect free, int w, int h) {
  if (w <= 0 || h <= 0 || free.w <= 0 || free.h <= 0) return wanted;
  const double fit = std::min(static_cast<double>(free.w) / w, static_cast<double>(free.h) / h);
  return std::min(wanted, fit);
}

}  // namespace q7
