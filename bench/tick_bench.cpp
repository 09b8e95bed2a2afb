#include <benchmark/benchmark.h>

#include "headless.h"

namespace {

// One whole trace tick of the default flight with the satellite view, the
// 3D zoom and the coverage overlay open, drawing included.
void BM_TraceTick_AllViews(benchmark::State& state) {
  q7::headless::SilentDialogs dialogs;
  q7::SystemClock clock;
  q7::headless::NoLauncher launcher;
  q7::Q7App app(dialogs, clock, launcher);
  q7::headless::startWithData(app, Q7_DATA_DIR);
  q7::frmTrace& t = q7::headless::flyWithAllViews(app);
  t.tmrTrace->stop();  // ticks are driven here
  for (auto _ : state) t.tmrTrace_Timer();
  state.counters["sim_time_s"] = app.state().sim_time;
}
BENCHMARK(BM_TraceTick_AllViews)->Unit(benchmark::kMicrosecond);

}  // namespace
