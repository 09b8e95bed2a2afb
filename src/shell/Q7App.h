#pragma once
#include <functional>
#include <QAction>
#include <QCoreApplication>
#include <QLineF>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "sky/stagesets.h"
#include "sky/standard.h"
#include "globe/frmIndicators.h"
#include "globe/frmVPoint.h"
#include "globe/globe.h"
#include "input/frmParameter.h"
#include "input/frmParameter2.h"
#include "lesson/frmLesson.h"
#include "trace/frmTrace.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "state/SimState.h"
#include "state/helpers.h"
#include "trace/coverage.h"
#include "trace/flight.h"
#include "trace/flight_run.h"
#include "trace/orbit.h"
#include "trace/qt/FlightScreen.h"
#include "globe/qt/GlobeSurfaces.h"
#include "shell/qt/WindowPlacer.h"

namespace q7 {

class frmAzimuth;
class frmElevation;
class frmLaunch;
class frmSatellite;
class frmParameter;
class frmVPoint;

/// Owns the simulation state, the services and the windows of the
/// application's life (first stage, view point, indicators, splash), runs
/// start-up and the version check, and hands a launch to the flight's
/// screen (`FlightScreen`), which owns the flight's windows.
class Q7App : public ParameterHost,
              public ViewPointHost,
              public IndicatorHost,
              public LessonHost,
              public FlightScreenHost {
 public:
  Q7App(Dialogs& dialogs, const Clock& clock, Launcher& launcher);
  ~Q7App();
  Q7App(const Q7App&) = delete;
  Q7App& operator=(const Q7App&) = delete;

  /// Start-up: the download program, the presets, constants, drawing
  /// geometry and defaults, then the splash (or, without it, the first-stage
  /// window at once).
  void Main();

  /// One tick of the splash timer.
  void splashTick();
  /// A splash window was closed before its time: the splash ends at once.
  void splashClosed();

  /// The AZ and EL buttons: the typed angle as a picture for three seconds.
  void showAzimuth() override;
  void showElevation() override;
  /// An indicator window has closed: it is unloaded.
  void indicatorClosed(QObject* window) override;

  /// The help and explanation documents, each in the desktop's viewer.
  void openDocuments(const std::vector<std::string>& paths) override;

  /// Reads the presets file into the state and the list (count in its tooltip).
  void reloadPresets();

  /// A preset picked from the list (item from 0).
  void choosePreset(int item) override;

  /// Puts the default launch state back into the state and the entry boxes.
  void init() override;

  /// The about box.
  void showAbout() override;

  /// Brings the program's windows to the front (a second copy asked).
  void bringToFront();

  /// Ends the program at once: every window closes, nothing is asked or saved.
  void quit() override;
  bool quitRequested() const override { return quitRequested_; }

  SimState& state() override { return state_; }
  const SimState& state() const override { return state_; }
  Dialogs& dialogs() override { return dialogs_; }
  const Clock& clock() const override { return clock_; }
  Launcher& launcher() { return launcher_; }

  // Windows, each built on first touch; an unloaded window starts afresh.
  frmParameter& parameterWindow() override;
  frmVPoint& vpointWindow();
  frmLaunch& launchWindow();
  frmSatellite& satelliteWindow();
  frmAzimuth& azimuthWindow();
  frmElevation& elevationWindow();
  bool hasLaunchWindow() const { return launch_ != nullptr; }
  bool hasSatelliteWindow() const { return satellite_ != nullptr; }
  bool hasAzimuthWindow() const { return azimuth_ != nullptr; }
  bool hasElevationWindow() const { return elevation_ != nullptr; }
  bool hasVPointWindow() const { return vpoint_ != nullptr; }

  /// The flight's screen and its windows.
  FlightScreen& screen() { return screen_; }
  frmTrace& traceWindow() { return screen_.traceWindow(); }
  frmSatView& satViewWindow() { return screen_.satViewWindow(); }
  frm3DZoom& zoomWindow() { return screen_.zoomWindow(); }
  frmParameter2& parameter2Window() { return screen_.parameter2Window(); }
  bool hasTraceWindow() const { return screen_.hasTraceWindow(); }
  bool hasSatViewWindow() const { return screen_.hasSatViewWindow(); }
  bool hasZoomWindow() const { return screen_.hasZoomWindow(); }
  bool hasParameter2Window() const { return screen_.hasParameter2Window(); }
  /// A flight is open: the trace window is showing.
  bool flightOpen() const override { return screen_.flightOpen(); }
  void closeFlight() override { screen_.close(); }
  void raiseFlight() override { screen_.raise(); }
  /// Unloads the trace, 3D zoom, satellite view and further-stage windows.
  void unloadFlightWindows() { screen_.unloadFlightWindows(); }
  /// The flight: its order, clock, warp and feed.
  Flight& flight() { return flight_; }

  /// Draws the globe and its two reference markers on a surface, seen from
  /// (lat, lon) in degrees.
  void drawGlobe(int surface, double lat, double lon) override { globe_.drawGlobe(surface, lat, lon); }
  /// The same for a globe that turns with the flight, kept between draws.
  void drawTurningGlobe(int surface, double lat, double lon) override { globe_.drawTurningGlobe(surface, lat, lon); }
  /// Places only the two reference markers of a surface.
  void placeMarkers(int surface, double lat, double lon) override { globe_.placeMarkers(surface, lat, lon); }

  /// The view point window has closed: give the first-stage buttons back
  /// and unload it.
  void viewPointClosed() override;
  /// The view point window on the checked first-stage entries.
  void showViewPoint() override;
  void setViewLongitude(double lon, const std::array<std::string, 3>& texts) override;

  /// OK of the first-stage window: the launch.
  void firstStageOK() override;

  /// Places a window before it shows: see `WindowPlacer::placeNewWindow`.
  void placeNewWindow(QWidget& window, double minScale = 1, bool acrossFlights = false, bool clearOfTrace = false) {
    placer_.placeNewWindow(window, minScale, acrossFlights, clearOfTrace);
  }
  /// The free area windows open in (logical px).
  QRect freeRect() const { return placer_.freeRect(); }
  /// What the window manager adds around a window (title bar, borders).
  QSize decoration() const { return placer_.decoration(); }

  // FlightScreenHost
  void placeFlightWindow(QWidget& window) override { placeNewWindow(window); }
  void placeTrace(frmTrace& trace) override;
  void setFirstStageFree(bool free) override;
  void writeElementSet(int stage) override;
  /// A stage's standard sets (Q7SAT_n) are still being fitted: their files
  /// are not written yet.
  bool stageSetsPending(int stage) const { return stageSets_.pending(tleFolder, stage); }
  /// Waits until the standard sets asked for are written and tells what
  /// they came to, as the event loop would once they are.
  void finishStageSets();
  QList<QAction*> traceContextActions() const override { return traceActions; }
  bool arrowsShown() const override { return vectorsShown; }

  /// The velocity and gravity arrows in the 2D orbit view.
  bool vectorsShown = false;
  /// Actions the trace window offers on its context menu and keys.
  QList<QAction*> traceActions;
  /// Run as the program quits, before its windows go (a lesson under way
  /// says where its results are).
  std::vector<std::function<void()>> beforeQuit;

  /// Working directory file of the globe model.
  std::string globeModelPath = "planets2.csv";
  /// Folder of the element set files; empty for the working directory.
  std::string tleFolder;
  /// Working directory files of the presets and of the version list.
  std::string presetsPath = "orbit_pa.csv";
  std::string versionListPath = "dim.csv";
  /// The download program, started with the version list's file name.
  std::string fetchProgram = "q7fetch";
  /// Where the documents are opened from.
  std::string docSite;
  /// The free area of the screen windows open on (logical px); when not
  /// valid, the screen's own available area.
  QRect freeArea;
  /// Start-up shows the splash; without it the first-stage window opens at once.
  bool splashEnabled = true;
  /// The new-version check: the download program at start-up and the check
  /// of its list after the splash. Off when no list address is configured.
  bool versionCheck = true;
  /// Longest wait for the download program after the splash (ms); it has a
  /// time limit of its own, this only guards against one that hangs.
  int fetchWaitLimitMs = 12000;

 private:
  /// The picture and marker shapes of a globe surface, in whichever window has it.
  GlobeTarget globeTarget(int surface);
  void setFirstStageControlsEnabled(bool on);

  SimState state_;
  Flight flight_{state_};
  Dialogs& dialogs_;
  const Clock& clock_;
  Launcher& launcher_;
  std::unique_ptr<frmParameter> parameter_;
  std::unique_ptr<frmVPoint> vpoint_;
  std::unique_ptr<frmLaunch> launch_;
  std::unique_ptr<frmSatellite> satellite_;
  std::unique_ptr<frmAzimuth> azimuth_;
  std::unique_ptr<frmElevation> elevation_;
  bool splashDone_ = false;
  void finishSplash();
  /// The version check and the first-stage window, once the splash is over
  /// and the download program has ended.
  void afterSplash();
  void fetchEnded();
  bool fetchRunning_ = false;
  bool waitingForFetch_ = false;
  /// Outlives nothing: callbacks that may arrive after this object has gone
  /// hold it weakly.
  std::shared_ptr<Q7App*> self_ = std::make_shared<Q7App*>(this);
  bool quitRequested_ = false;

  /// Tells what the stages' standard sets written since came to.
  void stageSetsWritten();
  /// Fits and writes the standard sets beside the windows; it goes before
  /// `self_`, writing what it was asked to first.
  StageSetsWriter stageSets_{[weak = std::weak_ptr<Q7App*>(self_)] {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak] {
          if (auto app = weak.lock()) (*app)->stageSetsWritten();
        },
        Qt::QueuedConnection);
  }};

  /// The first-stage control that had the keyboard when the flight began.
  QPointer<QWidget> firstStageFocus_;

  FlightScreen screen_{*this, state_, flight_, dialogs_};
  GlobeSurfaces globe_;
  WindowPlacer placer_;
};

}  // namespace q7
