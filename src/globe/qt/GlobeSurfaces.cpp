/*
 * Draws the globe's wire frame and its two markers on a window's picture and shapes. target_ finds
 * a surface's PictureBox and marker shapes, and a null entry skips that part. Turning globes keep
 * one canvas per surface in kept_ and restore it while the snapped view, picture box and vertex
 * count stay the same. Markers are placed after every frame, origin first.
 */
#include "globe/qt/GlobeSurfaces.h"

#include <utility>

#include "platform/qt/PictureBox.h"
#include "state/SurfaceSizes.h"

namespace q7 {

namespace {
QColor qcolor(Rgb rgb) { return QColor::fromRgb(rgb); }
}  // namespace

GlobeSurfaces::GlobeSurfaces(SimState& state, Dialogs& dialogs, const std::string& modelPath,
                             std::function<GlobeTarget(int surface)> target, std::function<bool()> shrink)
    : state_(state), dialogs_(dialogs), modelPath_(modelPath), target_(std::move(target)), shrink_(std::move(shrink)) {}

void GlobeSurfaces::drawGlobe(int surface, double lat, double lon) {
  drawFrame(surface, surfaceFrame(state_, surface, shrink_()), lat, lon);
  placeMarkers(surface, lat, lon);
}

void GlobeSurfaces::drawTurningGlobe(int surface, double lat, double lon) {
  const GlobeView view = keptGlobeView(state_, surfaceFrame(state_, surface, shrink_()), lat, lon);
  PictureBox* pic = target_(surface).picture;
  // at() checks the surface index against kept_'s four entries and throws for any other value.
  Kept& kept = kept_.at(static_cast<size_t>(surface));
  // The canvas is reused only if it is the same box (the QPointer goes null once the box is
  // destroyed), the same snapped view and the same vertex count, which changes when a model loads.
  if (pic != nullptr && kept.box == pic && kept.view == view && kept.vertices == state_.globe_vertex_count) {
    pic->restore(kept.canvas);
  } else {
    drawFrame(surface, view.frame, view.lat, view.lon);
    // With no picture the entry is cleared, so the next call draws again.
    kept = pic != nullptr ? Kept{pic, view, state_.globe_vertex_count, pic->canvas()} : Kept{};
  }
  // Markers use the exact (lat, lon), not the snapped view, so they are set again on every call.
  placeMarkers(surface, lat, lon);
}

void GlobeSurfaces::drawFrame(int surface, const SurfaceFrame& frame, double lat, double lon) {
  const WframeResult r = wframe(state_, frame, lat, lon, segments_, modelPath_);
  if (PictureBox* pic = target_(surface).picture) {
    pic->clear();
    lines_.resize(static_cast<qsizetype>(segments_.size()));
    for (size_t i = 0; i < segments_.size(); ++i) {
      const Segment& g = segments_[i];
      lines_[static_cast<qsizetype>(i)] = QLineF(g.x1, g.y1, g.x2, g.y2);
    }
    pic->lines(lines_, qcolor(kGlobeGrey));
  }
  // wframe sets globe_refused after one refusal, so this message appears once and not on every
  // tick.
  if (!r.refusal.empty()) dialogs_.message(r.refusal, MsgIcon::Error, "error");
}

void GlobeSurfaces::placeMarkers(int surface, double lat, double lon) {
  const bool shrink = shrink_();
  // The origin goes first: myhome offsets the site by the origin point that oo00 has just turned.
  applyMarker(oo00(state_, surface, lat, lon, shrink), surface, kOriginGreen, true);
  applyMarker(myhome(state_, surface, lat, lon, shrink), surface, kSiteRed, false);
}

void GlobeSurfaces::applyMarker(const MarkerPlace& place, int surface, Rgb colour, bool origin) {
  const auto shapeOf = [origin](const GlobeTarget& t) { return origin ? t.origin : t.site; };
  switch (place.action) {
    case MarkerPlace::Action::HideViews:
      for (int s : {kSurface3D, kSurfaceZoom}) {
        if (Shape* shape = shapeOf(target_(s))) shape->setVisible(false);
      }
      break;
    case MarkerPlace::Action::HideSatView:
      if (Shape* shape = shapeOf(target_(kSurfaceSatView))) shape->setVisible(false);
      break;
    case MarkerPlace::Action::DrawCircle:
      if (PictureBox* pic = target_(surface).picture) {
        pic->setFillColor(qcolor(colour));
        pic->circle(place.x, place.y, 2, Qt::black);
      }
      break;
    case MarkerPlace::Action::MoveShape:
      if (Shape* shape = shapeOf(target_(surface))) {
        shape->centreOn(place.x, place.y);
        shape->setVisible(true);
      }
      break;
  }
}

}  // namespace q7
