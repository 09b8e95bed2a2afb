#pragma once
#include "state/SimState.h"

namespace q7 {

/// Sets pi and the physical constants.
void setConstants(SimState& s);

/// Sets the half-sizes and scales of the drawing surfaces from their inner
/// sizes in pixels.
void setGeometry(SimState& s, SurfaceSize vpoint, SurfaceSize view3d, SurfaceSize view2d,
                 SurfaceSize map, SurfaceSize zoom, SurfaceSize satview);

/// The start-up computation: constants, geometry from the design sizes,
/// the defaults of init, the splash tick count.
void startState(SimState& s);

}  // namespace q7
