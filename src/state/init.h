#pragma once
#include <array>
#include <string>

#include "state/SimState.h"

namespace q7 {

/// The texts of the first-stage window's entry boxes, in the order the window
/// lists them; [0] degrees, [1] minutes, [2] seconds.
struct ParameterEntries {
  std::array<std::string, 3> latitude;
  std::array<std::string, 3> longitude;
  std::string altitude;
  std::string velocity;
  std::string azimuth;
  std::string elevation;
  std::array<std::string, 3> vlatitude;
  std::array<std::string, 3> vlongitude;
};

/// What init puts into the input boxes of the windows.
struct InitTexts {
  ParameterEntries parameter;
  /// The view point window's longitude triple.
  std::array<std::string, 3> vpointLongitude;
};

/// Puts the default launch state and view point back and sets column 0 of
/// origin_point to the ground point at latitude 0, longitude 0.
void init(SimState& s);

/// The texts init writes into the boxes, from the state's launch values.
InitTexts initTexts(const SimState& s);

}  // namespace q7
