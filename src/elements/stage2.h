#pragma once
#include <string>

#include "platform/Dialogs.h"
#include "state/SimState.h"

namespace q7 {

/// What a further stage asks of the trace window.
struct FurtherStage {
  bool speedTexts = false;  ///< the target-apogee speed was applied: show txtIV, txtRV
  std::string txtIV;
  std::string txtRV;
};

/// A further stage fired at the satellite's present position with the burn
/// in launch_speed, launch_azimuth and launch_elevation: the new start point
/// from sat_inertial_xyz, the elements (open orbits reported), the
/// target-apogee speed when `bqChecked` and the orbit is closed, the Earth's
/// turn at the burn in earth_angle and stage_earth_angle, and inclination,
/// node and angle with the start longitude turned back onto the present
/// Earth for the node (and put back afterwards).
FurtherStage furtherStage(SimState& s, Dialogs& dialogs, bool bqChecked);

/// The trace's state after a further stage has started: stage state 2, no
/// armed point.
void furtherStageStarted(SimState& s);

/// Cancel of the further-stage window: stage state 2, no armed point, the
/// trigger's swept angle taken back from plane_offset.
void furtherStageCancelled(SimState& s);

}  // namespace q7
