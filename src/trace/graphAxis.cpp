/*
 * Turns a value range or time range into a drawable axis: a span, grid lines at 1, 2 or 5 times a
 * power of ten, and their labels. valueAxis widens a nearly flat range, keeps a non-negative
 * series from going below zero and picks a label unit by magnitude. historyAxis and timeAxis both
 * reduce to it or to the shared ticks helper. The ticks helper relies on niceStep for its step
 * sizes and on formatNumber for its labels.
 */
#include "trace/graphAxis.h"

#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"

namespace q7 {

namespace {

/// Superscript form of an exponent ("⁶", "⁻³").
std::string superscript(int n) {
  // Indexed by digit character minus '0', so only the digits from std::to_string reach it.
  static const char* const kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string out = n < 0 ? "⁻" : "";
  const std::string digits = std::to_string(std::abs(n));
  for (char c : digits) out += kDigits[c - '0'];
  return out;
}

/// The round step (1, 2 or 5 times a power of ten) nearest above `raw`, or
/// the next one below (`down` steps down).
double niceStep(double raw, int down) {
  static constexpr double kMantissas[] = {1, 2, 5};
  // Splits raw into a mantissa f in [1, 10) and a power e; the 1e-9 margins keep a raw value that
  // is 2 or 5 up to rounding from jumping to the next step. Example: raw 3.4 gives f 3.4, so m 2
  // and step 5; down 1 gives 2, down 3 wraps to 0.5.
  int e = static_cast<int>(std::floor(std::log10(raw)));
  int m = 0;
  const double p = std::pow(10.0, e);
  const double f = raw / p;
  if (f > 5 * (1 + 1e-9)) {
    ++e;
  } else if (f > 2 * (1 + 1e-9)) {
    m = 2;
  } else if (f > 1 * (1 + 1e-9)) {
    m = 1;
  }
  for (int i = 0; i < down; ++i) {
    if (--m < 0) {
      m = 2;
      --e;
    }
  }
  return kMantissas[m] * std::pow(10.0, e);
}

/// Ticks for lo..hi in label units (divided by `scale`): widened to the
/// outer round values, or only those inside when `widen` is false.
AxisScale ticks(double lo, double hi, double scale, std::string unit, bool widen, int maxTicks = 11) {
  AxisScale a;
  a.unit = std::move(unit);
  const double l = lo / scale;
  const double h = hi / scale;
  double step = niceStep((h - l) / 5, 0);
  long first = 0, last = 0;
  for (int down = 0; down < 8; ++down) {
    step = niceStep((h - l) / 5, down);
    first = static_cast<long>(widen ? std::floor(l / step + 1e-9) : std::ceil(l / step - 1e-9));
    last = static_cast<long>(widen ? std::ceil(h / step - 1e-9) : std::floor(h / step + 1e-9));
    if (last - first >= (widen ? 3 : 2)) break;
  }
  // A short panel: coarser steps until the labels have room.
  while (last - first + 1 > std::max(maxTicks, 2)) {
    step = niceStep(step * 1.5, 0);
    first = static_cast<long>(widen ? std::floor(l / step + 1e-9) : std::ceil(l / step - 1e-9));
    last = static_cast<long>(widen ? std::ceil(h / step - 1e-9) : std::floor(h / step + 1e-9));
  }
  // Gives the labels as many decimals as the step needs: step 0.5 gives one decimal and pattern
  // "0.0", and any step of 1 or more gives none.
  const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
  const std::string pattern = decimals == 0 ? "0" : "0." + std::string(static_cast<size_t>(decimals), '0');
  for (long k = first; k <= last; ++k) {
    const double v = static_cast<double>(k) * step;
    a.ticks.push_back({v * scale, formatNumber(k == 0 ? 0.0 : v, pattern)});
  }
  a.step = step * scale;
  // Unwidened axes keep the exact requested span, so their outer grid lines may fall inside it.
  a.lo = widen ? static_cast<double>(first) * step * scale : lo;
  a.hi = widen ? static_cast<double>(last) * step * scale : hi;
  a.zeroLine = a.lo < 0 && a.hi > 0;
  return a;
}

}  // namespace

AxisScale valueAxis(double min, double max, const std::string& unit, double minSpan, int maxTicks) {
  // Unusable input draws the default 0..1 axis.
  if (!std::isfinite(min) || !std::isfinite(max) || min > max) return ticks(0, 1, 1, unit, true, maxTicks);
  const double magnitude = std::max(std::fabs(min), std::fabs(max));
  double need = std::max(minSpan, 0.01 * magnitude);
  if (need <= 0) need = 1;
  double lo = min, hi = max;
  // Example: 35785.5..35786.5 km needs 357.865, so it is drawn over about 35607..35965 around the
  // middle 35786.
  if (hi - lo < need) {
    const double mid = (lo + hi) / 2;
    lo = mid - need / 2;
    hi = mid + need / 2;
    // Shifts the whole span up rather than clipping it, so it keeps the needed width: 0..0 with no
    // minSpan needs 1 and becomes 0..1.
    if (min >= 0 && lo < 0) {
      hi -= lo;
      lo = 0;
    }
  }
  const double big = std::max(std::fabs(lo), std::fabs(hi));
  if (unit == "km") {
    if (big >= 1e8) return ticks(lo, hi, 1e6, "10⁶ km", true, maxTicks);
    if (big >= 1e5) return ticks(lo, hi, 1e4, "万 km", true, maxTicks);
    return ticks(lo, hi, 1, unit, true, maxTicks);
  }
  if (big >= 1e5 || big < 1e-3) {
    // Powers of three: a largest value of 250000 gives ×10³, and 0.0004 gives ×10⁻⁶.
    const int e = 3 * static_cast<int>(std::floor(std::log10(big) / 3));
    return ticks(lo, hi, std::pow(10.0, e), "×10" + superscript(e) + " " + unit, true, maxTicks);
  }
  return ticks(lo, hi, 1, unit, true, maxTicks);
}

AxisScale historyAxis(const FlightHistory& h, const std::vector<FlightHistory::Series>& series,
                      const std::string& unit, double minSpan, int maxTicks) {
  double lo = INFINITY, hi = -INFINITY;
  for (const auto s : series) {
    for (const auto& b : h.series[s].buckets()) {
      lo = std::min(lo, b.min);
      hi = std::max(hi, b.max);
    }
  }
  // No buckets in any series leaves lo above hi.
  if (lo > hi) return valueAxis(0, 1, unit, minSpan, maxTicks);
  return valueAxis(lo, hi, unit, minSpan, maxTicks);
}

AxisScale timeAxis(double t0, double t1) {
  if (!std::isfinite(t0) || !std::isfinite(t1) || t1 <= t0) t1 = t0 + 1;
  // The unit is chosen by the end time, not by the span, and the span is never widened past
  // t0..t1.
  if (t1 <= 2 * 3600) return ticks(t0, t1, 1, "s", false);
  if (t1 <= 2 * 86400) return ticks(t0, t1, 3600, "h", false);
  return ticks(t0, t1, 86400, "日", false);
}

}  // namespace q7
