#include "globe/sunlight.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(sunlitAt(c.lat, c.lon, c.radius, t), c.lit) << c.lat << "° " << c.lon << "° " << c.radius << " km";
  }
}

}  // namespace
}  // namespace q7
