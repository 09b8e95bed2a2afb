#pragma once
#include <QAction>
#include <QActionGroup>
#include <QObject>
#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "platform/qt/PaintPacer.h"
#include "sky/frmSatellites.h"
#include "sky/frmPasses.h"
#include "trace/flight.h"

namespace q7 {

class Q7App;
class frmGraph;
class frmLesson;

/// The teaching instruments: the graph window, the velocity and gravity
/// arrows, the time warp, the flight log, saving the launch as a preset and
/// real satellites beside the flight.
/// They listen to the application's flight feed and offer their commands in
/// a menu bar on the first-stage window and on the trace window's context
/// menu and keys. Without them touched the program runs as without them.
class Instruments : public QObject, public SatellitesHost, public PassesHost {
  Q_OBJECT

 public:
  /// Wires the instruments into the application; before its Main.
  explicit Instruments(Q7App& app);
  ~Instruments() override;

  void showGraph();
  void setVectors(bool on);
  void setWarp(int factor);
  void faster();
  void slower();
  /// Asks where, then writes the flight so far as CSV for spreadsheets.
  void saveFlightLog();
  /// Asks for a name and appends the first-stage entries to the presets file.
  void saveLaunchAsPreset();
  /// The lesson window, its lessons read afresh.
  void showLessons();
  frmLesson* lessonWindow() { return lesson_.get(); }
  /// Where lessons are read from and results written (the working directory's).
  std::string lessonsFolder = "lessons";
  std::string resultsFolder;

  /// The satellites window, with the last file read when none is yet.
  void showSatellites();
  frmSatellites* satellitesWindow() { return satellites_.get(); }
  // What the satellites window asks.
  Dialogs& dialogs() override;
  SkyTime skyMoment() const override;
  bool skyFlying() const override;
  void chooseSatelliteFile() override;
  void skyChanged() override;
  void forgetSatelliteFile() override;
  void satelliteFileRead(const std::string& path, bool ok) override;
  void satellitesOutgrown() override;

  /// The passes window: when the shown satellites can be seen from the observer.
  void showPasses();
  frmPasses* passesWindow() { return passes_.get(); }
  // What the passes window asks.
  std::vector<MeanElements> shownSets() override;
  SkyTime passesNow() const override;
  bool chooseObserver() override;
  bool ownFlight(SimState& s, SkyTime& moment) override;
  OwnStageSet ownStandardSet() override;

  const FlightHistory& history() const { return history_; }
  const FlightLog& log() const { return log_; }
  frmGraph* graphWindow() { return graph_.get(); }

  QAction* actGraph;
  QAction* actVectors;
  QAction* actFaster;
  QAction* actSlower;
  QAction* actSaveLog;
  QAction* actSavePreset;
  QAction* actLessons;
  /// Reads students' results files into one table for the class.
  QAction* actSummary;
  /// Real satellites beside the flight, from a file of element sets.
  QAction* actSatellites;
  /// When the shown satellites pass over the observer.
  QAction* actPasses;
  /// Where the class watches from.
  QAction* actObserver;
  std::array<QAction*, TimeWarp::kFactors.size()> actWarp{};
  /// The Earth's flattening (J2) in the flights from the next launch or
  /// burn on; remembered in the settings.
  QAction* actFlattening;

 private:
  void syncActions();
  /// Day and night on the trace window's map at the flight's moment; none
  /// without a flight.
  void showDayNight();
  void setFlattening(bool on);
  /// The satellites window, made on first use.
  frmSatellites& satellites();
  /// Stores the file the satellites window opens by itself ("" for none).
  void rememberSatelliteFile(const std::string& path);

  Q7App& app_;
  FlightHistory history_;
  FlightLog log_;
  std::unique_ptr<frmGraph> graph_;
  std::unique_ptr<frmLesson> lesson_;
  std::unique_ptr<frmSatellites> satellites_;
  /// The satellites window opens with a read: of the file of last time, or
  /// of one the user chose; it goes again when the read gives nothing.
  enum class Opening { No, LastFile, Chosen };
  Opening opening_ = Opening::No;
  /// The passes window opened while the satellites' file was still being
  /// read: its search starts when the read ends.
  bool passesAwaitRead_ = false;
  void findPassesAfterRead();
  std::unique_ptr<frmPasses> passes_;
  /// Sidereal angle (deg) at the open flight's start: the 3D view's frame.
  double skyStartGmst_ = 0;
  /// The flight's moment the map's day and night were worked out for.
  SkyTime dayNightAt_;
  PaintPacer skyPacer_{*this, [this] { skyChanged(); }};
  /// Day and night follow the flight once it has moved on
  /// kDayNightStaleSeconds, at most once a frame of the screen.
  PaintPacer dayNightPacer_{*this, [this] { showDayNight(); }};
  QActionGroup* warpGroup_;
};

}  // namespace q7
