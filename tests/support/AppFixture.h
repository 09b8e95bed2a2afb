#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "input/frmParameter.h"
#include "shell/Instruments.h"
#include "shell/Q7App.h"
#include "support/FakeServices.h"
#include "support/RecordingDialogs.h"
#include "trace/frmTrace.h"

namespace q7::test {

/// The application started with the committed globe model, recording
/// dialogs, a fixed clock and a temporary folder for element sets.
class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("q7_app_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    app.globeModelPath = std::string(Q7_DATA_DIR) + "/planets2.csv";
    app.presetsPath = std::string(Q7_DATA_DIR) + "/orbit_pa.csv";
    app.splashEnabled = false;
    app.freeArea = QRect(0, 0, 1920, 1050);  // a desktop screen with its taskbar
    app.tleFolder = folder.string();
    if (withInstruments()) instruments = std::make_unique<Instruments>(app);
    app.Main();
  }
  void TearDown() override {
    app.finishStageSets();  // standard sets still being fitted are written before their folder goes
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::filesystem::remove_all(folder);
  }
  /// Whether the teaching instruments are wired in, as the program does.
  virtual bool withInstruments() const { return false; }
  frmParameter& p() { return app.parameterWindow(); }
  frmTrace& t() { return app.traceWindow(); }
  /// Deletes unloaded windows, as the event loop would.
  void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  void launch() { p().cmdOK->click(); }
  /// Runs the countdown to its end.
  void countdown() {
    t().cmdStart->click();
    for (int i = 0; i < 4; ++i) t().tmrCD_Timer();
  }
  void ticks(int n) {
    for (int i = 0; i < n && app.hasTraceWindow(); ++i) t().tmrTrace_Timer();
  }
  void screenshot(QWidget& w, const char* name) {
    const QString out = qEnvironmentVariable("Q7_SCREENSHOT_DIR");
    if (!out.isEmpty()) w.grab().save(out + "/" + name + ".png");
  }

  RecordingDialogs dialogs;
  FixedClock clock{{2021, 9, 14, 13, 5, 42, 9 * 3600}};
  RecordingLauncher launcher;
  Q7App app{dialogs, clock, launcher};
  std::filesystem::path folder;
  std::unique_ptr<Instruments> instruments;
};

}  // namespace q7::test
