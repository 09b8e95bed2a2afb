/*
 * Computes how the Earth's flattening turns an ellipse and applies that turn over a leg.
 * startDrift fixes the node and perigee rates and the mean-motion gain at the leg's start time and
 * zeroes both shifts. advanceDrift then grows the shifts linearly with elapsed time,
 * turnedWithEllipse rotates plane points by the perigee shift, and driftTexts formats the rates
 * per day. The rates stored in SimState double as the flag legFeelsFlattening reads, so startDrift
 * must run first in each leg.
 */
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
  // The negated tests also send NaN input here; an open orbit or a ≤ 0 returns all-zero rates,
  // which legFeelsFlattening reads as no flattening.
  if (!(e < 1) || !(a > 0)) return r;
  const double p = a * (1 - e * e);
  const double n = std::sqrt(gm / (a * a * a));
  const double q = (radius / p) * (radius / p);
  // The inclination arrives in degrees.
  const double c = std::cos(inclination * kPi / 180);
  const double c2 = c * c, c4 = c2 * c2;
  const double beta = std::sqrt(1 - e * e);
  // First order in J2, then J2's second order and J4, as SGP4 takes them.
  const double j2 = 1.5 * kJ2 * q;                 // (3/2) J2 (R/p)²
  const double j22 = 0.5 * j2 * kJ2 * q;           // (3/4) J2² (R/p)⁴
  const double j4 = -0.46875 * kJ4 * q * q;        // −(15/32) J4 (R/p)⁴
  // n is in rad/s, so this turns the dimensionless factors into deg/s.
  const double toDeg = n * 180 / kPi;
  // At i = 90° c is 0 and every term vanishes, so a polar orbit's plane does not turn.
  r.node = (-j2 * c + (0.5 * j22 * (4 - 19 * c2) + 2 * j4 * (3 - 7 * c2)) * c) * toDeg;
  // The first-order term is zero where 5cos²i = 1 (i ≈ 63.4°), leaving only the small second-order
  // part.
  r.perigee = (-0.5 * j2 * (1 - 5 * c2) + 0.0625 * j22 * (7 - 114 * c2 + 395 * c4) + j4 * (3 - 36 * c2 + 49 * c4)) *
              toDeg;
  // A pure ratio to n, so it gets no toDeg.
  r.motionGain = 0.5 * j2 * beta * (3 * c2 - 1) + 0.0625 * j22 * beta * (13 - 78 * c2 + 137 * c4);
  return r;
}

void startDrift(SimState& s) {
  SecularRates r;
  // With the option off, r stays all zero and the leg shows no drift.
  if (s.flattening) r = secularRates(s.gm, s.earth_radius, s.semi_major, s.eccentricity, s.inclination);
  s.node_rate = r.node;
  s.perigee_rate = r.perigee;
  s.motion_gain = r.motionGain;
  // Both shifts are measured from this time.
  s.leg_start_time = s.sim_time;
  s.node_shift = 0;
  s.perigee_shift = 0;
}

void advanceDrift(SimState& s) {
  if (!legFeelsFlattening(s)) return;
  const double t = s.sim_time - s.leg_start_time;
  // The shifts are linear in time: at −5 °/day, one day (t = 86400 s) gives a node shift of −5°.
  s.node_shift = s.node_rate * t;
  s.perigee_shift = s.perigee_rate * t;
}

std::array<double, 2> turnedWithEllipse(const SimState& s, double x, double y) {
  // The exact-zero shortcut returns the point untouched.
  if (s.perigee_shift == 0) return {x, y};
  const double w = s.perigee_shift * kPi / 180;
  // A counter-clockwise rotation by w in the leg's plane.
  return {x * std::cos(w) - y * std::sin(w), x * std::sin(w) + y * std::cos(w)};
}

DriftTexts driftTexts(const SimState& s) {
  if (!legFeelsFlattening(s)) return {};
  // A rate that rounds to nothing reads 0.00, never −0.00 (Molniya's perigee).
  const auto perDay = [](double degPerSecond) { return formatUnsignedZero(degPerSecond * kSecondsPerDay, "##0.00"); };
  return {"昇交点 " + perDay(s.node_rate) + " °/日", "近地点 " + perDay(s.perigee_rate) + " °/日"};
}

}  // namespace q7
