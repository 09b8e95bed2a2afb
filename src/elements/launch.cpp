/*
 * Prepares and runs the launch geometry. firstStage turns the entered launch into elements,
 * applies the target-apogee speed when asked, and resets the clock and window flags for a new
 * trace. orbitEquationPoint evaluates the conic at one angle during the trace. startLeg places the
 * satellite and fixes the leg's drift, reading the start_radius and launch values firstStage
 * leaves.
 */
#include "elements/launch.h"

#include <cmath>

#include "elements/EarthTurn.h"
#include "elements/elements.h"
#include "elements/flattening.h"
#include "platform/NumberText.h"

namespace q7 {

FirstStage firstStage(SimState& s, Dialogs& dialogs, bool qvChecked) {
  FirstStage out;
  // Kept so the target-apogee branch can put back the azimuth and elevation as entered before
  // QVset.
  const double enteredAzimuth = s.launch_azimuth;
  const double enteredElevation = s.launch_elevation;
  s.prev_lat = s.site_lat;

  // The Earth's turn is added only for a launch from the ground; from altitude it is shown as 0.
  if (s.site_alt != 0) {
    out.txtRV = "(" + formatNumber(0, "#0.000") + ")";
  } else {
    out.txtRV = "(" + formatNumber(addEarthTurn(s), "#0.000") + ")";
  }
  out.txtIV = formatNumber(s.launch_speed, "#0.000");
  s.start_radius = s.earth_radius + s.site_alt;
  elementsFromStart(s, dialogs);

  // The target-apogee speed applies only to a horizontal launch on a closed orbit with the box
  // checked; a nonzero elevation instead asks for the box to be unchecked.
  if (s.launch_elevation == 0 && qvChecked && s.eccentricity < 1) {
    s.launch_azimuth = enteredAzimuth;
    s.launch_elevation = enteredElevation;
    QVset(s);
    ABQPSset(s, dialogs);
    out.txtIV = formatNumber(s.launch_speed, "#0.000");
    // The replaced speed already contains everything, so the added turn reads 0.
    out.txtRV = "(" + formatNumber(0, "#0.000") + ")";
  } else if (s.launch_elevation != 0) {
    out.uncheckQV = true;
  }
  out.azimuthTip = formatNumber(s.launch_azimuth, "##0.000");
  out.elevationTip = formatNumber(s.launch_elevation, "#0.000");

  inclinationSet(s);
  LANset(s);
  PERset(s);

  s.interval_ms = 10;
  s.stage_state = kStageFirst;
  s.fire_point.clear();
  s.zoom_open = 0;
  s.satview_open = 0;
  s.plane_offset = 0;
  // Clock and Earth angles restart so the trace begins at time zero.
  s.sim_time = 0;
  s.earth_angle = 0;
  s.stage_earth_angle = 0;
  return out;
}

bool orbitEquationPoint(SimState& s) {
  const double rad = s.pi / 180;
  // r = p / (1 + e cos θ) with θ = orbit_angle + start_anomaly, both in degrees.
  s.sat_radius = s.semi_latus / (1 + s.eccentricity * std::cos((s.orbit_angle + s.start_anomaly) * rad));
  // The speed scales inversely with the radius: at twice start_radius it is half of launch_speed.
  s.sat_speed = s.start_radius * s.launch_speed / s.sat_radius;
  // See kSurfaceTolerance: a grazing point does not count as inside.
  return s.sat_radius < s.earth_radius - kSurfaceTolerance;
}

void startLeg(SimState& s) {
  // vx is the radial part and vy the downrange part; elevation 0 puts all the speed into vy.
  const double gamma = s.launch_elevation / 180 * s.pi;
  s.plane_vx = s.launch_speed * std::sin(gamma);
  s.plane_vy = s.launch_speed * std::cos(gamma);
  s.plane_x = s.start_radius;
  s.plane_y = 0;
  s.sat_radius = s.start_radius;
  startDrift(s);
}

}  // namespace q7
