/*
 * Latitude and longitude of an Earth-centred point, with the longitude's quadrant chosen from the
 * signs of x and z.
 */
#include <cmath>

#include "state/helpers.h"

namespace q7 {

void XYZ2LATLON(double x, double y, double z, double& lat, double& lon) {
  const double pi = 4 * std::atan(1.0);
  const double r = std::sqrt(x * x + y * y + z * z);
  if (r != 0) {
    lat = Asin(y / r) / pi * 180;
  } else {
    lat = y == 0 ? 0 : (y > 0 ? 90 : -90);
  }
  if (z != 0) {
    const double t = std::atan(x / z) / pi * 180;
    // atan(x/z) spans only −90..90, so behind longitude 0 (z < 0) it is shifted by 180: x=1, z=−1
    // gives −45+180=135.
    if (x >= 0 && z < 0) {
      lon = t + 180;
    } else if (x < 0 && z < 0) {
      lon = t - 180;
    } else {
      lon = t;
    }
  } else {
    lon = x > 0 ? 90 : (x < 0 ? -90 : 0);
  }
}

}  // namespace q7
