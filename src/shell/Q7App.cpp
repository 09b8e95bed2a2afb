/*
 * Owns the program's windows and runs its start, splash, presets, indicator windows, globe
 * surfaces, view-point window and the start of a flight, all around one shared SimState in state_.
 * Windows are made on first request by their accessors and dropped by unload, so the next request
 * builds them afresh. Main shows either the first-stage window directly or the splash. The splash
 * ends through splashTick or splashClosed into finishSplash, which may wait for the version-list
 * download before afterSplash shows the first-stage window. Asynchronous callbacks reach the
 * object only through a weak reference to self_, and quitRequested_ stops later steps from showing
 * windows or moving focus.
 */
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
#include "platform/qt/Forward.h"
#include "platform/qt/ScreenFit.h"
#include "platform/qt/Unload.h"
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

// Every text built as std::string reaches Qt through here, read as UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The globe and the placer get callbacks, not windows, so they find the current window each time;
// the placer sees the trace window only while a flight is open.
Q7App::Q7App(Dialogs& dialogs, const Clock& clock, Launcher& launcher)
    : dialogs_(dialogs),
      clock_(clock),
      launcher_(launcher),
      globe_(state_, dialogs_, globeModelPath, [this](int surface) { return globeTarget(surface); },
             [this] { return screen_.shrinkChecked(); }),
      placer_(
          freeArea, [this] { return parameter_.get(); },
          [this]() -> frmTrace* { return screen_.flightOpen() ? screen_.trace() : nullptr; }) {}

Q7App::~Q7App() = default;

// Each accessor below makes its window on the first call; after unload resets the pointer, the
// next call makes a new one.
frmParameter& Q7App::parameterWindow() {
  if (!parameter_) parameter_ = std::make_unique<frmParameter>(*this);
  return *parameter_;
}

frmVPoint& Q7App::vpointWindow() {
  if (!vpoint_) vpoint_ = std::make_unique<frmVPoint>(*this);
  return *vpoint_;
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
    // The callback holds only a weak reference, so a download that ends after self_ is gone does
    // nothing.
    std::weak_ptr<Q7App*> weak = self_;
    // fetchRunning_ takes the result of start; when it is false, finishSplash does not wait for
    // the download.
    fetchRunning_ = launcher_.start(fetchProgram, {versionListPath}, true, [weak] {
      if (auto app = weak.lock()) (*app)->fetchEnded();
    });
  }
  setConstants(state_);
  // The presets fill this window's list, so it is made first.
  frmParameter& p = parameterWindow();
  reloadPresets();
  const std::string presetNotice = presetUpdateNotice(presetsPath);
  if (!presetNotice.empty()) dialogs_.message(presetNotice, MsgIcon::Information, "information");
  // An empty or unreadable presets file leaves the count at zero, and the user is warned.
  if (state_.preset_count == 0) {
    dialogs_.message("衛星軌道設定ﾊﾟﾗﾒｰﾀｰがありません。", MsgIcon::Warning, "exclamation");
  }
  setGeometry(state_, kPicVPoint, kPic3D, kPic2D, kPicMap, kPic3DZoom, kPicSatView);
  // These windows are made before init, so init finds the view-point window and sets its longitude
  // boxes.
  vpointWindow();
  traceWindow();
  zoomWindow();
  satViewWindow();
  init();
  // splashTick counts from here: its first call sees 1.
  state_.splash_ticks = 0;
  // Without the splash the first-stage window shows at once with the focus in the first latitude
  // box, and the version check of afterSplash is not reached from here.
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

// Ticks 1 to 9 each move the square 12 px right, 108 px in all, and tick 9 also recolours it; tick
// 10 ends the splash.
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

// Closing a splash window early ends the splash; after the end, the guard makes a close do
// nothing.
void Q7App::splashClosed() {
  if (!splashDone_) finishSplash();
}

