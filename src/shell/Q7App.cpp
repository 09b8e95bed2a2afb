#include "shell/Q7App.h"

#include <QApplication>
#include <QGuiApplication>
#include <QVariant>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWidget>

#include "elements/elements.h"
#include "elements/launch.h"
#include "sky/sky.h"
#include "elements/stage2.h"
#include "sky/stagesets.h"
#include "sky/standard.h"
#include "elements/tle.h"
#include "globe/frmIndicators.h"
#include "globe/frmVPoint.h"
#include "input/frmParameter.h"
#include "input/frmParameter2.h"
#include "input/presets.h"
#include "platform/NumberText.h"
#include "platform/Version.h"
#include "shell/Documents.h"
#include "shell/frmLaunch.h"
#include "shell/placement.h"
#include "shell/verchk.h"
#include "platform/TextFile.h"
#include "platform/qt/PictureBox.h"
#include "platform/qt/ScreenFit.h"
#include "shell/About.h"
#include "state/init.h"
#include "state/SurfaceSizes.h"
#include "state/start.h"
#include "trace/frmSatView.h"
#include "trace/frmTrace.h"
#include "trace/orbit.h"
#include "trace/tick.h"

namespace q7 {

namespace {

QColor qcolor(Rgb rgb) { return QColor::fromRgb(rgb); }
QString qs(const std::string& s) { return QString::fromStdString(s); }

/// Deletes a window once control has left its handlers.
template <typename W>
void unload(std::unique_ptr<W>& w) {
  if (!w) return;
  w->hide();
  w.release()->deleteLater();
}

}  // namespace

Q7App::Q7App(Dialogs& dialogs, const Clock& clock, Launcher& launcher)
    : dialogs_(dialogs), clock_(clock), launcher_(launcher) {
  circlePoints_.reserve(static_cast<qsizetype>(circle_.size()));
  flight_.setPointSink([this](const OrbitPlot& plot) { drawPoint(plot); });
}

Q7App::~Q7App() = default;

frmParameter& Q7App::parameterWindow() {
  if (!parameter_) parameter_ = std::make_unique<frmParameter>(*this);
  return *parameter_;
}

frmVPoint& Q7App::vpointWindow() {
  if (!vpoint_) vpoint_ = std::make_unique<frmVPoint>(*this);
  return *vpoint_;
}

frmTrace& Q7App::traceWindow() {
  if (!trace_) trace_ = std::make_unique<frmTrace>(*this);
  return *trace_;
}

frmSatView& Q7App::satViewWindow() {
  if (!satView_) satView_ = std::make_unique<frmSatView>(flight_);
  return *satView_;
}

frm3DZoom& Q7App::zoomWindow() {
  if (!zoom_) zoom_ = std::make_unique<frm3DZoom>(flight_);
  return *zoom_;
}

frmParameter2& Q7App::parameter2Window() {
  if (!parameter2_) parameter2_ = std::make_unique<frmParameter2>(*this);
  return *parameter2_;
}

frmLaunch& Q7App::launchWindow() {
  if (!launch_) launch_ = std::make_unique<frmLaunch>(*this);
  return *launch_;
}

frmSatellite& Q7App::satelliteWindow() {
  if (!satellite_) satellite_ = std::make_unique<frmSatellite>(*this);
  return *satellite_;
}

frmAzimuth& Q7App::azimuthWindow() {
  if (!azimuth_) azimuth_ = std::make_unique<frmAzimuth>(*this);
  return *azimuth_;
}

frmElevation& Q7App::elevationWindow() {
  if (!elevation_) elevation_ = std::make_unique<frmElevation>(*this);
  return *elevation_;
}

void Q7App::Main() {
  // A download program that cannot be started leaves the version list
  // missing, which the check at the end of the splash reports.
  if (versionCheck) {
    std::weak_ptr<Q7App*> weak = self_;
    fetchRunning_ = launcher_.start(fetchProgram, {versionListPath}, true, [weak] {
      if (auto app = weak.lock()) (*app)->fetchEnded();
    });
  }
  setConstants(state_);
  frmParameter& p = parameterWindow();
  reloadPresets();
  const std::string presetNotice = presetUpdateNotice(presetsPath);
  if (!presetNotice.empty()) dialogs_.message(presetNotice, MsgIcon::Information, "information");
  if (state_.preset_count == 0) {
    dialogs_.message("衛星軌道設定ﾊﾟﾗﾒｰﾀｰがありません。", MsgIcon::Warning, "exclamation");
  }
  setGeometry(state_, kPicVPoint, kPic3D, kPic2D, kPicMap, kPic3DZoom, kPicSatView);
  vpointWindow();
  traceWindow();
  zoomWindow();
  satViewWindow();
  init();
  state_.splash_ticks = 0;
  if (!splashEnabled) {
    splashDone_ = true;
    p.show();
    p.txtLatitude[0]->setFocus();
    return;
  }
  launchWindow().lblSatellite->setText(
      qs("quasar 7 satellite " + plainNumber(kVersionMajor) + "." + plainNumber(kVersionMinor)));
  launchWindow().show();
  satelliteWindow().show();
  launchWindow().tmrLaunch->start();
}

void Q7App::splashTick() {
  ++state_.splash_ticks;
  if (state_.splash_ticks <= 9) {
    Shape* square = satelliteWindow().shaCDWN;
    square->moveTo(square->left() + 12, square->top());
    if (state_.splash_ticks == 9) square->setColors(Qt::white, QColor(0xFF, 0x00, 0x00));
    return;
  }
  finishSplash();
}

void Q7App::splashClosed() {
  if (!splashDone_) finishSplash();
}

void Q7App::finishSplash() {
  if (splashDone_) return;
  splashDone_ = true;
  if (launch_) launch_->tmrLaunch->stop();
  unload(launch_);
  unload(satellite_);
  if (versionCheck && fetchRunning_) {
    // The splash was closed early, or the download is slow: the list is
    // checked once the download program has ended. The event loop keeps
    // running meanwhile.
    waitingForFetch_ = true;
    std::weak_ptr<Q7App*> weak = self_;
    QTimer::singleShot(fetchWaitLimitMs, [weak] {
      if (auto app = weak.lock()) (*app)->fetchEnded();
    });
    return;
  }
  afterSplash();
}

void Q7App::fetchEnded() {
  fetchRunning_ = false;
  if (!waitingForFetch_) return;
  waitingForFetch_ = false;
  afterSplash();
}

void Q7App::afterSplash() {
  if (quitRequested_) return;
  if (versionCheck) verchk(kVersionListName, versionListPath, dialogs_);
  parameterWindow().show();
  parameterWindow().txtLatitude[0]->setFocus();
}

void Q7App::reloadPresets() {
  frmParameter& p = parameterWindow();
  readPresets(state_, presetsPath);
  p.cmbOrbit->clear();
  for (int k = 1; k <= state_.preset_count; ++k) {
    p.cmbOrbit->addItem(qs(state_.presets[static_cast<size_t>(k)][0]));
  }
  p.cmbOrbit->setCurrentIndex(-1);
  p.cmbOrbit->setEditText("-----");
  p.cmbOrbit->setToolTip(qs(presetTooltip(state_)));
  p.fitPresetList();
}

void Q7App::showAzimuth() {
  const std::string text = parameterWindow().txtAzimuth->text().toStdString();
  const double a = isNumeric(text) ? leadingNumber(text) : 0;
  if (!isNumeric(text) || a < -360 || a > 360) {
    dialogs_.message("方位角(第一段)が不正です。", MsgIcon::Error, "error");
    return;
  }
  frmAzimuth& w = azimuthWindow();
  w.draw(a);
  if (!w.isVisible()) placeNewWindow(w);
  w.show();
  w.tmrAzimuth->start();
}

void Q7App::showElevation() {
  const std::string text = parameterWindow().txtElevation->text().toStdString();
  const double e = isNumeric(text) ? leadingNumber(text) : 0;
  if (!isNumeric(text) || e < 0 || e > 90) {
    dialogs_.message("仰角(第一段)が不正です。", MsgIcon::Error, "error");
    return;
  }
  frmElevation& w = elevationWindow();
  w.draw(e);
  if (!w.isVisible()) placeNewWindow(w);
  w.show();
  w.tmrElevation->start();
}

void Q7App::indicatorClosed(QObject* window) {
  if (azimuth_ && window == azimuth_.get()) unload(azimuth_);
  if (elevation_ && window == elevation_.get()) unload(elevation_);
}

void Q7App::openDocuments(const std::vector<std::string>& paths) {
  // Without a viewer every document fails alike: one message names them all.
  std::string failed;
  for (const std::string& path : paths) {
    const std::string url = documentUrl(docSite, path);
    if (!launcher_.openUrl(url)) failed += "\r\n" + url;
  }
  if (!failed.empty()) dialogs_.message("文書を開けませんでした。" + failed, MsgIcon::Error, "error");
}

void Q7App::choosePreset(int item) {
  frmParameter& p = parameterWindow();
  p.setEntries(q7::choosePreset(state_, item, p.entries()));
  // The count, then the whole name of the preset picked.
  p.cmbOrbit->setToolTip(qs(presetTooltip(state_)) + "\n" + p.cmbOrbit->itemText(item));
}

void Q7App::init() {
  q7::init(state_);
  frmParameter& w = parameterWindow();
  const InitTexts texts = initTexts(state_);
  w.setEntries(texts.parameter);
  w.chkQV->setChecked(false);
  // The boxes no longer hold a preset.
  w.cmbOrbit->setCurrentIndex(-1);
  w.cmbOrbit->setEditText("-----");
  w.cmbOrbit->setToolTip(qs(presetTooltip(state_)));
  if (vpoint_) {
    for (size_t i = 0; i < 3; ++i) vpoint_->txtLongitude[i]->setText(qs(texts.vpointLongitude[i]));
  }
}

void Q7App::showAbout() { dialogs_.message(aboutText(), MsgIcon::Information, "version"); }

void Q7App::bringToFront() {
  for (QWidget* w : std::initializer_list<QWidget*>{parameter_.get(), flightOpen() ? trace_.get() : nullptr}) {
    if (w == nullptr || !w->isVisible()) continue;
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
  }
}

void Q7App::quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  flight_.close();
  if (trace_) {
    trace_->tmrTrace->stop();
    trace_->tmrCD->stop();
  }
  if (launch_) launch_->tmrLaunch->stop();
  for (const auto& f : beforeQuit) f();
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  QCoreApplication::exit(0);
}

