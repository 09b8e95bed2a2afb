/*
 * Gives the Earth's turn angle at the simulated time and folds longitudes from below −180° back
 * up.
 */
#include <cmath>

#include "state/helpers.h"

namespace q7 {

double earthAngleAt(const SimState& s) {
  const double a = s.sim_time / s.sidereal_day * 360;
  return a - 360 * std::floor(a / 360);
}


double foldWestward(double lon) {
  if (lon < -360) lon += 360;
  if (lon < -180) lon += 360;
  return lon;
}

}  // namespace q7
