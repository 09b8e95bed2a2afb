#pragma once
#include "state/SimState.h"

namespace q7 {

/// Adds the ground's eastward speed at site_lat to a launch from the ground:
/// launch_speed (km/s), launch_azimuth and launch_elevation (deg) become the
/// velocity in the non-rotating frame. Returns the speed gained, km/s.
double addEarthTurn(SimState& s);

}  // namespace q7
