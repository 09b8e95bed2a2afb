#include "shell/Q7App.h"

#include <QApplication>
#include <QWidget>

#include "globe/frmVPoint.h"
#include "input/frmParameter.h"
#include "platform/qt/PictureBox.h"
#include "shell/About.h"
#include "state/init.h"
#include "state/start.h"

namespace q7 {

Q7App::Q7App(Dialogs& dialogs, const Clock& clock, Launcher& launcher)
    : dialogs_(dialogs), clock_(clock), launcher_(launcher) {}

Q7App::~Q7App() = default;

frmParameter& Q7App::parameterWindow() {
  if (!parameter_) parameter_ = std::make_unique<frmParameter>(*this);
  return *parameter_;
}

frmVPoint& Q7App::vpointWindow() {
  if (!vpoint_) vpoint_ = std::make_unique<frmVPoint>(*this);
  return *vpoint_;
}

void Q7App::Main() {
  startState(state_);
  parameterWindow();
  vpointWindow();
  init();
  parameterWindow().show();
}

void Q7App::init() {
  q7::init(state_);
  frmParameter& w = parameterWindow();
  const InitTexts texts = initTexts(state_);
  w.setEntries(texts.parameter);
  w.chkQV->setChecked(false);
  if (vpoint_) {
    for (size_t i = 0; i < 3; ++i) vpoint_->txtLongitude[i]->setText(QString::fromStdString(texts.vpointLongitude[i]));
  }
}

Q7App::GlobeTarget Q7App::globeTarget(int surface) {
  GlobeTarget t;
  if (surface == kSurfaceVPoint && vpoint_) t.picture = vpoint_->picVPoint;
  return t;
}

bool Q7App::shrinkChecked() { return true; }

namespace {
QColor qcolor(Rgb rgb) { return QColor::fromRgb(rgb); }
}  // namespace

void Q7App::drawGlobe(int surface, double lat, double lon) {
  const bool shrink = shrinkChecked();
  const WframeResult r = wframe(state_, surface, lat, lon, shrink, globeSegments_, globeModelPath);
  GlobeTarget target = globeTarget(surface);
  if (target.picture != nullptr) {
    PictureBox& pic = *target.picture;
    pic.clear();
    globeLines_.resize(static_cast<qsizetype>(globeSegments_.size()));
    for (size_t i = 0; i < globeSegments_.size(); ++i) {
      const Segment& g = globeSegments_[i];
      globeLines_[static_cast<qsizetype>(i)] = QLineF(g.x1, g.y1, g.x2, g.y2);
    }
    pic.lines(globeLines_, qcolor(kGlobeGrey));
  }
  if (!r.refusal.empty()) dialogs_.message(r.refusal, MsgIcon::Error, "error");
  applyMarker(oo00(state_, surface, lat, lon, shrink), surface, kOriginGreen, true);
  applyMarker(myhome(state_, surface, lat, lon, shrink), surface, kSiteRed, false);
}

void Q7App::applyMarker(const MarkerPlace& place, int surface, Rgb colour, bool origin) {
  const auto shapeOf = [origin](const GlobeTarget& t) { return origin ? t.origin : t.site; };
  switch (place.action) {
    case MarkerPlace::Action::HideViews:
      for (int s : {kSurface3D, kSurfaceZoom}) {
        if (Shape* shape = shapeOf(globeTarget(s))) shape->setVisible(false);
      }
      break;
    case MarkerPlace::Action::HideSatView:
      if (Shape* shape = shapeOf(globeTarget(kSurfaceSatView))) shape->setVisible(false);
      break;
    case MarkerPlace::Action::DrawCircle:
      if (PictureBox* pic = globeTarget(surface).picture) {
        pic->setFillColor(qcolor(colour));
        pic->circle(place.x, place.y, 2, Qt::black);
      }
      break;
    case MarkerPlace::Action::MoveShape:
      if (Shape* shape = shapeOf(globeTarget(surface))) {
        shape->centreOn(place.x, place.y);
        shape->setVisible(true);
      }
      break;
  }
}

void Q7App::viewPointClosed() {
  frmParameter& p = parameterWindow();
  p.cmdConfirm->setEnabled(true);
  p.cmdReset->setEnabled(true);
  p.cmdOK->setEnabled(true);
  if (vpoint_) {
    vpoint_->hide();
    vpoint_.release()->deleteLater();
  }
}

void Q7App::showAbout() { dialogs_.message(aboutText(), MsgIcon::Information, "version"); }

void Q7App::quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  QCoreApplication::exit(0);
}

}  // namespace q7
