#include "globe/sunlight.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace q7 {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;
/// WGS-84 equatorial radius (km).
constexpr double kA = 6378.137;
/// One astronomical unit (km), ERFA's.
constexpr double kAu = ERFA_DAU / 1000;

double dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

/// Terrestrial time of a UTC moment as ERFA's two-part Julian date.
void ttOf(SkyTime t, double& tt1, double& tt2) {
  double tai1 = 0, tai2 = 0;
  if (eraUtctai(t.jd, t.fraction, &tai1, &tai2) != 0 && tai1 == 0) {
    // Outside ERFA's leap-second table (before 1960): the offset barely matters for the Sun.
    tai1 = t.jd;
    tai2 = t.fraction;
  }
  eraTaitt(tai1, tai2, &tt1, &tt2);
}

}  // namespace

SunOfDate sunOfDate(SkyTime t) {
  double tt1 = 0, tt2 = 0;
  ttOf(t, tt1, tt2);
  double pvh[2][3], pvb[2][3];
  eraEpv00(tt1, tt2, pvh, pvb);
  double rnpb[3][3];
  eraPnm06a(tt1, tt2, rnpb);
  const double sun[3] = {-pvh[0][0] * kAu, -pvh[0][1] * kAu, -pvh[0][2] * kAu};
  SunOfDate out;
  for (int i = 0; i < 3; ++i) out.r[i] = rnpb[i][0] * sun[0] + rnpb[i][1] * sun[1] + rnpb[i][2] * sun[2];
  out.eqeq = eraGst06a(t.jd, t.fraction, tt1, tt2) - eraGmst06(t.jd, t.fraction, tt1, tt2);
  return out;
}

std::array<double, 3> sunEarthFixed(const SunOfDate& s, SkyTime t) {
  const double angle = gmst1982(t.jd + t.fraction) + s.eqeq;
  const double c = std::cos(angle);
  const double sn = std::sin(angle);
  return {s.r[0] * c + s.r[1] * sn, -s.r[0] * sn + s.r[1] * c, s.r[2]};
}

std::array<double, 3> sunPosition(SkyTime t) { return sunEarthFixed(sunOfDate(t), t); }

std::array<double, 3> SunClock::at(SkyTime t) {
  // The day's start as a two-part date: whole days end in .5, the rest in 0..1.
  const double day = t.jd + std::floor(t.fraction);
  if (day != day_) {
    first_ = sunOfDate(SkyTime{day, 0});
    next_ = sunOfDate(SkyTime{day + 1, 0});
    day_ = day;
  }
  const double w = t.fraction - std::floor(t.fraction);
  SunOfDate s;
  for (int i = 0; i < 3; ++i) s.r[i] = first_.r[i] + (next_.r[i] - first_.r[i]) * w;
  s.eqeq = first_.eqeq + (next_.eqeq - first_.eqeq) * w;
  return sunEarthFixed(s, t);
}

bool sunlit(const std::array<double, 3>& p, const std::array<double, 3>& sun) {
  // The nearest point to the Earth's centre on the ray from p towards the Sun.
  const std::array<double, 3> d = {sun[0] - p[0], sun[1] - p[1], sun[2] - p[2]};
  const double along = -dot(p, d) / dot(d, d);
  if (along <= 0) return dot(p, p) > kA * kA;  // the Sun is on the near side
  const std::array<double, 3> q = {p[0] + d[0] * along, p[1] + d[1] * along, p[2] + d[2] * along};
  return dot(q, q) > kA * kA;
}

bool sunlitAt(double lat, double lon, double radius, const std::array<double, 3>& sun) {
  const double c = std::cos(lat * kDeg);
  const std::array<double, 3> p = {radius * c * std::cos(lon * kDeg), radius * c * std::sin(lon * kDeg),
                                   radius * std::sin(lat * kDeg)};
  return sunlit(p, sun);
}

}  // namespace q7