// ---- Globe surfaces ----

Q7App::GlobeTarget Q7App::globeTarget(int surface) {
  GlobeTarget t;
  switch (surface) {
    case kSurfaceVPoint:
      if (vpoint_) t.picture = vpoint_->picVPoint;
      break;
    case kSurface3D:
      if (trace_) t = {trace_->pic3D, trace_->shaOO, trace_->shaMH};
      break;
    case kSurfaceZoom:
      if (zoom_) t = {zoom_->pic3DZoom, zoom_->shaOO, zoom_->shaMH};
      break;
    default:
      if (satView_) t = {satView_->picSatView, satView_->shaOO, satView_->shaMH};
      break;
  }
  return t;
}

bool Q7App::shrinkChecked() { return trace_ ? trace_->chkShrink->isChecked() : true; }

void Q7App::drawGlobe(int surface, double lat, double lon) {
  const bool shrink = shrinkChecked();
  const WframeResult r = wframe(state_, surface, lat, lon, shrink, globeSegments_, globeModelPath);
  if (PictureBox* pic = globeTarget(surface).picture) {
    pic->clear();
    globeLines_.resize(static_cast<qsizetype>(globeSegments_.size()));
    for (size_t i = 0; i < globeSegments_.size(); ++i) {
      const Segment& g = globeSegments_[i];
      globeLines_[static_cast<qsizetype>(i)] = QLineF(g.x1, g.y1, g.x2, g.y2);
    }
    pic->lines(globeLines_, qcolor(kGlobeGrey));
  }
  if (!r.refusal.empty()) dialogs_.message(r.refusal, MsgIcon::Error, "error");
  placeMarkers(surface, lat, lon);
}

