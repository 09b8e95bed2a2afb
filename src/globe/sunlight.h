#pragma once
#include <array>

#include "state/time.h"

namespace q7 {

/// The Sun in the true equator and equinox of date (km), and the equation
/// of the equinoxes (rad): the two slow parts of its Earth-fixed position,
/// which a search over hours may work out once an hour and interpolate.
struct SunOfDate {
  std::array<double, 3> r{};
  double eqeq = 0;
};

/// The slow parts at a moment: the Earth's heliocentric position from ERFA,
/// turned to the true equator and equinox of date. Aberration and light
/// time are left out (20″, far below what a pass or a shadow needs).
SunOfDate sunOfDate(SkyTime t);

/// The slow parts turned into the Earth-fixed frame by the apparent
/// sidereal angle at a moment (km).
std::array<double, 3> sunEarthFixed(const SunOfDate& s, SkyTime t);

/// The Sun's geocentric position in the Earth-fixed frame at a moment (km).
std::array<double, 3> sunPosition(SkyTime t);

/// The Sun's Earth-fixed place for a clock that runs on, as a flight's
/// does: the slow parts worked out at whole days (UTC) and interpolated
/// between them (the Sun moves a degree a day among the stars, so the
/// straight line between days is off by well under a thousandth of a
/// degree), turned by the sidereal angle of the moment. A moment costs a
/// few multiplications; a new day two of sunOfDate's hundreds of
/// microseconds.
class SunClock {
 public:
  /// km, Earth-fixed.
  std::array<double, 3> at(SkyTime t);

 private:
  double day_ = 0;  ///< the first node: a whole Julian date (ending in .5); 0 before the first moment
  SunOfDate first_, next_;
};

/// True unless the Earth (a sphere of the WGS-84 equatorial radius,
/// 6378.137 km) stands between the point and the Sun; both positions
/// Earth-fixed, km. The shadow is the cylinder behind the Earth: the Sun
/// is taken as a point, so the half-shadow's edge (a few seconds of a low
/// orbit) counts as sunlit.
bool sunlit(const std::array<double, 3>& point, const std::array<double, 3>& sun);

/// `sunlit` for a point given by its geocentric latitude and longitude
/// (deg, east positive) and its distance from the Earth's centre (km), the
/// Sun where `sun` says (km, Earth-fixed): the program's own satellite over
/// its spherical Earth.
bool sunlitAt(double lat, double lon, double radius, const std::array<double, 3>& sun);

}  // namespace q7