void Q7App::finishSplash() {
  // splashDone_ makes the end run once, whether it comes from the tenth tick or from a close.
  if (splashDone_) return;
  splashDone_ = true;
  // The timer stops before the windows are unloaded, so no tick reaches a window already on its
  // way out.
  if (launch_) launch_->tmrLaunch->stop();
  unload(launch_);
  unload(satellite_);
  // Both the download's end and the time limit call fetchEnded; the first clears waitingForFetch_,
  // so afterSplash runs once, and the later one only clears fetchRunning_.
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

// A download that ends before the splash does only clears fetchRunning_, so finishSplash then goes
// straight to afterSplash.
void Q7App::fetchEnded() {
  fetchRunning_ = false;
  if (!waitingForFetch_) return;
  waitingForFetch_ = false;
  afterSplash();
}

void Q7App::afterSplash() {
  // After quit nothing shows again.
  if (quitRequested_) return;
  if (versionCheck) verchk(kVersionListName, versionListPath, dialogs_);
  parameterWindow().show();
  parameterWindow().txtLatitude[0]->setFocus();
}

// Presets are numbered from 1 to preset_count, with column 0 holding the name, so list item k-1 is
// preset k.
void Q7App::reloadPresets() {
  frmParameter& p = parameterWindow();
  readPresets(state_, presetsPath);
  p.cmbOrbit->clear();
  for (int k = 1; k <= state_.preset_count; ++k) {
    p.cmbOrbit->addItem(qs(state_.presets[static_cast<size_t>(k)][0]));
  }
  p.clearPresetName();
  p.cmbOrbit->setToolTip(qs(presetTooltip(state_)));
  p.fitPresetList();
}

void Q7App::showAzimuth() {
  const std::string text = parameterWindow().txtAzimuth->text().toStdString();
  // a is read only from numeric text; the 0 is never used, since the check below rejects that case
  // first.
  const double a = isNumeric(text) ? leadingNumber(text) : 0;
  // Accepts -360 to 360 inclusive: "-360" passes, while "400" and "abc" show the error.
  if (!isNumeric(text) || a < -360 || a > 360) {
    dialogs_.message("方位角(第一段)が不正です。", MsgIcon::Error, "error");
    return;
  }
  frmAzimuth& w = azimuthWindow();
  w.draw(a);
  // An open window keeps its place; only a hidden one is placed anew.
  if (!w.isVisible()) placeNewWindow(w);
  showInFront(w);
  w.tmrAzimuth->start();
}

void Q7App::showElevation() {
  const std::string text = parameterWindow().txtElevation->text().toStdString();
  const double e = isNumeric(text) ? leadingNumber(text) : 0;
  // Elevation must be numeric and between 0 and 90 inclusive.
  if (!isNumeric(text) || e < 0 || e > 90) {
    dialogs_.message("仰角(第一段)が不正です。", MsgIcon::Error, "error");
    return;
  }
  frmElevation& w = elevationWindow();
  w.draw(e);
  if (!w.isVisible()) placeNewWindow(w);
  showInFront(w);
  w.tmrElevation->start();
}

// The closed window is matched against each indicator, and the match is unloaded so the next show
// builds it afresh.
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
  // item is the list's index, the same one choosePreset in presets is given.
  p.setEntries(q7::choosePreset(state_, item, p.entries()));
  // The count, then the whole name of the preset picked.
  p.cmbOrbit->setToolTip(qs(presetTooltip(state_)) + "\n" + p.cmbOrbit->itemText(item));
}

// Resets the state and the first-stage entries, unticks chkQV and clears the preset name.
void Q7App::init() {
  q7::init(state_);
  frmParameter& w = parameterWindow();
  const InitTexts texts = initTexts(state_);
  w.setEntries(texts.parameter);
  w.chkQV->setChecked(false);
  // The boxes no longer hold a preset.
  w.clearPresetName();
  w.cmbOrbit->setToolTip(qs(presetTooltip(state_)));
  // The view-point boxes are set only if that window exists; a window made later gets its texts
  // from the first-stage boxes in showViewPoint.
  if (vpoint_) {
    for (size_t i = 0; i < 3; ++i) vpoint_->txtLongitude[i]->setText(qs(texts.vpointLongitude[i]));
  }
}

void Q7App::showAbout() { dialogs_.message(aboutText(), MsgIcon::Information, "version"); }

void Q7App::bringToFront() {
  // Raises the first-stage window and, while a flight is open, the trace window; windows not made
  // or hidden are skipped.
  for (QWidget* w : std::initializer_list<QWidget*>{parameter_.get(), flightOpen() ? screen_.trace() : nullptr}) {
    if (w != nullptr && w->isVisible()) bringForward(*w);
  }
}

void Q7App::quit() {
  // Repeated quit requests do nothing; the flag also stops afterSplash and the return of focus.
  if (quitRequested_) return;
  quitRequested_ = true;
  // The flight is closed and the timers stopped before the beforeQuit hooks run, so the hooks see
  // no running flight.
  flight_.close();
  screen_.stopTimers();
  if (launch_) launch_->tmrLaunch->stop();
  for (const auto& f : beforeQuit) f();
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  QCoreApplication::exit(0);
}

// ---- Globe surfaces ----

GlobeTarget Q7App::globeTarget(int surface) {
  // A surface whose window is not made yet gives an empty target; the view point gives only a
  // picture, the others a picture and two shapes, and any unknown number goes to the satellite
  // view.
  GlobeTarget t;
  switch (surface) {
    case kSurfaceVPoint:
      if (vpoint_) t.picture = vpoint_->picVPoint;
      break;
    case kSurface3D:
      if (frmTrace* trace = screen_.trace()) t = {trace->pic3D, trace->shaOO, trace->shaMH};
      break;
    case kSurfaceZoom:
      if (frm3DZoom* zoom = screen_.zoom()) t = {zoom->pic3DZoom, zoom->shaOO, zoom->shaMH};
      break;
    default:
      if (frmSatView* satView = screen_.satView()) t = {satView->picSatView, satView->shaOO, satView->shaMH};
      break;
  }
  return t;
}

