/*
 * Sets perigee_arg, the angle from the ascending node to the start point, from site latitude,
 * inclination and launch azimuth; u is the argument of latitude, asin(sin lat / sin inc), in
 * degrees.
 */
#include <cmath>

#include "elements/elements.h"
#include "state/helpers.h"

namespace q7 {

void PERset(SimState& s) {
  const double az = s.launch_azimuth;
  const double inc = s.inclination;
  const auto u = [&s] {
    return Asin(std::sin(s.site_lat / 180 * s.pi) / std::sin(s.inclination / 180 * s.pi)) / s.pi * 180;
  };
  const bool prograde = inc >= 0 && inc <= 90;
  if (s.site_lat >= 0) {
    if (prograde) {
      // An equatorial orbit is taken before u is needed, since sin 0 would divide by zero.
      if (inc == 0) {
        s.perigee_arg = 0;
      } else if (az >= 0 && az <= 90) {
        s.perigee_arg = u();
      } else {
        s.perigee_arg = 180 - u();
      }
    } else {
      s.perigee_arg = az >= 180 && az <= 270 ? 180 - u() : u();
    }
  } else {
    // In the south, u is negative: an east-to-north launch adds 360, and an equatorial orbit gets
    // 360 instead of 0.
    if (prograde) {
      if (inc == 0) {
        s.perigee_arg = 360;
      } else if (az >= 0 && az <= 90) {
        s.perigee_arg = 360 + u();
      } else {
        s.perigee_arg = 180 - u();
      }
    } else {
      s.perigee_arg = az >= 180 && az <= 270 ? 180 - u() : 360 + u();
    }
  }
}

}  // namespace q7
