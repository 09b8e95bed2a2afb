#pragma once
#include <array>
#include <string>

#include "state/SimState.h"

namespace q7 {

/// The Earth's second zonal harmonic: how much its equatorial bulge adds to
/// a point mass's gravity. EGM-96 / WGS-84 value, with the program's own
/// Earth radius (earth_radius, 6378 km) and gravity (gm) as its scale. The
/// SGP4 of the real sky keeps WGS-72's 1.082616e-3 and 6378.135 km: the
/// rates differ by 4·10⁻⁵ of themselves, far below what a week shows.
inline constexpr double kJ2 = 1.08262668e-3;
/// The fourth zonal harmonic, EGM-96, for the rates' small second-order
/// part (SGP4's WGS-72 value, −1.65597e-6, moves a low orbit's node by
/// 10⁻⁵ of its rate).
inline constexpr double kJ4 = -1.61962e-6;

/// Secular rates of an ellipse under the Earth's flattening, deg/s.
struct SecularRates {
  double node = 0;     ///< right ascension of the ascending node, eastward positive
  double perigee = 0;  ///< argument of perigee, in the direction of flight
  /// The mean anomaly's own change as a share of the mean motion n (no unit).
  double motionGain = 0;
};

/// The rates of an ellipse of semi-major axis `a` (km), eccentricity `e`
/// and inclination `inclination` (deg) about a body of gravity `gm`
/// (km³/s²) and equatorial radius `radius` (km), with p = a(1 − e²) and the
/// mean motion n = √(gm/a³):
///   dΩ/dt = −(3/2) n J2 (R/p)² cos i
///   dω/dt =  (3/4) n J2 (R/p)² (5 cos² i − 1)
///   dM/dt =  n + (3/4) n J2 (R/p)² √(1 − e²) (3 cos² i − 1)
/// to first order in J2, with the second-order terms in J2² and J4 that
/// SGP4 adds to the same three rates (Hoots and Roehrich's Spacetrack
/// Report No. 3), a few parts in a thousand of the first order: a
/// set fitted through SGP4 then turns with the flight for a week, not only
/// for days. Zero for an open orbit.
SecularRates secularRates(double gm, double radius, double a, double e, double inclination);

/// At a leg's start: the leg's rates when the flattening is on (0 when
/// off or for an open orbit), its start time, and no turn yet. The
/// integrator then runs the ellipse's own time faster by motion_gain, so
/// that the satellite keeps the mean anomaly's rate.
void startDrift(SimState& s);

/// The leg feels the flattening: it started with the option on, on a
/// closed orbit.
inline bool legFeelsFlattening(const SimState& s) { return s.node_rate != 0 || s.perigee_rate != 0; }

/// After the clock advanced: the plane's and the ellipse's turn since the
/// leg's start. Nothing changes while the rates are 0.
void advanceDrift(SimState& s);

/// A point of the leg's plane (x along the start radius, y downrange, km)
/// carried with the ellipse as it has turned (perigee_shift): {x, y}.
std::array<double, 2> turnedWithEllipse(const SimState& s, double x, double y);

/// The texts the orbit window adds while the leg feels the flattening:
/// "昇交点 -5.00 °/日", "近地点 3.73 °/日"; empty otherwise.
struct DriftTexts {
  std::string node, perigee;
};
DriftTexts driftTexts(const SimState& s);

}  // namespace q7
