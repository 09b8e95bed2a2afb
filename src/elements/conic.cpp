#include <cmath>

#include "elements/elements.h"
#include "state/helpers.h"

namespace q7 {

void conicFromStart(SimState& s) {
  const double gamma = s.launch_elevation / 180 * s.pi;
  const double vh = s.start_radius * s.launch_speed * std::cos(gamma);
  s.semi_latus = vh * vh / s.gm;
  const double t = std::tan(gamma);
  const double lt = s.semi_latus * t;
  const double dl = s.semi_latus - s.start_radius;
  const double S = lt * lt + dl * dl;
  s.start_anomaly = S != 0 ? Acos(dl / std::sqrt(S)) / s.pi * 180 : 0;
  s.eccentricity = std::sqrt(S) / s.start_radius;
  // A speed so large that its squares overflow has no finite conic: it
  // leaves as an open orbit, never as an orbit of NaN.
  if (!std::isfinite(s.eccentricity) || !std::isfinite(s.semi_latus)) {
    s.eccentricity = HUGE_VAL;
    if (!std::isfinite(s.start_anomaly)) s.start_anomaly = 0;
  }
}

void elementsFromStart(SimState& s, Dialogs& dialogs) {
  conicFromStart(s);
  ABQPSset(s, dialogs);
}

void inclinationSet(SimState& s) {
  s.inclination =
      Acos(std::cos(s.launch_azimuth / 180 * s.pi) * std::cos(s.site_lat / 180 * s.pi)) / s.pi * 180;
}

}  // namespace q7
