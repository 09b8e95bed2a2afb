/*
 * Arcsine from the arctangent, clamping at ±1 before the square root reaches zero.
 */
#include <cmath>

#include "state/helpers.h"

namespace q7 {

double Asin(double x) {
  const double pi = 4 * std::atan(1.0);
  if (x >= 1) return pi * 0.5;
  if (x <= -1) return pi * -0.5;
  return std::atan(x / std::sqrt(1 - x * x));
}

}  // namespace q7
