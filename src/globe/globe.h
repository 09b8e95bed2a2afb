#pragma once
#include <string>
#include <vector>

#include "platform/Colors.h"
#include "platform/TextFile.h"
#include "state/SimState.h"

namespace q7 {

/// Globe surfaces: 0 view point preview, 1 3D orbit view, 2 3D zoom,
/// 3 satellite view.
enum GlobeSurface : int { kSurfaceVPoint = 0, kSurface3D = 1, kSurfaceZoom = 2, kSurfaceSatView = 3 };

/// Centre C (px), scale (px per km) and clear colour of a surface. On the
/// satellite view the scale includes the perspective factor
/// globe_radius / sat_radius while shrink (the perspective check box) is on.
struct SurfaceFrame {
  double c;
  double scale;
  Rgb clear;
};
SurfaceFrame surfaceFrame(const SimState& s, int surface, bool shrink);

/// A line between two pixel positions.
struct Segment {
  double x1, y1, x2, y2;
};

enum class GlobeLoad { Loaded, Empty, Refused };

/// The largest model file read: 20 000 vertices and 20 000 faces of short
/// numbers stay well below it.
inline constexpr size_t kGlobeMaxBytes = 4u << 20;

/// Reads the model file into the globe tables. A file at its end at once is
/// Empty (nothing read). A malformed file (a field that is not a number, a
/// count outside 0..20000, a corner count other than 3 or 4, a vertex number
/// outside 0..N−1, a file that ends early) is Refused, with the reason in
/// `problem`, and the tables are left empty. A file that cannot be opened
/// throws RuntimeError with error 53, 70 or 75 (75 also for a folder, a pipe,
/// a device or a file over kGlobeMaxBytes, refused without reading it).
GlobeLoad loadGlobe(SimState& s, const std::string& path, std::string& problem);
/// The same from a reader already open.
GlobeLoad loadGlobe(SimState& s, FieldReader& reader, std::string& problem);

/// What a globe drawing asks of its surface.
struct WframeResult {
  Rgb clear;            ///< clear the surface to this colour first
  std::string refusal;  ///< not empty: the model was refused just now; tell the user
};

/// The wireframe globe seen from (lat, lon) in degrees on a surface: reads
/// the model on the first call, turns and tilts every vertex, flags the faces
/// that turn away and puts the outlines of the others, in pixels, into `out`
/// (cleared first; its capacity is kept, so repeated calls do not allocate).
/// Lines are drawn in grey #808080.
WframeResult wframe(SimState& s, int surface, double lat, double lon, bool shrink,
                    std::vector<Segment>& out, const std::string& modelPath = "planets2.csv");

/// The same from a frame given whole (a rounded one, see keptGlobeView).
WframeResult wframe(SimState& s, const SurfaceFrame& frame, double lat, double lon, std::vector<Segment>& out,
                    const std::string& modelPath = "planets2.csv");

/// The view a globe that turns with the flight is drawn at: (lat, lon) in
/// degrees and the surface's frame, rounded to steps that move no point of
/// the drawing by more than half of kGlobeStepPx. The zoom and the satellite
/// view turn a little at every timer event; the drawing is kept while this
/// view stays the same, and two drawings at one view are the same pixels.
struct GlobeView {
  double lat = 0;
  double lon = 0;
  SurfaceFrame frame{0, 0, 0};
  bool operator==(const GlobeView& o) const {
    return lat == o.lat && lon == o.lon && frame.c == o.frame.c && frame.scale == o.frame.scale &&
           frame.clear == o.frame.clear;
  }
};
inline constexpr double kGlobeStepPx = 0.25;
/// A globe of less than a pixel's radius is drawn at its exact view.
GlobeView keptGlobeView(const SimState& s, const SurfaceFrame& exact, double lat, double lon);

/// Where a reference marker goes.
struct MarkerPlace {
  enum class Action {
    HideViews,    ///< far side: hide this marker's shapes on surfaces 1 and 2
    HideSatView,  ///< hide this marker's shape on the satellite view
    DrawCircle,   ///< preview: draw a circle of radius 2 px at (x, y)
    MoveShape,    ///< centre this marker's shape on (x, y) and show it
  };
  Action action;
  double x = 0;
  double y = 0;
};

/// The green marker at latitude 0, longitude 0, for the view (lat, lon).
MarkerPlace oo00(SimState& s, int surface, double lat, double lon, bool shrink);
/// The red marker at the launch site; call right after oo00 with the same view.
MarkerPlace myhome(SimState& s, int surface, double lat, double lon, bool shrink);

inline constexpr Rgb kGlobeGrey = 0x808080;
inline constexpr Rgb kOriginGreen = 0x00FF00;
inline constexpr Rgb kSiteRed = 0xFF0000;

}  // namespace q7
