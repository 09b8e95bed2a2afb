#include "elements/flattening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/FlightRig.h"

namespace q7 {
namespace {

constexpr double kPi = 3.14159265358979323846;
using V = std::array<double, 3>;

V cross(const V& a, const V& b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

/// The node and the argument of perigee (deg) of the positions of one
/// revolution, read as a geometer would: the plane through them (the mean of
/// the normals of neighbouring positions), its node, and the ellipse
/// 1/r = (1 + e cos(u − ω))/p fitted by least squares over the argument of
/// latitude u. The program's axes (y to the north pole, longitude from z
/// towards x) are taken as (z, x, y) of a right-handed frame with its third
/// axis to the pole.
struct Angles {
  double node, perigee;
};
Angles anglesOf(const std::vector<V>& program) {
  std::vector<V> at;
  for (const V& p : program) at.push_back({p[2], p[0], p[1]});
  V w{};
  for (size_t k = 0; k + 1 < at.size(); ++k) {
    const V c = cross(at[k], at[k + 1]);
    for (size_t i = 0; i < 3; ++i) w[i] += c[i];
  }
  const double wn = std::sqrt(dot(w, w));
  for (double& c : w) c /= wn;
  V n = {-w[1], w[0], 0};
  const double nn = std::hypot(n[0], n[1]);
  n = {n[0] / nn, n[1] / nn, 0};
  const V m = cross(w, n);  // in the plane, 90° past the node
  // Normal equations of 1/r = a0 + a1 cos u + a2 sin u.
  std::array<std::array<double, 4>, 3> A{};
  for (const V& r : at) {
    const double u = std::atan2(dot(r, m), dot(r, n));
    const std::array<double, 3> f = {1, std::cos(u), std::sin(u)};
    const double y = 1 / std::sqrt(dot(r, r));
    for (size_t i = 0; i < 3; ++i) {
      for (size_t j = 0; j < 3; ++j) A[i][j] += f[i] * f[j];
      A[i][3] += f[i] * y;
    }
  }
  for (size_t c = 0; c < 3; ++c) {  // Gauss–Jordan; the matrix is well conditioned
    for (size_t r = 0; r < 3; ++r) {
      if (r == c) continue;
      const double k = A[r][c] / A[c][c];
      for (size_t j = c; j < 4; ++j) A[r][j] -= k * A[c][j];
    }
  }
  const double a1 = A[1][3] / A[1][1], a2 = A[2][3] / A[2][2];
  return {std::atan2(n[1], n[0]) * 180 / kPi, std::atan2(a2, a1) * 180 / kPi};
}

double wrap180(double deg) { return deg - 360 * std::floor((deg + 180) / 360); }

TEST(Flattening, PlaneAndEllipseTurnAtTheFirstOrderRatesOverTenDays) {
  // Launched horizontally over the equator from the given height at the
  // perigee speed √(μ(1 + e)/r), heading `inclination` from east. The rates
  // were worked out with a calculator from
  //   dΩ/dt = −(3/2) n J2 (R/p)² cos i,  dω/dt = (3/4) n J2 (R/p)² (5 cos² i − 1),
  // a = r/(1 − e), p = a(1 − e²), n = √(μ/a³), μ = 398600.528335 km³/s²,
  // R = 6378 km, J2 = 1.08262668e-3, and 86400 s a day. The flight's node
  // and perigee are read from its positions in the non-rotating frame over
  // its first revolution and its last one ten days later. The flight adds
  // SGP4's second-order terms (J2², J4 = −1.61962e-6) to these rates, a few
  // parts in a thousand: the texts the orbit window shows were worked out
  // with a calculator from Hoots and Roehrich's secular rates of the node
  // and the perigee with the same constants and elements.
  struct Case {
    const char* name;
    double height, inclination, e;
    double node, perigee;  // deg/day
    const char* nodeText;
    const char* perigeeText;
  };
  const Case cases[] = {
      {"ISS-type 51.6°, 400 km", 400, 51.6, 0.001, -4.9850, 3.7283, "-4.99", "3.72"},
      {"Tanegashima LEO 30.4°, 300 km", 300, 30.4, 0.001, -7.2917, 11.4959, "-7.32", "11.54"},
      {"sun-synchronous 98.19°, 700 km", 700, 98.19, 0.001, 0.9825, -3.0984, "0.98", "-3.09"},
      {"Molniya 63.43°", 1059.36, 63.43, 0.72, -0.1304, 0.0001, "-0.13", "0.00"},
      {"GTO 28.5°, 250 km × 35786 km", 250, 28.5, 0.7283, -0.3629, 0.5909, "-0.36", "0.59"},
      {"retrograde 120°, 500 km", 500, 120, 0.001, 3.8122, 0.9531, "3.81", "0.94"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FlightRig rig;
    rig.s.flattening = true;
    const double r = rig.s.earth_radius + c.height;
    ASSERT_TRUE(rig.launch(0, 0, c.height, std::sqrt(rig.s.gm * (1 + c.e) / r), c.inclination, 0).ellipse);
    const double tick = rig.s.interval_ms / 1000 * rig.s.steps_per_tick;
    const int ticks = static_cast<int>(std::ceil(10 * 86400 / tick));
    const int revolution = static_cast<int>(rig.s.period / tick);
    std::vector<V> first, last;
    for (int i = 0; i < ticks; ++i) {
      ASSERT_TRUE(rig.tick());
      const V p = {rig.s.sat_inertial_xyz[1], rig.s.sat_inertial_xyz[2], rig.s.sat_inertial_xyz[3]};
      if (i < revolution) first.push_back(p);
      if (i >= ticks - revolution) last.push_back(p);
    }
    const Angles a = anglesOf(first);
    const Angles b = anglesOf(last);
    const double days = (ticks - revolution) * tick / 86400;
    const double node = wrap180(b.node - a.node) / days;
    const double perigee = wrap180(b.perigee - a.perigee) / days;
    // 1 % of the rate, and 0.001°/day where the rate is next to nothing.
    EXPECT_NEAR(node, c.node, std::max(0.01 * std::fabs(c.node), 1e-3));
    EXPECT_NEAR(perigee, c.perigee, std::max(0.01 * std::fabs(c.perigee), 1e-3));
    // The orbit window says the same rates, to 0.01°/day.
    const DriftTexts texts = driftTexts(rig.s);
    EXPECT_EQ(texts.node, std::string("昇交点 ") + c.nodeText + " °/日");
    EXPECT_EQ(texts.perigee, std::string("近地点 ") + c.perigeeText + " °/日");
  }
}

/// FNV-1a over the bytes of a flight's samples.
std::uint64_t samplesHash(const std::vector<FlightSample>& samples, const std::array<double, 4>& lastXyz) {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](double v) {
    unsigned char b[8];
    std::memcpy(b, &v, 8);
    for (unsigned char c : b) {
      h ^= c;
      h *= 1099511628211ull;
    }
  };
  for (const FlightSample& f : samples) {
    for (double v : {f.time, f.x, f.y, f.vx, f.vy, f.lat, f.lon, f.flightPathAngle, f.flightAzimuth,
                     static_cast<double>(f.stage)}) {
      mix(v);
    }
  }
  for (double v : lastXyz) mix(v);
  return h;
}

TEST(Flattening, OffTheFlightIsBitForBitThePointMassFlight) {
  // The default launch, 3000 ticks, to its apogee, circled there, 2000 ticks
  // more: the hash was taken of the same flight by the program before the
  // option existed. Off (unset or set off) it stays; on, the flight differs.
  const std::uint64_t kPointMass = 0xe7e65ab5d8119c02ull;
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    test::FlightRig rig;
    if (mode > 0) rig.s.flattening = mode == 2;
    rig.launch(35, 137, 0, 10, 30, 0);
    for (int i = 0; i < 3000; ++i) rig.tick();
    ASSERT_TRUE(rig.flyTo('F'));
    rig.burn(true, false);
    for (int i = 0; i < 2000; ++i) rig.tick();
    const std::uint64_t h = samplesHash(rig.samples, rig.s.sat_inertial_xyz);
    if (mode < 2) {
      EXPECT_EQ(h, kPointMass);
      EXPECT_TRUE(std::isnan(rig.samples.back().node));
    } else {
      EXPECT_NE(h, kPointMass);
      EXPECT_FALSE(std::isnan(rig.samples.back().node));
    }
  }
}

TEST(Flattening, OpenOrbitsAndTheOptionOffHaveNoRates) {
  const SecularRates open = secularRates(398600, 6378, -20000, 1.3, 30);
  EXPECT_EQ(open.node, 0);
  EXPECT_EQ(open.perigee, 0);
  test::FlightRig rig;
  rig.launch(0, 0, 400, 7.67, 51.6, 0);
  EXPECT_EQ(rig.s.node_rate, 0);
  EXPECT_TRUE(driftTexts(rig.s).node.empty());
  rig.s.flattening = true;
  rig.launch(0, 0, 400, 12, 51.6, 0);  // an escape
  EXPECT_EQ(rig.s.node_rate, 0);
  EXPECT_TRUE(driftTexts(rig.s).node.empty());
}

}  // namespace
}  // namespace q7
