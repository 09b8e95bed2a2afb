/*
 * Chooses the launch speed whose conic from start_radius has target_apogee as its other apsis,
 * then recomputes the conic with that speed.
 */
#include <cmath>

#include "elements/elements.h"

namespace q7 {

void QVset(SimState& s) {
  const double Qt = s.target_apogee;
  const double r0 = s.start_radius;
  const double gamma = s.launch_elevation / 180 * s.pi;
  const double c = std::cos(gamma);
  const double t = std::tan(gamma);
  s.launch_speed = std::sqrt(2 * s.gm * Qt / (Qt + r0) / (r0 * c * c * (t * t + 1)));
  conicFromStart(s);
}

}  // namespace q7
