#pragma once
#include <QLineF>
#include <QVector>
#include <memory>
#include <vector>

#include "globe/globe.h"

#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "state/SimState.h"
#include "state/helpers.h"

namespace q7 {

class frmParameter;
class frmVPoint;
class PictureBox;
class Shape;

/// Owns the simulation state, the services and the windows, and runs start-up.
class Q7App {
 public:
  Q7App(Dialogs& dialogs, const Clock& clock, Launcher& launcher);
  ~Q7App();
  Q7App(const Q7App&) = delete;
  Q7App& operator=(const Q7App&) = delete;

  /// Start-up: constants, drawing geometry and defaults, then the first-stage
  /// window.
  void Main();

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

  /// The first-stage window, built on first touch.
  frmParameter& parameterWindow();
  /// The view point window, built on first touch.
  frmVPoint& vpointWindow();
  bool hasVPointWindow() const { return vpoint_ != nullptr; }

  /// Draws the globe and its two reference markers on a surface, seen from
  /// (lat, lon) in degrees.
  void drawGlobe(int surface, double lat, double lon);

  /// The view point window has closed: give the first-stage buttons back
  /// and unload it.
  void viewPointClosed();

  /// Working directory file of the globe model.
  std::string globeModelPath = "planets2.csv";

 private:
  SimState state_;
  Dialogs& dialogs_;
  const Clock& clock_;
  Launcher& launcher_;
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

  std::unique_ptr<frmParameter> parameter_;
  std::unique_ptr<frmVPoint> vpoint_;
  std::vector<Segment> globeSegments_;
  QVector<QLineF> globeLines_;
  bool quitRequested_ = false;
};

}  // namespace q7
