/*
 * Derives the semi-major and semi-minor axes, the apogee radius and the period from semi_latus and
 * eccentricity, choosing between ellipse, hyperbola and parabola; both open cases are announced
 * through the dialogs.
 */
#include <cmath>

#include "elements/elements.h"

namespace q7 {

void ABQPSset(SimState& s, Dialogs& dialogs) {
  const double L = s.semi_latus;
  const double e = s.eccentricity;
  if (e < 1) {
    const double A = L / (1 - e * e);
    s.semi_major = A;
    s.semi_minor = L / std::sqrt(1 - e * e);
    s.apogee_radius = A * (1 + e);
    // Kepler's third law, T = 2π√(A³/gm): A = 6778 km with gm = 398600 gives about 5553 s.
    s.period = std::sqrt(4 * s.pi * s.pi * A * A * A / s.gm);
  } else if (e != 1) {
    dialogs.message("衛星軌道が双曲線です。", MsgIcon::Information, "information");
    const double A = L / (e * e - 1);
    s.semi_major = A;
    s.semi_minor = A * std::sqrt(e * e - 1);
    s.apogee_radius = 0;
    s.period = 0;
  } else {
    dialogs.message("衛星軌道が放物線です。", MsgIcon::Information, "information");
    s.semi_major = 0;
    s.semi_minor = 0;
    s.apogee_radius = 0;
    s.period = 0;
  }
}

}  // namespace q7