void Q7App::showViewPoint() {
  frmParameter& p = parameterWindow();
  frmVPoint& v = vpointWindow();
  // The view-point window starts from the first-stage window's longitude texts.
  for (size_t i = 0; i < 3; ++i) v.txtLongitude[i]->setText(p.txtVLongitude[i]->text());
  drawGlobe(kSurfaceVPoint, state_.view_lat, state_.view_lon);
  // Confirm, reset and OK stay off until viewPointClosed turns them back on.
  p.cmdConfirm->setEnabled(false);
  p.cmdReset->setEnabled(false);
  p.cmdOK->setEnabled(false);
  if (!v.isVisible()) placeNewWindow(v);
  bringForward(v);
  v.txtLongitude[0]->setFocus();
}

void Q7App::setViewLongitude(double lon, const std::array<std::string, 3>& texts) {
  // Both the state and the first-stage boxes take the new longitude, so they agree after the
  // view-point window closes.
  state_.view_lon = lon;
  frmParameter& p = parameterWindow();
  for (size_t i = 0; i < 3; ++i) p.txtVLongitude[i]->setText(qs(texts[i]));
}

void Q7App::viewPointClosed() {
  frmParameter& p = parameterWindow();
  p.cmdConfirm->setEnabled(true);
  p.cmdReset->setEnabled(true);
  p.cmdOK->setEnabled(true);
  // Unloaded, so its next show builds it afresh from the first-stage texts.
  unload(vpoint_);
}

// ---- Flight ----

void Q7App::writeElementSet(int stage) {
  const FileError e = writeTle(state_, clock_, stage, tleFolder);
  if (e != FileError::None) {
    // The message names the file with the folder in front only when a folder is set; after a
    // failure the standard sets are not written.
    const std::string file = tleFolder.empty() ? tleFileName(stage) : tleFolder + "/" + tleFileName(stage);
    dialogs_.message(fileFailureText(file + " に軌道要素を保存できませんでした。", e), MsgIcon::Error, "error");
    return;
  }
  // Beside it, the same orbit in the standard forms tracking programs read,
  // at the flight's moment of the stage's start: the launch, or the burn.
  StageSetsRequest request;
  request.stage = stage;
  // The epoch is the flight's moment when the call is made.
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
  // Each notice is shown, then any failure.
  for (const std::string& notice : out.notices) dialogs_.message(notice, MsgIcon::Information, "information");
  if (!out.failure.empty()) dialogs_.message(out.failure, MsgIcon::Error, "error");
}

void Q7App::setFirstStageControlsEnabled(bool on) {
  // The controls of the first-stage window that a flight locks.
  frmParameter& p = parameterWindow();
  for (QWidget* w : std::initializer_list<QWidget*>{p.chkQV, p.cmdAzimuth, p.cmdElevation, p.cmdConfirm,
                                                    p.cmdReset, p.cmdOK}) {
    w->setEnabled(on);
  }
  // The notice shows while the controls are locked.
  p.showFlightNotice(!on);
}

void Q7App::setFirstStageFree(bool free) {
  setFirstStageControlsEnabled(free);
  if (!free) return;
  // Focus returns only to a widget still inside the first-stage window, and not during quit.
  if (parameter_ && firstStageFocus_ && firstStageFocus_->window() == parameter_.get() && !quitRequested_) {
    parameter_->activateWindow();
    firstStageFocus_->setFocus();
  }
}

void Q7App::placeTrace(frmTrace& trace) { placer_.placeTrace(trace, parameterWindow()); }

void Q7App::firstStageOK() {
  frmParameter& p = parameterWindow();
  // The keyboard comes back here when the flight ends.
  firstStageFocus_ = p.focusWidget();
  // A failed check shows its own message and no flight starts.
  if (p.para_chk() != 0) return;
  // The flight's time counts from this moment; its standard sets carry it.
  const FirstStage first = flight_.launch(dialogs_, p.chkQV->isChecked(), skyTimeOf(utcOf(clock_.now())));
  if (first.uncheckQV) p.chkQV->setChecked(false);
  p.lblAzimuth->setToolTip(qs(first.azimuthTip));
  p.lblElevation->setToolTip(qs(first.elevationTip));

  // The trace screen opens with the launch's first stage and the state of the element-set box.
  screen_.open(first, &p, p.chkTLE->isChecked());
}

}  // namespace q7
