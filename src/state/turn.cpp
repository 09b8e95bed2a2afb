#include <cmath>

#include "state/helpers.h"

namespace q7 {

double earthAngleAt(const SimState& s) {
  const double a = s.sim_time / s.sidereal_day * 360;
  return a - 360 * std::floor(a / 360);
}

long long daysFromCivil(long long y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

double foldWestward(double lon) {
  if (lon < -360) lon += 360;
  if (lon < -180) lon += 360;
  return lon;
}

}  // namespace q7
