/*
 * Sits between a Flight and its Qt windows: the trace window, the satellite view, the 3D zoom and
 * the further-stage dialog. Each window is created on first use. The Flight pushes every plotted
 * point through the sink set in the constructor into drawPoint. traceTick advances the flight and,
 * by the outcome, draws the tick's markers and texts, ends the flight on a collision, or pauses at
 * a burn and opens the further-stage dialog. furtherStageOK or furtherStageCancel then resumes the
 * run. The windows reach the application only through FlightScreenHost, and collided and
 * unloadFlightWindows take them down again.
 */
#include "trace/qt/FlightScreen.h"

#include <QTimer>
#include <cmath>

#include "elements/elements.h"
#include "elements/flattening.h"
#include "elements/stage2.h"
#include "globe/globe.h"
#include "platform/qt/PictureBox.h"
#include "platform/qt/Forward.h"
#include "platform/qt/Unload.h"
#include "state/SurfaceSizes.h"
#include "state/helpers.h"
#include "trace/frmSatView.h"
#include "trace/tick.h"

namespace q7 {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

FlightScreen::FlightScreen(FlightScreenHost& host, SimState& state, Flight& flight, Dialogs& dialogs)
    : host_(host), state_(state), flight_(flight), dialogs_(dialogs) {
  // circlePoints_ is refilled at every tick from circle_ or top_.
  circlePoints_.reserve(static_cast<qsizetype>(circle_.size()));
  // The lambda holds this, so the flight must not plot after this screen is gone. Points arriving
  // with no trace window are dropped.
  flight_.setPointSink([this](const OrbitPlot& plot) { drawPoint(plot); });
}

FlightScreen::~FlightScreen() = default;

frmTrace& FlightScreen::traceWindow() {
  if (!trace_) trace_ = std::make_unique<frmTrace>(*this);
  return *trace_;
}

frmSatView& FlightScreen::satViewWindow() {
  if (!satView_) satView_ = std::make_unique<frmSatView>(flight_);
  return *satView_;
}

frm3DZoom& FlightScreen::zoomWindow() {
  if (!zoom_) zoom_ = std::make_unique<frm3DZoom>(flight_);
  return *zoom_;
}

frmParameter2& FlightScreen::parameter2Window() {
  if (!parameter2_) parameter2_ = std::make_unique<frmParameter2>(*this);
  return *parameter2_;
}

bool FlightScreen::flightOpen() const { return trace_ && trace_->isVisible(); }

// Without a trace window, shrinking counts as on.
bool FlightScreen::shrinkChecked() const { return trace_ ? trace_->chkShrink->isChecked() : true; }

void FlightScreen::quit() { host_.quit(); }

QList<QAction*> FlightScreen::traceContextActions() const { return host_.traceContextActions(); }

void FlightScreen::stopTimers() {
  if (trace_) {
    trace_->tmrTrace->stop();
    trace_->tmrCD->stop();
  }
}

void FlightScreen::close() {
  if (trace_) trace_->cmdClose_Click();
}

void FlightScreen::raise() {
  if (trace_) bringForward(*trace_);
}

void FlightScreen::showBesideTrace(QWidget& window) {
  if (!window.isVisible()) host_.placeFlightWindow(window);
  bringForward(window);
}

void FlightScreen::traceActivated() {
  // While the further stage waits for its answer, the keyboard stays there
  // (a double click on a fire-point option would take it back to the trace
  // window).
  if (!parameter2_ || !parameter2_->isVisible()) return;
  // The zero-delay call runs once the activation has been handled, so the focus it moves is not
  // taken back. The weak pointer skips it if this screen is gone by then.
  std::weak_ptr<FlightScreen*> weak = self_;
  QTimer::singleShot(0, [weak] {
    if (auto screen = weak.lock()) (*screen)->frontFurtherStage();
  });
}

void FlightScreen::frontFurtherStage() {
  if (parameter2_ && parameter2_->isVisible()) bringForward(*parameter2_);
  // A dialog with no focused widget gets its velocity box focused.
  if (parameter2_->focusWidget() == nullptr) parameter2_->txtVelocityN->setFocus();
}

void FlightScreen::showSatView() {
  showBesideTrace(satViewWindow());
  flight_.setSatViewOpen(true);
}

void FlightScreen::showZoom() {
  showBesideTrace(zoomWindow());
  flight_.setZoomOpen(true);
}

void FlightScreen::enableFirstStageControls() { host_.setFirstStageFree(true); }

void FlightScreen::unloadTrace() {
  // The flight is closed and the timers stopped before the window that owns them is unloaded.
  flight_.close();
  stopTimers();
  unload(trace_);
}

void FlightScreen::unloadFlightWindows() {
  unloadTrace();
  unload(zoom_);
  unload(satView_);
  unload(parameter2_);
}

void FlightScreen::collided(std::initializer_list<Ending> steps) {
  // The message comes first, then the caller's steps in the order given, so each caller chooses
  // what a collision closes.
  dialogs_.message("地球に衝突しました。", MsgIcon::Information, "information");
  for (const Ending step : steps) {
    switch (step) {
      case Ending::FreeFirstStage:
        enableFirstStageControls();
        break;
      case Ending::Trace:
        unloadTrace();
        break;
      case Ending::Zoom:
        unload(zoom_);
        break;
      case Ending::SatView:
        unload(satView_);
        break;
      case Ending::FurtherStage:
        unload(parameter2_);
        break;
    }
  }
}

void FlightScreen::drawPoint(const OrbitPlot& plot) {
  if (!trace_) return;
  // Kept so showTick can redraw the zoom projection after it repaints that globe.
  lastPlot_ = plot;
  trace_->plot(plot, state_.view3d_c);
  if (state_.zoom_open == 1 && zoom_) zoom_->plot(plot, state_.zoom_c);
}

void FlightScreen::showElements() {
  frmTrace& t = traceWindow();
  t.showElements(elementTexts(state_));
  const DriftTexts drift = driftTexts(state_);
  t.showDrift(drift.node, drift.perigee);
}

void FlightScreen::open(const FirstStage& first, QWidget* launcher, bool tleChecked) {
  frmTrace& t = traceWindow();
  t.openFlight(first.txtIV, first.txtRV, static_cast<int>(state_.interval_ms));
  host_.placeTrace(t);
  t.show();
  // The keyboard starts on start, the one thing to do next, also when OK
  // was double-clicked.
  t.takeKeyboardFrom(launcher);
  t.picMap->clear();

  host_.drawGlobe(kSurface3D, state_.view_lat, state_.view_lon);
  // The globe is drawn first and the three axes over it.
  for (const AxisLine& a : viewAxes(state_)) t.pic3D->line(a.x1, a.y1, a.x2, a.y2, QColor::fromRgb(a.colour));

  t.pic2D->clear();
  t.pic2D->setFillColor(QColor(0x00, 0x00, 0xFF));
  // The 2D view starts as the Earth alone: a blue disc of the Earth's radius, outlined in black.
  t.pic2D->circle(state_.view2d_cx, state_.view2d_cy, state_.earth_radius * state_.view2d_scale, Qt::black);

  const bool ellipse = state_.eccentricity < 1;
  t.showMapMarkers(ellipse);
  // A collision on the first leg closes only the trace window; the first stage was never locked.
  if (flight_.openFirstLeg().collided) {
    collided({Ending::Trace});
    return;
  }
  showElements();
  host_.setFirstStageFree(false);
  // Element set 1 is written only for an ellipse, with the TLE option on.
  if (ellipse && tleChecked) host_.writeElementSet(1);
}

void FlightScreen::drawCoverage(double lat, double lon) {
  frmTrace& t = traceWindow();
  const bool zoom = state_.zoom_open == 1 && zoom_;
  const bool satView = state_.satview_open == 1 && satView_;
  // The top circle is worked out once per tick for whichever of the three displays needs it.
  if (t.chkRange->isChecked() || zoom || satView) coverageAroundTop(state_, top_);
  if (t.chkRange->isChecked()) {
    coverageAround(state_, top_, lat, lon, circle_);
    circlePoints_.clear();
    for (const Vec3& w : circle_) {
      double plat = 0;
      double plon = 0;
      XYZ2LATLON(w[0], w[1], w[2], plat, plon);
      const MapPoint m = mapPosition(state_, plat, plon);
      circlePoints_.push_back({m.x, m.y});
    }
    t.picMapR->points(circlePoints_, Qt::black);
    t.picMapR->show();
  } else {
    t.picMapR->hide();
  }
  if (zoom) {
    double vlat = 0;
    double vlon = 0;
    XYZ2LATLON(state_.sat_view_xyz[1], state_.sat_view_xyz[2], state_.sat_view_xyz[3], vlat, vlon);
    coverageAround(state_, top_, vlat, vlon, circle_);
    circlePoints_.clear();
    for (const Vec3& w : circle_) {
      // Only circle points on the viewer's hemisphere are drawn in the zoom.
      if (w[2] >= 0) {
        circlePoints_.push_back({state_.zoom_c + w[0] * state_.zoom_scale, state_.zoom_c - w[1] * state_.zoom_scale});
      }
    }
    zoom_->pic3DZoom->points(circlePoints_, Qt::white);
    const CoverageFigures f = coverageFigures(state_);
    zoom_->lblRArea->setText(qs(f.areaText));
    zoom_->lblARatio->setText(qs(f.ratioText));
  }
  if (satView) {
    const double k = satViewCircleFactor(state_, t.chkShrink->isChecked());
    // A factor of zero or less draws no circle, but the velocity and altitude texts still update.
    if (k > 0) {
      circlePoints_.clear();
      const double scale = state_.satview_scale * k;
      for (const Vec3& w : top_) {
        circlePoints_.push_back({state_.satview_c + w[0] * scale, state_.satview_c - w[1] * scale});
      }
      satView_->picSatView->points(circlePoints_, Qt::white);
    }
    satView_->lblSatVelocity->setText(qs(satViewVelocityText(state_)));
    satView_->lblSatAltitude->setText(qs(satViewAltitudeText(state_)));
  }
}

void FlightScreen::traceTick() {
  if (!trace_) return;
  // Each timer event runs `warp` ticks, each exactly the tick of ×1; what a
  // tick only replaces (markers, texts, small windows, coverage) is drawn
  // once, after the last tick of the event or the tick that stops the run.
  const Flight::Step step = flight_.advance();
  switch (step.outcome) {
    case Flight::Outcome::Collided:
      // The timer is stopped and the coverage cleared first, so no further tick runs while the
      // windows close; the further-stage dialog is not among them.
      trace_->tmrTrace->stop();
      trace_->picMapR->clear();
      collided({Ending::FreeFirstStage, Ending::Trace, Ending::Zoom, Ending::SatView});
      return;
    case Flight::Outcome::BurnReached:
      showTick(step);
      // The burn tick is drawn before the run pauses, so the display shows the burn point.
      handOverToFurtherStage();
      return;
    case Flight::Outcome::Flying:
      showTick(step);
      return;
  }
}

void FlightScreen::showTick(const Flight::Step& step) {
  const double lat = step.lat;
  const double lon = step.lon;
  frmTrace& t = *trace_;
  t.showInSunlight(flight_.inSunlight(step));
  t.picMapR->clear();
  // The markers follow the globe as it turns: the view longitude minus the Earth's rotation angle.
  const double turnedViewLon = state_.view_lon - state_.earth_angle;
  host_.placeMarkers(kSurface3D, state_.view_lat, turnedViewLon);
  if (state_.zoom_open == 1 && zoom_) {
    host_.drawTurningGlobe(kSurfaceZoom, state_.view_lat, turnedViewLon);
    // The satellite's projection, drawn by the tick onto the globe before.
    if (lastPlot_.zoom && lastPlot_.zoomDot && !lastPlot_.behind) {
      zoom_->drawProjection(lastPlot_.dotX, lastPlot_.dotY);
    }
  }
  if (state_.satview_open == 1) host_.drawTurningGlobe(kSurfaceSatView, lat, lon);
  // Coverage comes after the globes, so its circles lie on top of them.
  drawCoverage(lat, lon);
  t.showArrows(orbitArrows(state_), host_.arrowsShown());

  t.showRunning(traceTexts(state_, lat, lon));
}

void FlightScreen::handOverToFurtherStage() {
  // The run pauses before reachBurn, so no tick arrives while the dialog is filled.
  dialogs_.beep();
  trace_->pauseForBurn();
  const Stage2Texts s2 = flight_.reachBurn();
  frmParameter2& w = parameter2Window();
  w.txtVelocityC->setText(qs(s2.velocityC));
  w.txtElevationC->setText(qs(s2.elevationC));
  w.txtAzimuthC->setText(qs(s2.azimuthC));
  w.txtVelocityN->setText(qs(s2.velocityN));
  w.txtAzimuthN->setText(qs(s2.azimuthN));
  w.txtElevationN->setText(qs(s2.elevationN));
  if (!w.isVisible()) host_.placeFlightWindow(w);
  // The window takes the focus on its first entry, its text selected for typing over.
  bringForward(w);
  w.txtVelocityN->setFocus();
  w.txtVelocityN->selectAll();
}

void FlightScreen::furtherStageOK(bool bqChecked, bool tleChecked) {
  frmTrace& t = traceWindow();
  const Flight::FurtherLeg further = flight_.furtherStageOK(dialogs_, bqChecked);
  const FurtherStage& stage = further.texts;
  // A burn without speed texts keeps the speeds shown.
  if (stage.speedTexts) t.showSpeeds(stage.txtIV, stage.txtRV);
  t.resetOptions();
  const bool ellipse = state_.eccentricity < 1;
  t.showMapMarkers(ellipse);
  if (further.leg.collided) {
    // A collision here also closes the further-stage dialog and frees the first stage.
    collided({Ending::Trace, Ending::Zoom, Ending::SatView, Ending::FreeFirstStage, Ending::FurtherStage});
    return;
  }
  showElements();
  t.resumeRun();
  t.shaMap->setVisible(true);
  t.shaMapR->setVisible(true);
  // Element set 2 marks the leg after the further stage; the dialog goes only after the run has
  // resumed.
  if (ellipse && tleChecked) host_.writeElementSet(2);
  unload(parameter2_);
}

void FlightScreen::furtherStageCancel() {
  // The flight drops the further stage before the trace window resumes, which it does only if it
  // still exists.
  flight_.cancelFurtherStage();
  if (trace_) trace_->resumeRun();
  unload(parameter2_);
}

}  // namespace q7
