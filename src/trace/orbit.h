#pragma once
#include <array>

#include "platform/Colors.h"
#include "state/SimState.h"

namespace q7 {

/// World-map pixel of a latitude and longitude (deg); the equator lies two
/// rows above the map's centre row.
struct MapPoint {
  double x;
  double y;
};
MapPoint mapPosition(const SimState& s, double lat, double lon);

/// Longitude (deg) of the blue marker after a burn: the non-rotating longitude
/// less the Earth's turn at the burn, folded once by 360 below −360 and once
/// more below −180 (−180 itself stays).
double foldAfterBurn(double lon, double stageEarthAngle);

/// Where one point of the path goes on the trace window's surfaces.
struct OrbitPlot {
  int colour;           ///< colour number of the track
  double lat, lon;      ///< deg, Earth-fixed at the rotation angle
  MapPoint map;         ///< pixel on the world map; shaMap (and shaMapR with range) centre here
  bool blueMarker;      ///< move shaMap2 (only for an ellipse)
  MapPoint blue;        ///< where shaMap2 goes
  bool rangeMarker;     ///< centre shaMapR on `map`
  bool behind;          ///< behind the Earth's disc: hide sha3D, linR (and the zoom's)
  double x3, y3;        ///< pixel on pic3D: pset, sha3D, end of linR
  int markerColour;     ///< 12 on the viewer's side, 9 behind the centre plane
  bool zoom;            ///< the 3D zoom is open and the point is not behind
  double xz, yz;        ///< sha3Z and the zoom's linR end
  bool zoomDot;         ///< draw the black projection dot at (dotX, dotY)
  double dotX, dotY;
  double x2, y2;        ///< pixel on pic2D: pset and sha2D
};

/// A point of the leg's plane (p along the downrange axis, q along the start
/// radius, km) in the 2D view's axes: after a burn turned by plane_offset so
/// that every leg is drawn in the first leg's orientation.
void turnToView2D(const SimState& s, double p, double q, double& p2, double& q2);

/// Carries the point (p along the downrange axis, q along the start radius,
/// km, in the current leg's plane) to the non-rotating frame, the Earth
/// turned by rho (deg) and the view frame. Stores sat_inertial_xyz and
/// sat_view_xyz; on return p is the latitude and q the longitude (deg) on the
/// turned Earth. `range` is the coverage check box.
OrbitPlot orbit(SimState& s, double& p, double& q, int colour, double rho, bool range);

/// The same point in the non-rotating frame only: stores ahead_inertial_xyz
/// and returns its latitude in p and longitude in q (deg).
void orbit2(SimState& s, double& p, double& q);

/// One of the three axes drawn from the 3D view's centre as a flight opens.
struct AxisLine {
  double x1, y1, x2, y2;  ///< pixels on pic3D
  Rgb colour;
};
/// The axes of the non-rotating frame seen from the view point (view_lat,
/// view_lon), each half the view's radius long: towards longitude 0
/// (magenta), the north pole (teal) and longitude 90° east (green).
std::array<AxisLine, 3> viewAxes(const SimState& s);

}  // namespace q7
