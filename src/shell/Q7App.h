#pragma once
#include <memory>

#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "state/SimState.h"
#include "state/helpers.h"

namespace q7 {

class frmParameter;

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

 private:
  SimState state_;
  Dialogs& dialogs_;
  const Clock& clock_;
  Launcher& launcher_;
  std::unique_ptr<frmParameter> parameter_;
  bool quitRequested_ = false;
};

}  // namespace q7
