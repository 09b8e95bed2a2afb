#pragma once
#include <QAction>
#include <QActionGroup>
#include <QObject>
#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "trace/flight.h"

namespace q7 {

class Q7App;
class frmGraph;
class frmLesson;

/// The teaching instruments: the graph window, the velocity and gravity
/// arrows, the time warp, the flight log and saving the launch as a preset.
/// They listen to the application's flight feed and offer their commands in
/// a menu bar on the first-stage window and on the trace window's context
/// menu and keys. Without them touched the program runs as without them.
class Instruments : public QObject {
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
  std::array<QAction*, TimeWarp::kFactors.size()> actWarp{};

 private:
  void syncActions();

  Q7App& app_;
  FlightHistory history_;
  FlightLog log_;
  std::unique_ptr<frmGraph> graph_;
  std::unique_ptr<frmLesson> lesson_;
  QActionGroup* warpGroup_;
};

}  // namespace q7
