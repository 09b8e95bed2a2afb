/*
 * Azimuth as acos(cos inc / cos lat); Acos clamps a ratio past 1 near the orbit's highest
 * latitude.
 */
#include <cmath>

#include "state/helpers.h"

namespace q7 {

void azimuthset2(double lat_ahead, double lat_now, double inc, double& az) {
  const double pi = 4 * std::atan(1.0);
  const double a = Acos(std::cos(inc / 180 * pi) / std::cos(lat_ahead / 180 * pi)) / pi * 180;
  az = lat_ahead - lat_now >= 0 ? a : 360 - a;
}

}  // namespace q7
