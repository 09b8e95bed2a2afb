#include "globe/sunlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace q7 {
namespace {

TEST(Sunlight, ASatelliteIsDarkOnlyInTheCylinderBehindTheEarth) {
  // 2027-03-21 12:00 UTC, a day after the equinox. The Astronomical Almanac's
  // low-precision formulae for the Sun (worked by hand in Python) put it over
  // 0.26° N 1.81° E. At 400 km (r = 6778 km) the shadow's edge lies
  // acos(6378.137 / 6778) = 19.78° beyond the terminator, 109.78° from the
  // point under the Sun. At the geostationary radius the shadow is
  // asin(6378.137 / 42164) = 8.70° wide either side of the midnight meridian,
  // and 0.26° of declination lifts the satellite by 191 km only: eclipsed.
  const SkyTime t{2461485.5, 0.5};
  const std::array<double, 3> sun = sunPosition(t);
  struct Case {
    double lat, lon, radius;
    bool lit;
  } cases[] = {
      {0, 1.81, 6778, true},          // under the Sun
      {0, -178.19, 6778, false},      // midnight
      {0, 101.81, 6778, true},        // dusk, 100° from the Sun: above the shadow's edge
      {0, 121.81, 6778, false},       // 120° from the Sun: in the shadow
      {0, -98.19, 6778, true},        // dawn, the same on the morning side
      {0, -118.19, 6778, false},
      {90, 0, 6778, true},            // over the pole at an equinox: in the Sun
      {0, -178.19, 42164, false},     // geostationary at midnight, the equinox's eclipse
      {0, -170.19, 42164, false},     // 8° from midnight: still behind the Earth
      {0, -168.19, 42164, true},      // 10°: clear of it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sunlitAt(c.lat, c.lon, c.radius, sun), c.lit) << c.lat << "° " << c.lon << "° " << c.radius << " km";
  }
}

TEST(Sunlight, TheFlightsSunClockFollowsTheSunAcrossDays) {
  // Moments 7 h 13 min apart over four days, crossing midnight UTC at
  // different hours, against the Sun worked out afresh at each: the days'
  // straight lines stay within a thousandth of a degree of its direction
  // (the Sun moves about 1° a day) and at mid-day fall short of its distance
  // by 1 − cos(0.49°) = 3.7·10⁻⁵ (the chord inside the arc: 5600 km of
  // 150 million, nothing to a shadow).
  SunClock clock;
  SkyTime t{2461485.5, 0.9};
  for (int k = 0; k < 14; ++k) {
    const std::array<double, 3> a = clock.at(t);
    const std::array<double, 3> b = sunPosition(t);
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double na = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double nb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    EXPECT_LT(std::acos(std::min(1.0, dot / (na * nb))) * 180 / M_PI, 1e-3) << k;
    EXPECT_NEAR(na / nb, 1, 4e-5) << k;
    t = later(t, 7 * 3600 + 13 * 60);
  }
}

}  // namespace
}  // namespace q7