void Q7App::placeMarkers(int surface, double lat, double lon) {
  const bool shrink = shrinkChecked();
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

void Q7App::showViewPoint() {
  frmParameter& p = parameterWindow();
  frmVPoint& v = vpointWindow();
  for (size_t i = 0; i < 3; ++i) v.txtLongitude[i]->setText(p.txtVLongitude[i]->text());
  drawGlobe(kSurfaceVPoint, state_.view_lat, state_.view_lon);
  p.cmdConfirm->setEnabled(false);
  p.cmdReset->setEnabled(false);
  p.cmdOK->setEnabled(false);
  if (!v.isVisible()) placeNewWindow(v);
  v.show();
  v.activateWindow();
  v.txtLongitude[0]->setFocus();
}

void Q7App::setViewLongitude(double lon, const std::array<std::string, 3>& texts) {
  state_.view_lon = lon;
  frmParameter& p = parameterWindow();
  for (size_t i = 0; i < 3; ++i) p.txtVLongitude[i]->setText(qs(texts[i]));
}

void Q7App::viewPointClosed() {
  frmParameter& p = parameterWindow();
  p.cmdConfirm->setEnabled(true);
  p.cmdReset->setEnabled(true);
  p.cmdOK->setEnabled(true);
  unload(vpoint_);
}

// ---- Flight ----

void Q7App::drawPoint(const OrbitPlot& plot) {
  if (!trace_) return;
  frmTrace& t = *trace_;
  lastPlot_ = plot;
  const QColor c = qcolor(colorOf(plot.colour));
  t.picMap->pset(plot.map.x, plot.map.y, c);
  t.shaMap->centreOn(plot.map.x, plot.map.y);
  if (plot.blueMarker) t.shaMap2->centreOn(plot.blue.x, plot.blue.y);
  if (t.chkRange->isChecked()) t.shaMapR->centreOn(plot.map.x, plot.map.y);
  frm3DZoom* z = state_.zoom_open == 1 ? zoom_.get() : nullptr;
  if (plot.behind) {
    t.sha3D->setVisible(false);
    t.linR->setVisible(false);
    if (z != nullptr) {
      z->sha3Z->setVisible(false);
      z->linR->setVisible(false);
    }
  } else {
    const QColor marker = qcolor(colorOf(plot.markerColour));
    t.pic3D->pset(plot.x3, plot.y3, c);
    t.sha3D->centreOn(plot.x3, plot.y3);
    t.sha3D->setColors(marker, marker);
    t.sha3D->setVisible(true);
    t.linR->setEnds(state_.view3d_c, state_.view3d_c, plot.x3, plot.y3);
    t.linR->setColor(marker);
    t.linR->setVisible(true);
    if (z != nullptr && plot.zoom) {
      z->sha3Z->centreOn(plot.xz, plot.yz);
      z->sha3Z->setColors(marker, marker);
      z->sha3Z->setVisible(true);
      z->linR->setEnds(state_.zoom_c, state_.zoom_c, plot.xz, plot.yz);
      z->linR->setColor(marker);
      z->linR->setVisible(true);
      if (plot.zoomDot) {
        z->pic3DZoom->setFillColor(Qt::black);
        z->pic3DZoom->circle(plot.dotX, plot.dotY, 2, Qt::black);
      }
    }
  }
  t.pic2D->pset(plot.x2, plot.y2, c);
  t.sha2D->centreOn(plot.x2, plot.y2);
}

void Q7App::showElements() {
  frmTrace& t = traceWindow();
  const ElementTexts e = elementTexts(state_);
  t.showValue(t.txtE, e.txtE);
  t.showValue(t.txtA, e.txtA);
  t.showValue(t.txtB, e.txtB);
  t.showValue(t.txtL, e.txtL);
  t.showValue(t.txtQ, e.txtQ);
  t.showValue(t.txtINC, e.txtINC);
  t.showValue(t.txtLAN, e.txtLAN);
  t.showValue(t.txtPER, e.txtPER);
  t.showValue(t.txtPeriod, e.txtPeriod);
  for (size_t i = 0; i < 3; ++i) t.showValue(t.txtP[i], e.txtP[i]);
}

void Q7App::writeElementSet(int stage) {
  const FileError e = writeTle(state_, clock_, stage, tleFolder);
  if (e != FileError::None) {
    const std::string file = tleFolder.empty() ? tleFileName(stage) : tleFolder + "/" + tleFileName(stage);
    dialogs_.message(fileFailureText(file + " に軌道要素を保存できませんでした。", e), MsgIcon::Error, "error");
    return;
  }
  // Beside it, the same orbit in the standard forms tracking programs read,
  // at the flight's moment of the stage's start: the launch, or the burn.
  StageSetsRequest request;
  request.stage = stage;
  request.epoch = utcOf(flight_.moment());
  // The preset the launch was chosen from tells the sets of a class apart.
  if (parameter_ && parameter_->cmbOrbit->currentIndex() >= 0) {
    const QComboBox* presets = parameter_->cmbOrbit;
    request.preset = presets->itemText(presets->currentIndex()).toStdString();
  }
  request.folder = tleFolder;
  request.tleFile = standardTleFileName(stage);
  request.ommFile = ommFileName(stage);
  const StageSetsOutcome out = writeStageSets(state_, request);
  for (const std::string& notice : out.notices) dialogs_.message(notice, MsgIcon::Information, "information");
  if (!out.failure.empty()) dialogs_.message(out.failure, MsgIcon::Error, "error");
}

bool Q7App::flightOpen() const { return trace_ && trace_->isVisible(); }

QRect Q7App::freeRect() const {
  if (freeArea.isValid()) return freeArea;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

QSize Q7App::decoration() const {
  // As the window manager drew it for the first-stage window; an allowance
  // while nothing is decorated yet.
  if (parameter_ && parameter_->isVisible()) {
    const QSize d = parameter_->frameGeometry().size() - parameter_->geometry().size();
    if (d.width() > 0 || d.height() > 0) return d;
  }
  return kFrameAllowance;
}

namespace {
ScreenRect screenRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
}  // namespace

void Q7App::placeNewWindow(QWidget& window, double minScale, bool acrossFlights, bool clearOfTrace) {
  const QSize dec = decoration();
  const ScreenRect free = screenRect(freeRect());
  Desk desk;
  desk.free = free;
  frmParameter* first = parameter_ && parameter_->isVisible() ? parameter_.get() : nullptr;
  if (first != nullptr) {
    desk.first = screenRect(first->frameGeometry());
    if (first->geometry() == first->frameGeometry()) {
      desk.first.w += dec.width();
      desk.first.h += dec.height();
    }
    desk.keepClear.push_back(screenRect(QRect(first->cmdOK->mapToGlobal(QPoint(0, 0)), first->cmdOK->size())));
    if (const QWidget* bar = first->findChild<QWidget*>("menuBar")) {
      desk.views.push_back(screenRect(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())));
    }
  }
  if (flightOpen()) {
    desk.trace = screenRect(trace_->frameGeometry());
    // The design area where it stands now, scrolled or not.
    const QWidget* content = trace_->findChild<QWidget*>("scrollFitContent");
    const QPoint origin = (content != nullptr ? content : static_cast<QWidget*>(trace_.get()))->mapToGlobal(QPoint());
    const auto controls = traceControls({origin.x(), origin.y(), 625, kTraceDesignHeight}, 0);
    desk.keepClear.insert(desk.keepClear.end(), controls.begin(), controls.end());
    const auto views = traceViews({origin.x(), origin.y(), 625, kTraceDesignHeight}, 0);
    desk.views.insert(desk.views.end(), views.begin(), views.end());
  } else if (acrossFlights) {
    // Where the next trace window opens, scrolled to its buttons if it must.
    const int h = std::min(kTraceDesignHeight + dec.height(), free.h);
    desk.trace = placeTrace(desk.first, free, 625 + dec.width(), h);
    const int side = dec.width() / 2;
    const ScreenRect client{desk.trace.x + side, desk.trace.y + dec.height() - side, 625, h - dec.height()};
    const auto controls = traceControls(client, kTraceDesignHeight - client.h);
    desk.keepClear.insert(desk.keepClear.end(), controls.begin(), controls.end());
    const auto views = traceViews(client, kTraceDesignHeight - client.h);
    desk.views.insert(desk.views.end(), views.begin(), views.end());
  }
  if (clearOfTrace && !desk.trace.empty()) desk.keepClear.push_back(desk.trace);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == &window || w == first || w == trace_.get() || !w->isVisible()) continue;
    if (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog) continue;
    desk.open.push_back(screenRect(w->frameGeometry()));
  }
  // A window that may shrink is placed from its design size each time.
  QVariant design = window.property("q7designSize");
  if (!design.isValid()) {
    design = window.size();
    window.setProperty("q7designSize", design);
  }
  const QSize size = minScale < 1 ? design.toSize() : window.size();
  const int w = size.width() + dec.width();
  const int h = size.height() + dec.height();
  // A list may narrow further, down to its first columns; a window the user
  // may resize never below its least size.
  int minW = static_cast<int>(w * minScale);
  int minH = static_cast<int>(h * minScale);
  if (const QVariant narrowest = window.property("q7narrowest"); narrowest.isValid() && minScale < 1) {
    minW = std::min(minW, narrowest.toInt() + dec.width());
  }
  if (window.minimumSize() != window.maximumSize()) {
    const QSize least = window.minimumSize();
    minW = std::min(w, std::max(minW, least.width() + dec.width()));
    minH = std::min(h, std::max(minH, least.height() + dec.height()));
  }
  const ScreenRect r = placeWindow(desk, w, h, minW, minH);
  if (minScale < 1) {
    // A window the user may resize stays resizable; a fixed one keeps fixed.
    const QSize placed(r.w - dec.width(), r.h - dec.height());
    if (window.minimumSize() == window.maximumSize()) {
      window.setFixedSize(placed);
    } else {
      window.resize(placed);
    }
  }
  window.move(r.x, r.y);
}

