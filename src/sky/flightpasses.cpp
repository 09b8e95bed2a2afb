/*
 * Turns the program's own flight into a target for the pass search. flyAhead steps a copy of the
 * simulation state tick by tick and records each tick's place as an Earth-fixed point.
 * passTargetOf wraps the shared point list in a PassTarget: its radius and turning-rate bounds
 * come from the samples with a margin, and its position callback interpolates between ticks with a
 * four-point cubic.
 */
#include "sky/flightpasses.h"

#include <algorithm>
#include <cmath>

#include "trace/flight_run.h"

namespace q7 {

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

double norm(const std::array<double, 3>& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

}  // namespace

FlownPath flyAhead(const SimState& s, SkyTime moment, double days, const std::atomic<bool>* cancel) {
  FlownPath out;
  SimState f = s;
  // The copy's fire_point is emptied before the Flight is built from it, so the flight ahead runs
  // without it.
  f.fire_point.clear();
  Flight flight(f);
  // One point per tick: the tick's seconds times steps_per_tick, e.g. 1000 ms and 7 steps give a 7
  // s step.
  out.step = f.interval_ms / 1000 * f.steps_per_tick;
  out.from = moment;
  // A zero, negative or NaN step returns an empty path starting at moment; the negated test
  // catches NaN too.
  if (!(out.step > 0)) return out;
  // The first point is the next tick's.
  out.from = later(moment, out.step);
  const auto place = [&out](double lat, double lon, double r) {
    out.points.push_back({r * std::cos(lat * kDeg) * std::cos(lon * kDeg),
                          r * std::cos(lat * kDeg) * std::sin(lon * kDeg), r * std::sin(lat * kDeg)});
  };
  // Enough ticks to cover the span plus one: 1 day at a 7 s step gives ceil(12342.86) + 1 = 12344
  // ticks.
  const auto ticks = static_cast<size_t>(std::ceil(days * 86400 / out.step)) + 1;
  out.points.reserve(ticks + 1);
  for (size_t k = 0; k < ticks; ++k) {
    // Cancel is polled every 1024 ticks, so a stop costs at most that many ticks; the points
    // already placed are kept.
    if (cancel != nullptr && (k & 1023) == 0 && cancel->load()) break;
    const Flight::Step step = flight.tick();
    // A collision ends the path before that tick's point is placed, and marks it ended.
    if (step.outcome == Flight::Outcome::Collided) {
      out.ended = true;
      break;
    }
    place(step.lat, step.lon, f.sat_radius);
  }
  return out;
}

PassTarget passTargetOf(const std::shared_ptr<const FlownPath>& path) {
  PassTarget target;
  // With fewer than four points there is no cubic, so the target reports no position at any time.
  if (path->points.size() < 4) {
    target.position = [](SkyTime, std::array<double, 3>&) { return false; };
    return target;
  }
  // One pass over the samples finds the smallest and largest distance from the centre and the
  // largest angle swept per second between neighbours.
  double rMin = INFINITY, rMax = 0, rate = 0;
  for (size_t k = 0; k < path->points.size(); ++k) {
    const double r = norm(path->points[k]);
    rMin = std::min(rMin, r);
    rMax = std::max(rMax, r);
    if (k == 0) continue;
    const auto& a = path->points[k - 1];
    const auto& b = path->points[k];
    const double cosAngle = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (norm(a) * r);
    // Clamping the cosine keeps acos from NaN when rounding pushes it just past ±1.
    rate = std::max(rate, std::acos(std::clamp(cosAngle, -1.0, 1.0)) / path->step);
  }
  // The samples bound the path between them closely; a margin keeps it safe.
  target.rMin = rMin * 0.99;
  target.rMax = rMax * 1.01;
  target.rate = rate * 1.1;
  target.position = [path](SkyTime t, std::array<double, 3>& out) {
    // x is the time in steps since the first point: 10.5 s after from, at a 7 s step, gives 1.5.
    const double x = secondsBetween(path->from, t) / path->step;
    const double last = static_cast<double>(path->points.size() - 1);
    if (!(x >= 0) || x > last) return false;
    // The window starts one point before floor(x), so x lies between its middle points; near the
    // ends it is held inside the path. x = 1.5 gives k = 0 and u = 1.5; x = 0.2 also gives k = 0;
    // near the last point, k stays at last - 3.
    const auto k = static_cast<size_t>(std::clamp(std::floor(x) - 1, 0.0, last - 3));
    const double u = x - static_cast<double>(k);
    // Lagrange's cubic through the points k .. k+3 at u = 0, 1, 2, 3.
    const double w[4] = {-(u - 1) * (u - 2) * (u - 3) / 6, u * (u - 2) * (u - 3) / 2, -u * (u - 1) * (u - 3) / 2,
                         u * (u - 1) * (u - 2) / 6};
    for (int i = 0; i < 3; ++i) {
      out[static_cast<size_t>(i)] = 0;
      for (size_t j = 0; j < 4; ++j) out[static_cast<size_t>(i)] += w[j] * path->points[k + j][static_cast<size_t>(i)];
    }
    return true;
  };
  return target;
}

}  // namespace q7
