#include <benchmark/benchmark.h>

#include <memory>

#include "headless.h"
#include "trace/frmGraph.h"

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

namespace {

/// The default flight with every view, the coverage, the arrows and the
/// graph window open, at the given time warp, with or without the Earth's
/// flattening.
struct InstrumentedFlight {
  explicit InstrumentedFlight(int warp, bool flattening = false) {
    q7::headless::startWithDataAndInstruments(app, instruments, Q7_DATA_DIR);
    app.state().flattening = flattening;
    t = &q7::headless::flyWithAllViews(app);
    t->tmrTrace->stop();  // ticks are driven here
    instruments->setVectors(true);
    instruments->showGraph();
    instruments->setWarp(warp);
  }
  q7::headless::SilentDialogs dialogs;
  q7::SystemClock clock;
  q7::headless::NoLauncher launcher;
  q7::Q7App app{dialogs, clock, launcher};
  std::unique_ptr<q7::Instruments> instruments;
  q7::frmTrace* t = nullptr;
};

// One timer event at ×1 and at ×50 with every instrument open; the graph
// window is painted once per event, as the event loop would. The second
// argument 1: the Earth's flattening on (its cost against 0).
void BM_TimerEvent_Instruments(benchmark::State& state) {
  InstrumentedFlight f(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    f.t->tmrTrace_Timer();
    f.instruments->graphWindow()->repaint();
  }
  state.counters["ticks_per_event"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TimerEvent_Instruments)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