void Q7App::showBesideTrace(QWidget& window) {
  if (!window.isVisible()) placeNewWindow(window);
  // A minimised window comes back as it was.
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
}

void Q7App::closeFlight() {
  if (trace_) trace_->cmdClose_Click();
}

void Q7App::raiseFlight() {
  if (!trace_) return;
  trace_->raise();
  trace_->activateWindow();
}

void Q7App::traceActivated() {
  // While the further stage waits for its answer, the keyboard stays there
  // (a double click on a fire-point option would take it back to the trace
  // window).
  if (!parameter2_ || !parameter2_->isVisible()) return;
  std::weak_ptr<Q7App*> weak = self_;
  QTimer::singleShot(0, [weak] {
    if (auto app = weak.lock()) (*app)->frontFurtherStage();
  });
}

void Q7App::frontFurtherStage() {
  if (!parameter2_ || !parameter2_->isVisible()) return;
  parameter2_->raise();
  parameter2_->activateWindow();
  if (parameter2_->focusWidget() == nullptr) parameter2_->txtVelocityN->setFocus();
}

void Q7App::showSatView() {
  showBesideTrace(satViewWindow());
  flight_.setSatViewOpen(true);
}

void Q7App::showZoom() {
  showBesideTrace(zoomWindow());
  flight_.setZoomOpen(true);
}

