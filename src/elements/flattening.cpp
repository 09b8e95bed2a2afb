#include "elements/flattening.h"

#include <cmath>

#include "platform/NumberText.h"

namespace q7 {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kSecondsPerDay = 86400;
}  // namespace

SecularRates secularRates(double gm, double radius, double a, double e, double inclination) {
  SecularRates r;
  if (!(e < 1) || !(a > 0)) return r;
  const double p = a * (1 - e * e);
  const double n = std::sqrt(gm / (a * a * a));
  const double k = n * kJ2 * (radius / p) * (radius / p) * 180 / kPi;
  const double c = std::cos(inclination * kPi / 180);
  r.node = -1.5 * k * c;
  r.perigee = 0.75 * k * (5 * c * c - 1);
  r.motionGain = 0.75 * kJ2 * (radius / p) * (radius / p) * std::sqrt(1 - e * e) * (3 * c * c - 1);
  return r;
}

void startDrift(SimState& s) {
  SecularRates r;
  if (s.flattening) r = secularRates(s.gm, s.earth_radius, s.semi_major, s.eccentricity, s.inclination);
  s.node_rate = r.node;
  s.perigee_rate = r.perigee;
  s.motion_gain = r.motionGain;
  s.leg_start_time = s.sim_time;
  s.node_shift = 0;
  s.perigee_shift = 0;
}

void advanceDrift(SimState& s) {
  if (!legFeelsFlattening(s)) return;
  const double t = s.sim_time - s.leg_start_time;
  s.node_shift = s.node_rate * t;
  s.perigee_shift = s.perigee_rate * t;
}

std::array<double, 2> turnedWithEllipse(const SimState& s, double x, double y) {
  if (s.perigee_shift == 0) return {x, y};
  const double w = s.perigee_shift * kPi / 180;
  return {x * std::cos(w) - y * std::sin(w), x * std::sin(w) + y * std::cos(w)};
}

DriftTexts driftTexts(const SimState& s) {
  if (!legFeelsFlattening(s)) return {};
  return {"昇交点 " + formatNumber(s.node_rate * kSecondsPerDay, "##0.00") + " °/日",
          "近地点 " + formatNumber(s.perigee_rate * kSecondsPerDay, "##0.00") + " °/日"};
}

}  // namespace q7
