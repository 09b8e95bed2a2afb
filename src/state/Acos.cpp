/*
 * Arccosine from the arctangent: negative x gives an atan in −π/2..0, and adding π lifts it into
 * π/2..π.
 */
#include <cmath>

#include "state/helpers.h"

namespace q7 {

double Acos(double x) {
  const double pi = 4 * std::atan(1.0);
  if (x == 0) return pi / 2;
  if (x >= 1) return 0;
  if (x <= -1) return pi;
  if (x > 0) return std::atan(std::sqrt(1 - x * x) / x);
  return std::atan(std::sqrt(1 - x * x) / x) + pi;
}

}  // namespace q7
