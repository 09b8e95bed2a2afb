#pragma once
#include <QImage>
#include <QLineF>
#include <QPointer>
#include <QVector>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "globe/globe.h"
#include "platform/Dialogs.h"
#include "state/SimState.h"

namespace q7 {

class PictureBox;
class Shape;

/// The picture and marker shapes of a globe surface; null where its window
/// does not exist (the view point's surface has no shapes).
struct GlobeTarget {
  PictureBox* picture = nullptr;
  Shape* origin = nullptr;
  Shape* site = nullptr;
};

/// Draws the globe model and its two reference markers on the surfaces of
/// whichever windows exist: the wire frame and markers the core returns,
/// put on a surface's picture and shapes.
class GlobeSurfaces {
 public:
  /// `target` finds a surface's picture and shapes; `shrink` reads the
  /// shrink box the views share; `modelPath` is the globe model's file.
  GlobeSurfaces(SimState& state, Dialogs& dialogs, const std::string& modelPath,
                std::function<GlobeTarget(int surface)> target, std::function<bool()> shrink);

  /// Draws the globe and its two reference markers on a surface, seen from
  /// (lat, lon) in degrees.
  void drawGlobe(int surface, double lat, double lon);
  /// The same for a globe that turns with the flight (the zoom, the
  /// satellite view): drawn at its kept view (keptGlobeView) and kept as a
  /// picture, drawn anew only when that view changes. The markers stand
  /// where (lat, lon) puts them.
  void drawTurningGlobe(int surface, double lat, double lon);
  /// Places only the two reference markers of a surface.
  void placeMarkers(int surface, double lat, double lon);

 private:
  /// Draws the wire frame in `frame` on the surface's picture, if any.
  void drawFrame(int surface, const SurfaceFrame& frame, double lat, double lon);
  void applyMarker(const MarkerPlace& place, int surface, Rgb colour, bool origin);

  SimState& state_;
  Dialogs& dialogs_;
  const std::string& modelPath_;
  std::function<GlobeTarget(int)> target_;
  std::function<bool()> shrink_;
  // Buffers kept between calls so that a tick allocates nothing.
  std::vector<Segment> segments_;
  QVector<QLineF> lines_;
  /// A turning globe's last drawing: the picture it went on, its view and
  /// the canvas right after it.
  struct Kept {
    QPointer<PictureBox> box;
    GlobeView view;
    int vertices = 0;
    QImage canvas;
  };
  std::array<Kept, 4> kept_;
};

}  // namespace q7
