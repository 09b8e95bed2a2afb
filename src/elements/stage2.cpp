/*
 * Handles a burn from the satellite's present position. furtherStage recomputes the start point
 * and elements there. furtherStageStarted and furtherStageCancelled then set the trace's stage
 * state for an accepted or dismissed further-stage window.
 */
#include "elements/stage2.h"

#include <cmath>

#include "elements/elements.h"
#include "platform/NumberText.h"
#include "state/helpers.h"

namespace q7 {

FurtherStage furtherStage(SimState& s, Dialogs& dialogs, bool bqChecked) {
  FurtherStage out;
  // The site becomes the satellite's present subpoint.
  XYZ2LATLON(s.sat_inertial_xyz[1], s.sat_inertial_xyz[2], s.sat_inertial_xyz[3], s.site_lat, s.site_lon);
  s.start_radius = s.sat_radius;
  s.site_alt = s.start_radius - s.earth_radius;
  // The radius becomes the new start and the altitude above the surface, so the elements start
  // from here.
  elementsFromStart(s, dialogs);
  if (bqChecked && s.eccentricity < 1) {
    QVset(s);
    ABQPSset(s, dialogs);
    out.speedTexts = true;
    out.txtIV = formatNumber(s.launch_speed, "#0.000");
    out.txtRV = "(" + formatNumber(0, "#0.000") + ")";
  }
  const double lat = s.site_lat;
  const double lon = s.site_lon;
  s.earth_angle = earthAngleAt(s);
  s.stage_earth_angle = s.earth_angle;
  s.site_lon = foldWestward(s.site_lon - s.earth_angle);
  inclinationSet(s);
  LANset(s);
  PERset(s);
  s.site_lat = lat;
  s.site_lon = lon;
  return out;
}

void furtherStageStarted(SimState& s) {
  s.stage_state = kStageFurther;
  s.fire_point.clear();
}

void furtherStageCancelled(SimState& s) {
  s.stage_state = 2;
  s.fire_point.clear();
  // Takes back the angle the trigger swept, so the plane returns to where it was.
  s.plane_offset -= s.trigger_swept_angle;
}

}  // namespace q7
