#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "state/SurfaceSizes.h"

namespace q7 {

/// Where the flight stands between burns (SimState::stage_state).
/// The first stage flies; no burn has been reached yet.
inline constexpr std::int16_t kStageFirst = 0;
/// An armed burn point has been reached: the further-stage window is open.
inline constexpr std::int16_t kStageBurnReached = 1;
/// A further stage has started (or its window was cancelled).
inline constexpr std::int16_t kStageFurther = 2;

/// The one record every routine works on. Angles in degrees, lengths in km
/// from the Earth's centre unless named an altitude, speeds in km/s, times in s.
/// Fields without a start value are 0 (texts empty) until their first writer.
struct SimState {
  // Constants (set once at start-up).
  double pi = 0;
  double earth_radius = 0;      ///< km
  double gm = 0;                ///< km³/s²
  double sidereal_day = 0;      ///< s
  double steps_per_tick = 0;    ///< integration steps per trace tick
  double rotation_speed = 0;    ///< km/s, ground speed at the equator
  double globe_radius = 0;      ///< km, numerator of the satellite view's perspective factor
  double geo_radius = 0;        ///< km, geostationary orbit radius

  // Drawing geometry (px and px per km).
  double vpoint_c = 0;
  double view3d_c = 0;
  double view2d_cx = 0;
  double view2d_cy = 0;
  double map_cx = 0;
  double map_cy = 0;
  double zoom_c = 0;
  double satview_c = 0;
  double vpoint_scale = 0;
  double view3d_scale = 0;
  double view2d_scale = 0;
  double zoom_scale = 0;
  double satview_scale = 0;

  // Launch state.
  double site_lat = 0;          ///< deg, north positive
  double site_lon = 0;          ///< deg, east positive
  double site_alt = 0;          ///< km above earth_radius
  double launch_speed = 0;      ///< km/s
  double launch_azimuth = 0;    ///< deg, counter-clockwise from east
  double launch_elevation = 0;  ///< deg above the local horizontal
  double view_lat = 0;          ///< deg
  double view_lon = 0;          ///< deg
  double target_apogee = 0;     ///< km from the Earth's centre

  /// Working values of the degrees-minutes-seconds reading: [1] degrees,
  /// [2] minutes, [3] seconds as read, [0] the combined signed angle.
  std::array<double, 4> lat_dms{};
  std::array<double, 4> lon_dms{};

  // Orbital elements of the current stage.
  double start_radius = 0;      ///< km
  double semi_latus = 0;        ///< km
  double eccentricity = 0;
  double start_anomaly = 0;     ///< deg, true anomaly of the start point
  double semi_major = 0;        ///< km
  double semi_minor = 0;        ///< km
  double apogee_radius = 0;     ///< km, 0 unless an ellipse
  double period = 0;            ///< s, 0 unless an ellipse
  double inclination = 0;       ///< deg
  double node_lon = 0;          ///< deg, ascending node on the Earth at the stage start
  double perigee_arg = 0;       ///< deg, from the node to the start point

  // Flight state.
  double interval_ms = 0;
  double sim_time = 0;          ///< s since the first-stage launch
  double earth_angle = 0;       ///< deg, 0 <= angle < 360
  double stage_earth_angle = 0; ///< deg
  double plane_x = 0;           ///< km, orbit-plane frame of the stage
  double plane_y = 0;
  double plane_vx = 0;          ///< km/s
  double plane_vy = 0;
  double sat_radius = 0;        ///< km
  double sat_speed = 0;         ///< km/s
  double orbit_angle = 0;       ///< deg from the stage's start point
  double plane_offset = 0;      ///< deg
  double trigger_swept_angle = 0;
  std::int16_t stage_state = 0;  ///< kStageFirst, kStageBurnReached or kStageFurther
  std::string fire_point;       ///< "", "I", "A", "D", "F" or "N"
  double prev_lat = 0;
  double prev_radius = 0;
  /// Index 0 unused; 1..3 are x, y, z.
  std::array<double, 4> sat_inertial_xyz{};
  std::array<double, 4> sat_view_xyz{};
  std::array<double, 4> ahead_inertial_xyz{};

  double sat_inertial_lat = 0;    ///< deg, latitude of sat_inertial_xyz
  double flight_path_angle = 0;   ///< deg, never negative
  double flight_azimuth = 0;      ///< deg, from east towards north, 0..360

  /// The further-stage burn as read from its window.
  double stage2_speed = 0;        ///< km/s
  double stage2_azimuth = 0;      ///< deg
  double stage2_elevation = 0;    ///< deg

  /// The Earth's flattening (J2): off, the Earth is a point mass and every
  /// value below stays 0. On, the leg's plane turns about the Earth's axis
  /// and its ellipse about the plane's normal at the first-order secular
  /// rates of the leg's elements (trace/flattening.h).
  bool flattening = false;
  double node_rate = 0;       ///< deg/s, eastward turn of the leg's plane
  double perigee_rate = 0;    ///< deg/s, turn of the ellipse in the direction of flight
  double motion_gain = 0;     ///< the mean anomaly's rate over the two-body mean motion, less 1
  double leg_start_time = 0;  ///< s, sim_time at the leg's start
  double node_shift = 0;      ///< deg, the plane's turn since the leg's start
  double perigee_shift = 0;   ///< deg, the ellipse's turn since the leg's start

  // Windows and lists.
  std::int16_t satview_open = 0;
  std::int16_t zoom_open = 0;
  /// Up to 30 presets of 11 texts; row k + 1 is list item k (row 0 unused).
  std::array<std::array<std::string, 11>, 31> presets{};
  std::int16_t preset_count = 0;
  std::int16_t splash_ticks = 0;

  // Clock and epoch. Index 0 unused.
  std::array<std::int16_t, 4> date_parts{};  ///< 1 year, 2 month, 3 day
  std::array<std::int16_t, 4> time_parts{};  ///< 1 hour, 2 minute, 3 second
  double jd_year_start = 0;
  double jd_now = 0;

  /// Globe model rows 0..kGlobeRows: row 0 the header, rows 1.. the records.
  static constexpr int kGlobeRows = 20000;
  std::int16_t globe_vertex_count = 0;
  std::int16_t globe_face_count = 0;
  /// x, y, z in model units (100 = one Earth radius).
  std::vector<std::array<double, 3>> globe_vertices =
      std::vector<std::array<double, 3>>(kGlobeRows + 1);
  /// [1] corner count, [2..5] vertex numbers (0-based), [6] 1 when turned away.
  std::vector<std::array<double, 7>> globe_faces = std::vector<std::array<double, 7>>(kGlobeRows + 1);
  std::vector<std::array<double, 3>> globe_turned = std::vector<std::array<double, 3>>(kGlobeRows + 1);
  std::vector<std::array<double, 3>> globe_view = std::vector<std::array<double, 3>>(kGlobeRows + 1);
  /// Set when the model file was refused as malformed; it is not read again.
  bool globe_refused = false;

  /// Marker tables, [coordinate 1..3][column 0..2]; row 0 unused.
  std::array<std::array<double, 3>, 4> origin_point{};
  std::array<std::array<double, 3>, 4> site_point{};
};

}  // namespace q7
