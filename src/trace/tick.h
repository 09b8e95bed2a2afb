#pragma once
#include <array>
#include <string>

#include "state/SimState.h"

namespace q7 {

/// Integrates steps_per_tick classical Runge–Kutta steps of interval_ms of
/// the two-body motion in the leg's plane. All four stages of a step use the
/// r³ of sat_radius at the start of the step. Returns true when a step ends
/// inside the Earth: that step's position and velocity are not stored, but
/// sat_radius and sat_speed hold its values.
bool integrate(SimState& s);

/// Advances sim_time by one tick (s) and sets earth_angle (deg, 0..360).
void advanceClock(SimState& s);

/// orbit_angle, flight_path_angle and sat_inertial_lat of the present state,
/// and flight_azimuth from a point 0.01° ahead on the orbit equation
/// (which sets ahead_inertial_xyz).
void flightValues(SimState& s);

/// The running values of the trace window.
struct TraceTexts {
  std::string latitude;   ///< "緯度 = …"
  std::string longitude;  ///< "経度 = …"
  std::string velocity;
  std::string altitude;
  std::string radius;
  std::string angle;
  std::string fpa;
  std::string azm;
  std::string time;
  std::array<std::string, 3> t;  ///< hours, minutes, seconds of sim_time
};
/// `lat` and `lon` are the sub-satellite point (deg).
TraceTexts traceTexts(const SimState& s, double lat, double lon);

/// Whether the armed burn point has been reached.
bool burnConditionHolds(const SimState& s);

/// What the further-stage window shows when the burn point is reached.
struct Stage2Texts {
  std::string velocityC, azimuthC, elevationC;
  std::string velocityN, azimuthN, elevationN;
};
Stage2Texts stage2Texts(const SimState& s);

/// The burn point has been reached: stage_state 1, the swept angle added to
/// plane_offset and kept in trigger_swept_angle.
void triggerBurn(SimState& s);

/// Refreshes prev_lat and prev_radius, as on a tick whose armed point was
/// not reached.
void refreshPrevious(SimState& s);

}  // namespace q7
