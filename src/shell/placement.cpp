#include "shell/placement.h"

#include <algorithm>

namespace q7 {

namespace {
constexpr int kGap = 4;  // px between windows
}

ScreenRect besideTrace(ScreenRect trace, ScreenRect free, int w, int h, int slot) {
  ScreenRect r{0, trace.y + slot * (h + kGap), w, h};
  const bool fitsBelow = r.bottom() <= free.bottom();
  if (trace.right() + kGap + w <= free.right() && fitsBelow) {
    r.x = trace.right() + kGap;
  } else if (trace.x - kGap - w >= free.x && fitsBelow) {
    r.x = trace.x - kGap - w;
  } else {
    r.x = free.right() - (slot + 1) * w - slot * kGap;
    r.y = free.bottom() - h;
  }
  r.x = std::clamp(r.x, free.x, std::max(free.x, free.right() - w));
  r.y = std::clamp(r.y, free.y, std::max(free.y, free.bottom() - h));
  return r;
}

double scaleToFit(double wanted, ScreenRect free, int w, int h) {
  if (w <= 0 || h <= 0 || free.w <= 0 || free.h <= 0) return wanted;
  const double fit = std::min(static_cast<double>(free.w) / w, static_cast<double>(free.h) / h);
  return std::min(wanted, fit);
}

}  // namespace q7