void Q7App::setFirstStageControlsEnabled(bool on) {
  // The controls of the first-stage window that a flight locks.
  frmParameter& p = parameterWindow();
  for (QWidget* w : std::initializer_list<QWidget*>{p.chkQV, p.cmdAzimuth, p.cmdElevation, p.cmdConfirm,
                                                    p.cmdReset, p.cmdOK}) {
    w->setEnabled(on);
  }
  p.showFlightNotice(!on);
}

void Q7App::enableFirstStageControls() {
  setFirstStageControlsEnabled(true);
  if (parameter_ && firstStageFocus_ && firstStageFocus_->window() == parameter_.get() && !quitRequested_) {
    parameter_->activateWindow();
    firstStageFocus_->setFocus();
  }
}

void Q7App::unloadTrace() {
  flight_.close();
  if (trace_) {
    trace_->tmrTrace->stop();
    trace_->tmrCD->stop();
  }
  unload(trace_);
}
void Q7App::unloadSatView() { unload(satView_); }
void Q7App::unloadZoom() { unload(zoom_); }
void Q7App::unloadParameter2() { unload(parameter2_); }

void Q7App::unloadFlightWindows() {
  unloadTrace();
  unloadZoom();
  unloadSatView();
  unloadParameter2();
}

void Q7App::firstStageOK() {
  frmParameter& p = parameterWindow();
  // The keyboard comes back here when the flight ends.
  firstStageFocus_ = p.focusWidget();
  if (p.para_chk() != 0) return;
  // The flight's time counts from this moment; its standard sets carry it.
  const FirstStage first = flight_.launch(dialogs_, p.chkQV->isChecked(), skyTimeOf(utcOf(clock_.now())));
  if (first.uncheckQV) p.chkQV->setChecked(false);
  p.lblAzimuth->setToolTip(qs(first.azimuthTip));
  p.lblElevation->setToolTip(qs(first.elevationTip));

  frmTrace& t = traceWindow();
  t.showValue(t.txtRV, first.txtRV);
  t.showValue(t.txtIV, first.txtIV);
  t.tmrTrace->setInterval(static_cast<int>(state_.interval_ms));
  t.resetOptions();
  t.cmd3DZoom->setEnabled(false);
  t.cmdStop->setEnabled(false);
  t.cmdClose->setEnabled(true);
  t.cmdQuit->setEnabled(true);
  // The title bar and borders the window manager adds, as it drew them for
  // the first-stage window; an allowance while nothing is decorated yet.
  const QSize decoration = p.frameGeometry().size() - p.geometry().size();
  const QSize frame = decoration.width() > 0 || decoration.height() > 0 ? decoration : kFrameAllowance;
  const QRect free = freeRect();
  t.fitTo(free, frame);
  const QRect firstFrame = p.geometry() == p.frameGeometry()
                               ? QRect(p.frameGeometry().topLeft(), p.frameGeometry().size() + frame)
                               : p.frameGeometry();
  const ScreenRect place = placeTrace(screenRect(firstFrame), screenRect(free), t.width() + frame.width(),
                                      t.height() + frame.height());
  t.move(place.x, place.y);
  t.show();
  // The keyboard starts on start, the one thing to do next, also when OK
  // was double-clicked.
  t.takeKeyboardFrom(&p);
  t.picMap->clear();

  drawGlobe(kSurface3D, state_.view_lat, state_.view_lon);
  const double c = state_.view3d_c;
  const double rad = state_.pi / 180;
  const double vlon = -state_.view_lon * rad;
  const double vlat = state_.view_lat * rad;
  t.pic3D->line(c, c, c + c * 0.5 * std::cos(vlon), c - c * 0.5 * std::sin(vlon) * std::sin(vlat),
                QColor(0xFF, 0x00, 0xFF));
  t.pic3D->line(c, c, c, c - c * 0.5 * std::cos(vlat), QColor(0x00, 0x80, 0x80));
  t.pic3D->line(c, c, c + c * 0.5 * std::sin(vlon), c + c * 0.5 * std::cos(vlon) * std::sin(vlat),
                QColor(0x00, 0x80, 0x00));

  t.pic2D->clear();
  t.pic2D->setFillColor(QColor(0x00, 0x00, 0xFF));
  t.pic2D->circle(state_.view2d_cx, state_.view2d_cy, state_.earth_radius * state_.view2d_scale, Qt::black);

  const bool ellipse = state_.eccentricity < 1;
  t.shaMap->setVisible(ellipse);
  t.shaMap2->setVisible(ellipse);
  t.shaMapR->setVisible(ellipse);
  if (flight_.openFirstLeg().collided) {
    dialogs_.message("地球に衝突しました。", MsgIcon::Information, "information");
    unloadTrace();
    return;
  }
  showElements();
  setFirstStageControlsEnabled(false);
  if (ellipse && p.chkTLE->isChecked()) writeElementSet(1);
}

