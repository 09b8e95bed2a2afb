/*
 * Advances a flight's state by one timer tick and derives what that tick shows. integrate moves
 * position and velocity in the orbit plane and reports a collision, advanceClock moves the clock
 * and the Earth's turn, and flightValues turns the new position into angles. traceTexts and
 * stage2Texts then format these values. burnConditionHolds compares the present latitude and
 * radius with prev_lat and prev_radius, so those must still hold the previous tick's values when
 * it runs; refreshPrevious stores the present ones.
 */
#include "trace/tick.h"

#include <cmath>

#include "platform/NumberText.h"
#include "state/helpers.h"
#include "trace/orbit.h"

namespace q7 {

bool integrate(SimState& s) {
  // With the Earth's flattening the satellite runs along its ellipse at
  // the mean anomaly's rate, a little off the two-body mean motion.
  const double h = s.motion_gain != 0 ? s.interval_ms / 1000 * (1 + s.motion_gain) : s.interval_ms / 1000;
  // The count is truncated from steps_per_tick; at zero or below the loop does not run, the
  // position and velocity are written back unchanged, and false is returned.
  const int steps = static_cast<int>(s.steps_per_tick);
  const double gm = s.gm;
  double x = s.plane_x, y = s.plane_y, vx = s.plane_vx, vy = s.plane_vy;
  double r = s.sat_radius;
  for (int i = 0; i < steps; ++i) {
    const double g = gm / (r * r * r) * h;  // the same r³ for all four stages
    const double k1x = vx * h, k1y = vy * h;
    const double k1vx = -g * x, k1vy = -g * y;
    const double k2x = (vx + k1vx / 2) * h, k2y = (vy + k1vy / 2) * h;
    const double k2vx = -g * (x + k1x / 2), k2vy = -g * (y + k1y / 2);
    const double k3x = (vx + k2vx / 2) * h, k3y = (vy + k2vy / 2) * h;
    const double k3vx = -g * (x + k2x / 2), k3vy = -g * (y + k2y / 2);
    const double k4x = (vx + k3vx) * h, k4y = (vy + k3vy) * h;
    const double k4vx = -g * (x + k3x), k4vy = -g * (y + k3y);
    const double nx = x + (k1x + 2 * k2x + 2 * k3x + k4x) / 6;
    const double ny = y + (k1y + 2 * k2y + 2 * k3y + k4y) / 6;
    const double nvx = vx + (k1vx + 2 * k2vx + 2 * k3vx + k4vx) / 6;
    const double nvy = vy + (k1vy + 2 * k2vy + 2 * k3vy + k4vy) / 6;
    r = std::sqrt(nx * nx + ny * ny);
    s.sat_radius = r;
    s.sat_speed = std::sqrt(nvx * nvx + nvy * nvy);
    // The first step that ends inside the Earth stops the loop, so the steps after it are never
    // run.
    if (r < s.earth_radius) {
      s.plane_x = x;
      s.plane_y = y;
      s.plane_vx = vx;
      s.plane_vy = vy;
      return true;
    }
    x = nx;
    y = ny;
    vx = nvx;
    vy = nvy;
  }
  s.plane_x = x;
  s.plane_y = y;
  s.plane_vx = vx;
  s.plane_vy = vy;
  return false;
}

void advanceClock(SimState& s) {
  // Unlike integrate's step, this ignores motion_gain: with interval_ms 100 and steps_per_tick 10,
  // the clock gains 1 s.
  s.sim_time += s.interval_ms / 1000 * s.steps_per_tick;
  s.earth_angle = earthAngleAt(s);
}

void flightValues(SimState& s) {
  const double deg = 180 / s.pi;
  // Acos gives 0..180°, so a point below the x axis is mirrored: for x = 0 and y = −r, 90° becomes
  // 270°.
  s.orbit_angle = Acos(s.plane_x / s.sat_radius) * deg;
  if (s.plane_y < 0) s.orbit_angle = 360 - s.orbit_angle;
  // sqrt(gm · semi_latus) is the angular momentum per unit mass, and dividing it by r·v gives the
  // cosine of the angle between the velocity and the local horizontal.
  s.flight_path_angle = Acos(std::sqrt(s.gm * s.semi_latus) / (s.sat_radius * s.sat_speed)) * deg;
  double lon = 0;
  XYZ2LATLON(s.sat_inertial_xyz[1], s.sat_inertial_xyz[2], s.sat_inertial_xyz[3], s.sat_inertial_lat, lon);
  const double ahead = s.orbit_angle + 0.01;
  // The conic equation r = p / (1 + e cos ν) is evaluated at the anomaly 0.01° ahead, shifted by
  // start_anomaly.
  const double ra = s.semi_latus / (1 + s.eccentricity * std::cos((ahead + s.start_anomaly) / deg));
  double p = ra * std::sin(ahead / deg);
  double q = ra * std::cos(ahead / deg);
  orbit2(s, p, q);
  azimuthset2(p, s.sat_inertial_lat, s.inclination, s.flight_azimuth);
}

TraceTexts traceTexts(const SimState& s, double lat, double lon) {
  TraceTexts t;
  t.latitude = "緯度 = " + formatNumber(lat, "##0.0");
  t.longitude = "経度 = " + formatNumber(lon, "##0.0");
  t.velocity = formatNumber(s.sat_speed, "##0.000");
  t.altitude = formatNumber(s.sat_radius - s.earth_radius, "######0.0");
  t.radius = formatNumber(s.sat_radius, "######0.0");
  t.angle = formatNumber(s.orbit_angle + s.start_anomaly, "##0.0");
  t.fpa = formatNumber(s.flight_path_angle, "##0.0");
  t.azm = formatNumber(s.flight_azimuth, "##0.0");
  t.time = formatNumber(s.sim_time, "######0.0");
  const double time = s.sim_time;
  // The parts are floored, not rounded: 3725.9 s gives 1 h, 2 min, 5 s.
  const double H = std::floor(time / 3600);
  const double M = std::floor((time - 3600 * H) / 60);
  const double S = std::floor(time - (3600 * H + 60 * M));
  t.t = {formatNumber(H, "#0"), formatNumber(M, "#0"), formatNumber(S, "#0")};
  return t;
}

bool burnConditionHolds(const SimState& s) {
  const std::string& f = s.fire_point;
  // Each code tests the present values against the previous tick's values; any other code never
  // fires.
  if (f == "I") return true;
  if (f == "A") return s.prev_lat < 0 && s.sat_inertial_lat >= 0;
  if (f == "D") return s.prev_lat > 0 && s.sat_inertial_lat <= 0;
  // F fires on the first tick the radius falls while it still exceeds 99% of apogee_radius.
  if (f == "F") return s.sat_radius < s.prev_radius && s.sat_radius > s.apogee_radius * 0.99;
  if (f == "N") return s.sat_radius > s.prev_radius && s.sat_radius < s.start_radius * 1.01;
  return false;
}

Stage2Texts stage2Texts(const SimState& s) {
  return {formatNumber(s.sat_speed, "##0.000"),         formatNumber(s.flight_azimuth, "##0.000000"),
          formatNumber(s.flight_path_angle, "##0.000000"), formatNumber(0, "##0.000"),
          formatNumber(s.flight_azimuth, "##0.000000"), formatNumber(s.flight_path_angle, "##0.000000")};
}

void triggerBurn(SimState& s) {
  s.stage_state = kStageBurnReached;
  s.plane_offset += s.orbit_angle;
  s.trigger_swept_angle = s.orbit_angle;
}

void refreshPrevious(SimState& s) {
  s.prev_lat = s.sat_inertial_lat;
  s.prev_radius = s.sat_radius;
}

}  // namespace q7
