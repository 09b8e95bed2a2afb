#pragma once

// Tolerances of the tests, in the unit of the value compared. Two kinds:
// rounding (the same computation done another way agrees to the last bits
// of a double) and shown (half the last digit the program displays).
namespace q7::test {

/// Rounding of a double computation.
inline constexpr double kRoundingDeg = 1e-9;   ///< deg
inline constexpr double kRoundingRad = 1e-12;  ///< rad
inline constexpr double kRoundingKm = 1e-9;    ///< km
inline constexpr double kRoundingPx = 1e-9;    ///< px
inline constexpr double kRoundingDays = 1e-9;  ///< days (a Julian date: 0.1 ms)

/// Half the last digit shown.
inline constexpr double kShownKm = 0.05;       ///< km, values shown to 0.1 km
inline constexpr double kShownDeg = 0.00005;   ///< deg, angles of the element set (4 decimals)
inline constexpr double kShownSec = 0.05;      ///< s, times shown to 0.1 s

}  // namespace q7::test
