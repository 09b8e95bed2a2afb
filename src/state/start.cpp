/*
 * Fills a fresh SimState at start-up: the physical constants first, then each drawing surface's
 * centre and scale, then init's defaults, which need earth_radius from the constants.
 */
#include "state/start.h"

#include <cmath>

#include "state/init.h"

namespace q7 {

void setConstants(SimState& s) {
  s.pi = 4 * std::atan(1.0);
  s.earth_radius = 6378;
  s.gm = 398600.528335;
  s.sidereal_day = 86160;
  // 86160 / 120 gives 718 steps per tick.
  s.steps_per_tick = s.sidereal_day / 120;
  s.rotation_speed = 2 * s.pi * s.earth_radius / s.sidereal_day;
  s.globe_radius = s.earth_radius;
  s.geo_radius = 42164;
}

void setGeometry(SimState& s, SurfaceSize vpoint, SurfaceSize view3d, SurfaceSize view2d,
                 SurfaceSize map, SurfaceSize zoom, SurfaceSize satview) {
  s.vpoint_c = vpoint.width / 2.0;
  s.view3d_c = view3d.width / 2.0;
  s.view2d_cx = view2d.width / 2.0;
  s.view2d_cy = view2d.height / 2.0;
  s.map_cx = map.width / 2.0;
  s.map_cy = map.height / 2.0;
  s.zoom_c = zoom.width / 2.0;
  s.satview_c = satview.width / 2.0;
  // Each scale is pixels per km: the half-width spans 10000 km here, 45000 km in the 3D view and
  // 90000 km in the 2D view, whose scale comes from its width alone.
  s.vpoint_scale = s.vpoint_c / 10000;
  s.view3d_scale = s.view3d_c / 45000;
  s.view2d_scale = s.view2d_cx / 90000;
  s.zoom_scale = s.zoom_c / 10000;
  s.satview_scale = s.satview_c / 10000;
}

void startState(SimState& s) {
  setConstants(s);
  setGeometry(s, kPicVPoint, kPic3D, kPic2D, kPicMap, kPic3DZoom, kPicSatView);
  init(s);
  s.splash_ticks = 0;
}

}  // namespace q7