void Q7App::drawCoverage(double lat, double lon) {
  frmTrace& t = traceWindow();
  if (t.chkRange->isChecked()) {
    coverageAround(state_, lat, lon, circle_);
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
  if (state_.zoom_open == 1 && zoom_) {
    double vlat = 0;
    double vlon = 0;
    XYZ2LATLON(state_.sat_view_xyz[1], state_.sat_view_xyz[2], state_.sat_view_xyz[3], vlat, vlon);
    coverageAround(state_, vlat, vlon, circle_);
    circlePoints_.clear();
    for (const Vec3& w : circle_) {
      if (w[2] >= 0) {
        circlePoints_.push_back({state_.zoom_c + w[0] * state_.zoom_scale, state_.zoom_c - w[1] * state_.zoom_scale});
      }
    }
    zoom_->pic3DZoom->points(circlePoints_, Qt::white);
    const CoverageFigures f = coverageFigures(state_);
    zoom_->lblRArea->setText(qs(f.areaText));
    zoom_->lblARatio->setText(qs(f.ratioText));
  }
  if (state_.satview_open == 1 && satView_) {
    const double k = satViewCircleFactor(state_, t.chkShrink->isChecked());
    if (k > 0) {
      coverageAroundTop(state_, circle_);
      circlePoints_.clear();
      const double scale = state_.satview_scale * k;
      for (const Vec3& w : circle_) {
        circlePoints_.push_back({state_.satview_c + w[0] * scale, state_.satview_c - w[1] * scale});
      }
      satView_->picSatView->points(circlePoints_, Qt::white);
    }
    satView_->lblSatVelocity->setText(qs(satViewVelocityText(state_)));
    satView_->lblSatAltitude->setText(qs(satViewAltitudeText(state_)));
  }
}

void Q7App::traceTick() {
  if (!trace_) return;
  // Each timer event runs `warp` ticks, each exactly the tick of ×1; what a
  // tick only replaces (markers, texts, small windows, coverage) is drawn
  // once, after the last tick of the event or the tick that stops the run.
  const Flight::Step step = flight_.advance();
  switch (step.outcome) {
    case Flight::Outcome::Collided:
      trace_->tmrTrace->stop();
      trace_->picMapR->clear();
      dialogs_.message("地球に衝突しました。", MsgIcon::Information, "information");
      enableFirstStageControls();
      unloadTrace();
      unloadZoom();
      unloadSatView();
      return;
    case Flight::Outcome::BurnReached:
      showTick(step.lat, step.lon);
      handOverToFurtherStage();
      return;
    case Flight::Outcome::Flying:
      showTick(step.lat, step.lon);
      return;
  }
}

void Q7App::showTick(double lat, double lon) {
  frmTrace& t = *trace_;
  t.picMapR->clear();
  const double turnedViewLon = state_.view_lon - state_.earth_angle;
  placeMarkers(kSurface3D, state_.view_lat, turnedViewLon);
  if (state_.zoom_open == 1 && zoom_) {
    drawGlobe(kSurfaceZoom, state_.view_lat, turnedViewLon);
    // The satellite's projection, drawn by the tick onto the globe before.
    if (lastPlot_.zoom && lastPlot_.zoomDot && !lastPlot_.behind) {
      zoom_->pic3DZoom->setFillColor(Qt::black);
      zoom_->pic3DZoom->circle(lastPlot_.dotX, lastPlot_.dotY, 2, Qt::black);
    }
  }
  if (state_.satview_open == 1) drawGlobe(kSurfaceSatView, lat, lon);
  drawCoverage(lat, lon);
  t.showArrows(orbitArrows(state_), vectorsShown);

  const TraceTexts texts = traceTexts(state_, lat, lon);
  t.lblLatitude->setText(qs(texts.latitude));
  t.lblLatitudeR->setText(qs(texts.latitude));
  t.lblLongitude->setText(qs(texts.longitude));
  t.lblLongitudeR->setText(qs(texts.longitude));
  t.showValue(t.txtVelocity, texts.velocity);
  t.showValue(t.txtAltitude, texts.altitude);
  t.showValue(t.txtR, texts.radius);
  t.showValue(t.txtAngle, texts.angle);
  t.showValue(t.txtFPA, texts.fpa);
  t.showValue(t.txtAZM, texts.azm);
  t.showValue(t.txtTime, texts.time);
  for (size_t i = 0; i < 3; ++i) t.showValue(t.txtT[i], texts.t[i]);
}

void Q7App::handOverToFurtherStage() {
  frmTrace& t = *trace_;
  dialogs_.beep();
  t.cmdStop->setEnabled(false);
  t.cmd3DZoom->setEnabled(false);
  t.tmrTrace->stop();
  const Stage2Texts s2 = flight_.reachBurn();
  frmParameter2& w = parameter2Window();
  w.txtVelocityC->setText(qs(s2.velocityC));
  w.txtElevationC->setText(qs(s2.elevationC));
  w.txtAzimuthC->setText(qs(s2.azimuthC));
  w.txtVelocityN->setText(qs(s2.velocityN));
  w.txtAzimuthN->setText(qs(s2.azimuthN));
  w.txtElevationN->setText(qs(s2.elevationN));
  if (!w.isVisible()) placeNewWindow(w);
  w.show();
  // The window takes the focus on its first entry, its text selected for typing over.
  w.raise();
  w.activateWindow();
  w.txtVelocityN->setFocus();
  w.txtVelocityN->selectAll();
}

void Q7App::furtherStageOK(bool bqChecked, bool tleChecked) {
  frmTrace& t = traceWindow();
  const Flight::FurtherLeg further = flight_.furtherStageOK(dialogs_, bqChecked);
  const FurtherStage& stage = further.texts;
  if (stage.speedTexts) {
    t.showValue(t.txtIV, stage.txtIV);
    t.showValue(t.txtRV, stage.txtRV);
  }
  t.resetOptions();
  const bool ellipse = state_.eccentricity < 1;
  t.shaMap->setVisible(ellipse);
  t.shaMap2->setVisible(ellipse);
  t.shaMapR->setVisible(ellipse);
  if (further.leg.collided) {
    dialogs_.message("地球に衝突しました。", MsgIcon::Information, "information");
    unloadTrace();
    unloadZoom();
    unloadSatView();
    enableFirstStageControls();
    unloadParameter2();
    return;
  }
  showElements();
  t.resetOptions();
  t.cmdStop->setEnabled(true);
  t.cmd3DZoom->setEnabled(true);
  t.cmdStop->setFocus();  // a second Enter pauses; it never closes the flight
  t.tmrTrace->start();
  t.shaMap->setVisible(true);
  t.shaMapR->setVisible(true);
  if (ellipse && tleChecked) writeElementSet(2);
  unloadParameter2();
}

void Q7App::furtherStageCancel() {
  flight_.cancelFurtherStage();
  if (trace_) {
    trace_->resetOptions();
    trace_->cmdStop->setEnabled(true);
    trace_->cmd3DZoom->setEnabled(true);
    trace_->cmdStop->setFocus();
    trace_->tmrTrace->start();
  }
  unloadParameter2();
}

}  // namespace q7
