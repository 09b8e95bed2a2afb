#include <benchmark/benchmark.h>

#include "input/frmParameter.h"
#include "shell/Q7App.h"
#include "trace/frmTrace.h"

namespace {

class NoDialogs : public q7::Dialogs {
 public:
  void message(const std::string&, q7::MsgIcon, const std::string&) override {}
  std::string input(const std::string&, const std::string&) override { return {}; }
  void beep() override {}
};

struct NoLauncher : q7::Launcher {
  bool start(const std::string&, const std::vector<std::string>&, bool) override { return true; }
  bool openUrl(const std::string&) override { return true; }
};

// One whole trace tick of the default flight with the satellite view, the
// 3D zoom and the coverage overlay open, drawing included.
void BM_TraceTick_AllViews(benchmark::State& state) {
  NoDialogs dialogs;
  q7::SystemClock clock;
  NoLauncher launcher;
  q7::Q7App app(dialogs, clock, launcher);
  app.globeModelPath = Q7_DATA_DIR "/planets2.csv";
  app.Main();
  app.parameterWindow().cmdOK->click();
  q7::frmTrace& t = app.traceWindow();
  t.chkRange->setChecked(true);
  t.cmdSatView->click();
  t.cmdStart->click();
  for (int i = 0; i < 4; ++i) t.tmrCD_Timer();
  t.cmd3DZoom->click();
  t.tmrTrace->stop();  // ticks are driven here
  for (auto _ : state) t.tmrTrace_Timer();
  state.counters["sim_time_s"] = app.state().sim_time;
}
BENCHMARK(BM_TraceTick_AllViews)->Unit(benchmark::kMicrosecond);

}  // namespace
