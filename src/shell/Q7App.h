#pragma once
#include <QAction>
#include <QLineF>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QVector>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "globe/globe.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "state/SimState.h"
#include "state/helpers.h"
#include "trace/coverage.h"
#include "trace/flight.h"
#include "trace/orbit.h"

namespace q7 {

class frmAzimuth;
class frmElevation;
class frmLaunch;
class frmSatellite;
class frmParameter;
class frmParameter2;
class frmVPoint;
class frmTrace;
class frmSatView;
class frm3DZoom;
class PictureBox;
class Shape;

/// Owns the simulation state, the services and the windows, runs start-up
/// and carries the flows that span several windows: the launch, the trace
/// tick and the further stages.
class Q7App {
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
  void showAzimuth();
  void showElevation();
  /// An indicator window has closed: it is unloaded.
  void indicatorClosed(QObject* window);

  /// The help and explanation documents, each in the desktop's viewer.
  void openDocuments(const std::vector<std::string>& paths);

  /// Reads the presets file into the state and the list (count in its tooltip).
  void reloadPresets();

  /// A preset picked from the list (item from 0).
  void choosePreset(int item);

  /// Puts the default launch state back into the state and the entry boxes.
  void init();

  /// The about box.
  void showAbout();

  /// Ends the program at once: every window closes, nothing is asked or saved.
  void quit();
  bool quitRequested() const { return quitRequested_; }

  SimState& state() { return state_; }
  Dialogs& dialogs() { return dialogs_; }
  const Clock& clock() const { return clock_; }
  Launcher& launcher() { return launcher_; }

  // Windows, each built on first touch; an unloaded window starts afresh.
  frmParameter& parameterWindow();
  frmVPoint& vpointWindow();
  frmTrace& traceWindow();
  frmSatView& satViewWindow();
  frm3DZoom& zoomWindow();
  frmParameter2& parameter2Window();
  frmLaunch& launchWindow();
  frmSatellite& satelliteWindow();
  frmAzimuth& azimuthWindow();
  frmElevation& elevationWindow();
  bool hasLaunchWindow() const { return launch_ != nullptr; }
  bool hasSatelliteWindow() const { return satellite_ != nullptr; }
  bool hasAzimuthWindow() const { return azimuth_ != nullptr; }
  bool hasElevationWindow() const { return elevation_ != nullptr; }
  bool hasVPointWindow() const { return vpoint_ != nullptr; }
  bool hasTraceWindow() const { return trace_ != nullptr; }
  /// A flight is open: the trace window is showing.
  bool flightOpen() const;
  bool hasSatViewWindow() const { return satView_ != nullptr; }
  bool hasZoomWindow() const { return zoom_ != nullptr; }
  bool hasParameter2Window() const { return parameter2_ != nullptr; }

  /// Draws the globe and its two reference markers on a surface, seen from
  /// (lat, lon) in degrees.
  void drawGlobe(int surface, double lat, double lon);
  /// Places only the two reference markers of a surface.
  void placeMarkers(int surface, double lat, double lon);

  /// The view point window has closed: give the first-stage buttons back
  /// and unload it.
  void viewPointClosed();

  /// OK of the first-stage window: the launch.
  void firstStageOK();
  /// One tick of the trace timer.
  void traceTick();
  /// OK of the further-stage window, after its entries passed.
  void furtherStageOK(bool bqChecked, bool tleChecked);
  /// Cancel of the further-stage window, or its frame's close control.
  void furtherStageCancel();

  /// Shows the satellite view or the 3D zoom: on its first showing beside
  /// the trace window (right of it, else left of it, the two one above the
  /// other), kept above the trace window; an open one comes to the front.
  void showBesideTrace(QWidget& window);

  /// Enables the first-stage controls that a flight disables.
  void enableFirstStageControls();
  /// Unloads the trace, 3D zoom, satellite view and further-stage windows.
  void unloadFlightWindows();

  /// The flight as it goes, tick by tick, for the instruments that listen.
  FlightFeed feed;
  /// Ticks per timer event; ×1 at every first-stage OK.
  TimeWarp warp;
  /// The velocity and gravity arrows in the 2D orbit view.
  bool vectorsShown = false;
  /// Actions the trace window offers on its context menu and keys.
  QList<QAction*> traceActions;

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
  /// The picture and marker shapes of a globe surface; null where its
  /// window does not exist.
  struct GlobeTarget {
    PictureBox* picture = nullptr;
    Shape* origin = nullptr;
    Shape* site = nullptr;
  };
  GlobeTarget globeTarget(int surface);
  bool shrinkChecked();
  void applyMarker(const MarkerPlace& place, int surface, Rgb colour, bool origin);
  /// Places one point of the path on the trace window's views (and the
  /// zoom's); p and q come back as latitude and longitude.
  void placePoint(double& p, double& q, int colour, double rho);
  /// Draws the orbit equation of the current leg in blue; false when it
  /// meets the Earth.
  bool drawOrbitEquation(double rho);
  void showElements();
  /// One specified tick without what it only replaces on the screen; false
  /// after a collision (the flight is over).
  bool flightStep(double& lat, double& lon);
  /// Whether the armed burn point is reached at this tick.
  bool burnDue();
  /// What a tick replaces: markers, small windows, coverage, arrows, texts.
  void showTick(double lat, double lon);
  void handOverToFurtherStage();
  void drawCoverage(double lat, double lon);
  void writeElementSet(int stage);
  void setFirstStageControlsEnabled(bool on);
  void unloadTrace();
  void unloadSatView();
  void unloadZoom();
  void unloadParameter2();

  SimState state_;
  Dialogs& dialogs_;
  const Clock& clock_;
  Launcher& launcher_;
  std::unique_ptr<frmParameter> parameter_;
  std::unique_ptr<frmVPoint> vpoint_;
  std::unique_ptr<frmTrace> trace_;
  std::unique_ptr<frmSatView> satView_;
  std::unique_ptr<frm3DZoom> zoom_;
  std::unique_ptr<frmParameter2> parameter2_;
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

  int stageNumber_ = 1;
  OrbitPlot lastPlot_{};

  // Buffers kept between calls so that a tick allocates nothing.
  std::vector<Segment> globeSegments_;
  QVector<QLineF> globeLines_;
  CoverageCircle circle_{};
  QVector<QPointF> circlePoints_;
};

}  // namespace q7
