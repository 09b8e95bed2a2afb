#pragma once
#include <cstdint>
#include <string>

#include "platform/Dialogs.h"
#include "state/SimState.h"

namespace q7 {

/// The texts of the further-stage burn boxes.
struct Stage2Entries {
  std::string velocity;
  std::string azimuth;
  std::string elevation;
};

/// Checks the further-stage burn in its fixed order (speed, azimuth,
/// elevation). With `circle` the speed is the circular speed at sat_radius,
/// with `bq` the present sat_speed, and either makes the elevation 0 without
/// reading its box. On success launch_speed, launch_azimuth and
/// launch_elevation take the new burn and the result is 0; otherwise the
/// message of the entry at fault is shown and the result is 1.
std::int16_t para_chk2(SimState& s, const Stage2Entries& e, bool circle, bool bq, Dialogs& dialogs);

/// The answer of the target-apogee box of a further stage: it must be a
/// number greater than the present radius. Returns whether the box stays
/// checked; an empty answer (Cancel) unchecks it silently.
bool stage2TargetApogeeAnswer(SimState& s, const std::string& answer, Dialogs& dialogs);

}  // namespace q7
