#pragma once
#include <array>
#include <cmath>
#include <string>

#include "state/time.h"

namespace q7 {

/// The mean elements of one satellite as element sets carry them (the
/// two-line set and the CCSDS OMM with SGP4 as its theory).
struct MeanElements {
  std::string name;       ///< "" when the set has no name
  long catalogNumber = 0;
  double epochJd = 0;          ///< Julian date (UTC) of the epoch, whole days + .5
  double epochJdFraction = 0;  ///< rest of the epoch, days
  double meanMotion = 0;       ///< revolutions per day (as published: Kozai's)
  double eccentricity = 0;
  double inclination = 0;      ///< deg
  double raan = 0;             ///< deg
  double argPerigee = 0;       ///< deg
  double meanAnomaly = 0;      ///< deg
  double bstar = 0;            ///< 1/earth radii
  double meanMotionDot = 0;    ///< rev/day², as published (unused by SGP4)
  double meanMotionDdot = 0;   ///< rev/day³, as published (unused by SGP4)
};

/// WGS-72, the gravity model element sets are fitted with and SGP4 reads
/// them with.
namespace wgs72 {
inline constexpr double kMu = 398600.8;           ///< km³/s²
inline constexpr double kEquatorialRadius = 6378.135;  ///< km
inline constexpr double kJ2 = 0.001082616;
inline constexpr double kJ3 = -0.00000253881;
inline constexpr double kJ4 = -0.00000165597;
}  // namespace wgs72

/// What stops SGP4, numbered as the model numbers it.
enum Sgp4Error : int {
  kSgp4Ok = 0,
  kSgp4MeanElements = 1,   ///< mean eccentricity out of 0..1 or mean radius below 0.95 earth radii
  kSgp4MeanMotion = 2,     ///< mean motion not positive
  kSgp4PerturbedEcc = 3,   ///< eccentricity with the lunar and solar terms out of 0..1
  kSgp4SemiLatus = 4,      ///< semi-latus rectum negative
  kSgp4Decayed = 6,        ///< the satellite is inside the Earth
};

/// SGP4 with its deep-space part for periods of 225 minutes and more (lunar
/// and solar terms, 12-hour and 24-hour resonances), WGS-72 constants, the
/// improved mode (sidereal angle by the 1982 formula). Positions in km and
/// velocities in km/s in the TEME frame of the epoch.
class Sgp4 {
 public:
  explicit Sgp4(const MeanElements& elements);

  /// The error found at the epoch (0: the set can be propagated). Standing
  /// inside the Earth at the epoch is not one: that says nothing of the
  /// other moments, which propagate() answers one by one.
  int initError() const { return initError_; }

  /// Position (km) and velocity (km/s) at `minutes` since the epoch; the
  /// error code, 0 when the values are good. The 24-hour and 12-hour
  /// resonances integrate from the last time asked, so going on in one
  /// direction is cheap.
  int propagate(double minutes, std::array<double, 3>& r, std::array<double, 3>& v);

  /// True when the deep-space part is used.
  bool deepSpace() const { return deep_; }

 private:
  void initDeepSpace(double epoch, double eccsq, double mdot, double xpidot);
  void periodics(double t, bool init, double& ep, double& inclp, double& nodep, double& argpp, double& mp) const;
  void resonance(double t, double& em, double& argpm, double& inclm, double& mm, double& nodem, double& nm);

  int initError_ = 0;
  bool deep_ = false;
  bool simple_ = false;
  // Elements at the epoch (rad, rad/min), and the secular rates.
  double ecco_ = 0, argpo_ = 0, inclo_ = 0, mo_ = 0, no_ = 0, nodeo_ = 0, bstar_ = 0;
  double gsto_ = 0;
  double aycof_ = 0, con41_ = 0, cc1_ = 0, cc4_ = 0, cc5_ = 0, d2_ = 0, d3_ = 0, d4_ = 0, delmo_ = 0, eta_ = 0;
  double argpdot_ = 0, omgcof_ = 0, sinmao_ = 0, t2cof_ = 0, t3cof_ = 0, t4cof_ = 0, t5cof_ = 0;
  double x1mth2_ = 0, x7thm1_ = 0, mdot_ = 0, nodedot_ = 0, xlcof_ = 0, xmcof_ = 0, nodecf_ = 0;
  // Lunar and solar terms.
  double e3_ = 0, ee2_ = 0, se2_ = 0, se3_ = 0, sgh2_ = 0, sgh3_ = 0, sgh4_ = 0, sh2_ = 0, sh3_ = 0;
  double si2_ = 0, si3_ = 0, sl2_ = 0, sl3_ = 0, sl4_ = 0, xgh2_ = 0, xgh3_ = 0, xgh4_ = 0, xh2_ = 0;
  double xh3_ = 0, xi2_ = 0, xi3_ = 0, xl2_ = 0, xl3_ = 0, xl4_ = 0, zmol_ = 0, zmos_ = 0;
  // Resonances.
  int irez_ = 0;
  double d2201_ = 0, d2211_ = 0, d3210_ = 0, d3222_ = 0, d4410_ = 0, d4422_ = 0, d5220_ = 0, d5232_ = 0;
  double d5421_ = 0, d5433_ = 0, dedt_ = 0, del1_ = 0, del2_ = 0, del3_ = 0, didt_ = 0, dmdt_ = 0;
  double dnodt_ = 0, domdt_ = 0, xfact_ = 0, xlamo_ = 0;
  // The resonance integrator's state: time (min), longitude and mean motion.
  double atime_ = 0, xli_ = 0, xni_ = 0;
};

}  // namespace q7
