#pragma once
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "sky/passes.h"
#include "state/SimState.h"

namespace q7 {

/// The program's own flight ahead of its present state, tick by tick as the
/// trace flies it (nothing drawn, nobody told, no burn armed): where the
/// satellite stands over the program's turning Earth.
struct FlownPath {
  SkyTime from;     ///< the moment of the first point: the next tick's (launch + time flown + a tick)
  double step = 0;  ///< s between points: one tick
  /// Earth-fixed (km): the flight's latitude and longitude on its spherical
  /// Earth at its distance from the centre.
  std::vector<std::array<double, 3>> points;
  bool ended = false;  ///< the flight met the Earth within the span
};

/// Flies a copy of `s` (the flight's state at the flight's moment `moment`)
/// for `days`; `cancel`, when set, stops it early.
FlownPath flyAhead(const SimState& s, SkyTime moment, double days, const std::atomic<bool>* cancel = nullptr);

/// The flown path as the pass search sees it: between ticks the position
/// from the cubic through the four nearest (metres off for a low orbit's
/// seven-second tick); none outside the path.
PassTarget passTargetOf(const std::shared_ptr<const FlownPath>& path);

}  // namespace q7
