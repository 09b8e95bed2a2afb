#pragma once
#include <string>

#include "platform/Dialogs.h"
#include "state/SimState.h"

namespace q7 {

/// What the first-stage determination asks of the windows.
struct FirstStage {
  std::string txtRV;         ///< the Earth's turn added to the speed, "(0.332)"
  std::string txtIV;         ///< the speed flown, "10.332"
  bool uncheckQV = false;    ///< the target-apogee box is to be unchecked
  std::string azimuthTip;    ///< the azimuth flown, "##0.000"
  std::string elevationTip;  ///< the elevation flown, "#0.000"
};

/// The first stage from the checked entries: the Earth's turn for a launch
/// from the ground, the elements (open orbits reported through the dialogs),
/// the target-apogee speed when asked for and possible, inclination, node and
/// angle, and the flight state prepared for the trace (timer interval, stage
/// state, clock, window flags). `qvChecked` is the target-apogee check box.
FirstStage firstStage(SimState& s, Dialogs& dialogs, bool qvChecked);

/// A surface-grazing orbit point is no collision: the orbit equation gives
/// the start radius back only up to rounding, so a radius this little below
/// the Earth's radius (km) still counts as on the surface.
inline constexpr double kSurfaceTolerance = 1e-6;

/// One point of the orbit equation at orbit_angle (deg): sets sat_radius and
/// sat_speed; true when the point lies inside the Earth.
bool orbitEquationPoint(SimState& s);

/// The flight state at the start of a leg: the satellite at start_radius on
/// the first axis with the velocity split by launch_elevation.
void startLeg(SimState& s);

}  // namespace q7
