#pragma once
// Services and a flight set-up for the programs that run the windows without
// a user: benchmarks, the soak and the document renderer.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Launcher.h"

namespace q7::headless {

/// Dialogs nobody answers: messages are dropped (or printed), inputs empty.
class SilentDialogs : public Dialogs {
 public:
  explicit SilentDialogs(bool print = false) : print_(print) {}
  void message(const std::string& text, MsgIcon, const std::string&) override {
    if (print_) std::fprintf(stderr, "message: %s\n", text.c_str());
  }
  std::string input(const std::string&, const std::string&) override { return {}; }
  bool confirm(const std::string&, const std::string&) override { return true; }
  std::string saveFileName(const std::string&, const std::string&, const std::string&) override { return {}; }
  void beep() override {}

 private:
  bool print_;
};

/// Starts and opens nothing.
struct NoLauncher : Launcher {
  bool start(const std::string&, const std::vector<std::string>&, bool, std::function<void()>) override {
    return false;
  }
  bool openUrl(const std::string&) override { return true; }
};

}  // namespace q7::headless

#ifdef QT_WIDGETS_LIB
#include <memory>

#include "input/frmParameter.h"
#include "shell/Instruments.h"
#include "shell/Q7App.h"
#include "trace/frmTrace.h"

namespace q7::headless {

/// Starts the application on the data files of a folder, without the splash.
inline void startWithData(Q7App& app, const std::string& dataDir) {
  app.globeModelPath = dataDir + "/planets2.csv";
  app.presetsPath = dataDir + "/orbit_pa.csv";
  app.splashEnabled = false;
  app.freeArea = QRect(0, 0, 1920, 1050);
  app.Main();
}

/// The same with the teaching instruments wired in first, as the program does.
inline void startWithDataAndInstruments(Q7App& app, std::unique_ptr<Instruments>& instruments,
                                        const std::string& dataDir) {
  instruments = std::make_unique<Instruments>(app);
  startWithData(app, dataDir);
}

/// The default launch flying with the satellite view, the 3D zoom and the
/// coverage overlay open, right after the countdown.
inline frmTrace& flyWithAllViews(Q7App& app) {
  app.parameterWindow().cmdOK->click();
  frmTrace& t = app.traceWindow();
  t.chkRange->setChecked(true);
  t.cmdSatView->click();
  t.cmdStart->click();
  for (int i = 0; i < 4; ++i) t.tmrCD_Timer();
  t.cmd3DZoom->click();
  return t;
}

}  // namespace q7::headless
#endif
