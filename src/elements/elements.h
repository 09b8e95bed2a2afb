#pragma once
#include <array>
#include <string>

#include "platform/Dialogs.h"
#include "state/SimState.h"

namespace q7 {

/// Steps E1 to E3: semi_latus (km), start_anomaly (deg) and eccentricity from
/// start_radius (km), launch_speed (km/s) and launch_elevation (deg).
void conicFromStart(SimState& s);

/// Step E4: semi_major, semi_minor (km), apogee_radius (km) and period (s)
/// from semi_latus and eccentricity. An open orbit is reported through the
/// dialogs (hyperbola or parabola) and gets apogee distance and period 0.
void ABQPSset(SimState& s, Dialogs& dialogs);

/// Steps E1 to E4.
void elementsFromStart(SimState& s, Dialogs& dialogs);

/// Replaces launch_speed by the speed at start_radius whose orbit has its
/// other apsis at target_apogee (km), then runs E1 to E3. For elevation 0.
void QVset(SimState& s);

/// inclination (deg) from launch_azimuth and site_lat.
void inclinationSet(SimState& s);

/// node_lon (deg, 0..360): longitude of the ascending node on the Earth as it
/// stands at the stage start; 0 for an open orbit.
void LANset(SimState& s);

/// perigee_arg (deg): angle along the orbit from the ascending node to the
/// start point.
void PERset(SimState& s);

/// Texts of the trace window's element boxes.
struct ElementTexts {
  std::string txtE;
  std::string txtA;
  std::string txtB;
  std::string txtL;
  std::string txtQ;
  std::string txtINC;
  std::string txtLAN;
  std::string txtPER;
  std::string txtPeriod;
  std::array<std::string, 3> txtP;  ///< hours, minutes, seconds of the period
};

ElementTexts elementTexts(const SimState& s);

/// Hours, minutes and whole seconds of a period in seconds (kept as reals:
/// an orbit just short of escape has a period of more hours than an int holds).
std::array<double, 3> periodParts(double period);

}  // namespace q7
