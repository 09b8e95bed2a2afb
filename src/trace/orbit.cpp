/*
 * Maps one point of the flight path, given in its leg's plane, to every surface of the trace
 * window: the world map, the blue inertial marker, the 3D view, the zoom and the 2D view.
 * nonRotating places the point in the non-rotating frame; orbit then derives the Earth-fixed, view
 * and 2D coordinates from it and writes the inertial and view positions back into SimState. orbit2
 * does only the non-rotating part for a point ahead. viewAxes draws the frame's axes for the 3D
 * view.
 */
#include "trace/orbit.h"

#include <cmath>

#include "elements/flattening.h"
#include "state/helpers.h"
#include "trace/frames.h"

namespace q7 {

namespace {

/// Step 1: from the plane of the leg to the non-rotating frame. With the
/// Earth's flattening the ellipse has turned in its plane and the plane
/// about the Earth's axis since the leg's start.
Vec3 nonRotating(const SimState& s, double p, double q) {
  // Without drift the plane is placed by the launch azimuth, then tilted by the site latitude and
  // turned to the site longitude.
  if (s.node_shift == 0 && s.perigee_shift == 0) {
    return turn_y(turn_x(turn_z({p, 0, q}, s.launch_azimuth), -s.site_lat), s.site_lon);
  }
  // turnedWithEllipse takes and returns q before p; its result swings the node further by
  // node_shift.
  const auto [q1, p1] = turnedWithEllipse(s, q, p);
  return turn_y(turn_x(turn_z({p1, 0, q1}, s.launch_azimuth), -s.site_lat), s.site_lon + s.node_shift);
}

}  // namespace

MapPoint mapPosition(const SimState& s, double lat, double lon) {
  // Longitudes −180..180 span 0..2·map_cx. Example: map_cx 360 and map_cy 180 put lat 0, lon 90 at
  // (540, 178).
  return {s.map_cx + s.map_cx / 180 * lon, s.map_cy - s.map_cy / 90 * lat - 2};
}

double foldAfterBurn(double lon, double stageEarthAngle) {
  return foldWestward(lon - stageEarthAngle);
}

void turnToView2D(const SimState& s, double p, double q, double& p2, double& q2) {
  p2 = p;
  q2 = q;
  if (legAfterBurn(s)) {
    // plane_offset is in degrees. At 90°, p2 becomes q and q2 becomes −p.
    const double b = s.plane_offset / 180 * s.pi;
    p2 = q * std::sin(b) + p * std::cos(b);
    q2 = q * std::cos(b) - p * std::sin(b);
  }
  if (s.perigee_shift != 0) {
    const auto [q3, p3] = turnedWithEllipse(s, q2, p2);
    p2 = p3;
    q2 = q3;
  }
}

OrbitPlot orbit(SimState& s, double& p, double& q, int colour, double rho, bool range) {
  OrbitPlot plot{};
  plot.colour = colour;
  const Vec3 P = nonRotating(s, p, q);

  // Turning back by the Earth's rotation rho gives the Earth-fixed point for the latitude,
  // longitude and map marker.
  const Vec3 E = turn_y(P, -rho);
  XYZ2LATLON(E[0], E[1], E[2], plot.lat, plot.lon);
  plot.map = mapPosition(s, plot.lat, plot.lon);

  if (s.eccentricity < 1) {
    double blat = 0;
    double blon = 0;
    XYZ2LATLON(P[0], P[1], P[2], blat, blon);
    if (legAfterBurn(s)) {
      blon = foldAfterBurn(blon, s.stage_earth_angle);
    }
    plot.blueMarker = true;
    plot.blue = mapPosition(s, blat, blon);
  }
  plot.rangeMarker = range;

  const Vec3 V = turn_x(turn_y(P, -s.view_lon), s.view_lat);
  // Hidden only when the point lies within the Earth's disc as seen and on the far side of the
  // view plane.
  plot.behind = std::sqrt(V[0] * V[0] + V[1] * V[1]) <= s.earth_radius && V[2] < 0;
  if (!plot.behind) {
    plot.x3 = s.view3d_c + V[0] * s.view3d_scale;
    plot.y3 = s.view3d_c - V[1] * s.view3d_scale;
    plot.markerColour = V[2] >= 0 ? 12 : 9;
    if (s.zoom_open == 1) {
      plot.zoom = true;
      plot.xz = s.zoom_c + V[0] * s.zoom_scale;
      plot.yz = s.zoom_c - V[1] * s.zoom_scale;
      if (V[2] >= 0 && s.sat_radius > 0) {
        // Scaling the view vector down to the Earth's radius gives the point under the satellite
        // on the globe's surface; it is drawn only on the viewer's hemisphere, and a zero
        // sat_radius skips it.
        const double k = s.earth_radius / s.sat_radius;
        plot.zoomDot = true;
        plot.dotX = s.zoom_c + V[0] * k * s.zoom_scale;
        plot.dotY = s.zoom_c - V[1] * k * s.zoom_scale;
      }
    }
  }

  double p2 = 0;
  double q2 = 0;
  turnToView2D(s, p, q, p2, q2);
  plot.x2 = s.view2d_cx + q2 * s.view2d_scale;
  plot.y2 = s.view2d_cy - p2 * s.view2d_scale;

  // Element 0 is left at 0; FlightScreen reads the coordinates from elements 1 to 3.
  s.sat_inertial_xyz = {0, P[0], P[1], P[2]};
  s.sat_view_xyz = {0, V[0], V[1], V[2]};
  // The caller's p and q are consumed: they come back as the Earth-fixed latitude and longitude.
  p = plot.lat;
  q = plot.lon;
  return plot;
}

void orbit2(SimState& s, double& p, double& q) {
  const Vec3 P = nonRotating(s, p, q);
  s.ahead_inertial_xyz = {0, P[0], P[1], P[2]};
  XYZ2LATLON(P[0], P[1], P[2], p, q);
}

std::array<AxisLine, 3> viewAxes(const SimState& s) {
  const double c = s.view3d_c;
  const double rad = s.pi / 180;
  const double vlon = -s.view_lon * rad;
  const double vlat = s.view_lat * rad;
  return {{{c, c, c + c * 0.5 * std::cos(vlon), c - c * 0.5 * std::sin(vlon) * std::sin(vlat), 0xFF00FF},
           {c, c, c, c - c * 0.5 * std::cos(vlat), 0x008080},
           {c, c, c + c * 0.5 * std::sin(vlon), c + c * 0.5 * std::cos(vlon) * std::sin(vlat), 0x008000}}};
}

}  // namespace q7
