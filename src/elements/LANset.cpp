#include <cmath>

#include "elements/elements.h"

namespace q7 {

void LANset(SimState& s) {
  const double az = s.launch_azimuth;
  const double lat = s.site_lat;
  double a = 0;
  if (s.eccentricity >= 1) {
    a = 0;
  } else if (az == 90) {
    a = s.site_lon;
  } else if (az == 270) {
    a = s.site_lon >= 0 ? s.site_lon - 180 : s.site_lon + 180;
  } else {
    const double raz = az / 180 * s.pi;
    // Local north turned about the vertical by az: the orbit normal.
    const double x1 = 0 * std::cos(raz) - 1 * std::sin(raz);
    const double y1 = 0 * std::sin(raz) + 1 * std::cos(raz);
    const double z1 = 0;
    // Tilted about the east axis by -lat: y along the Earth's axis.
    const double rlat = -lat / 180 * s.pi;
    const double x2 = x1;
    const double z2 = y1 * std::sin(rlat) + z1 * std::cos(rlat);
    double B = 0;
    if (x2 != 0) {
      B = std::atan(z2 / x2) / s.pi * 180;
    } else {
      B = lat == 0 ? 0 : (lat > 0 ? 90 : -90);
    }
    if (az >= 0 && az <= 180) {
      a = s.site_lon - B;
    } else {
      double D = 180 - B;
      const bool southSw = az >= 180 && az <= 270 && lat <= 0;
      const bool otherNorth = !(az >= 180 && az <= 270) && lat >= 0;
      if (southSw || otherNorth) D = -B - 180;
      a = s.site_lon + D;
    }
  }
  s.node_lon = a < 0 ? a + 360 : a;
}

}  // namespace q7
