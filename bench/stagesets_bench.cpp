#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "headless.h"
#include "sky/standard.h"

namespace {

/// The application with the ISS-type preset in the first-stage window,
/// TLE作成 checked, the element sets going to a folder of its own.
struct PresetLaunch {
  explicit PresetLaunch(bool flattening) {
    folder = std::filesystem::temp_directory_path() / ("q7_bench_sets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    app.tleFolder = folder.string();
    q7::headless::startWithData(app, Q7_DATA_DIR);
    app.state().flattening = flattening;
    q7::frmParameter& p = app.parameterWindow();
    const int item = p.cmbOrbit->findText(QString::fromUtf8("宇宙ステーション型(傾斜角51.6°)"));
    p.cmbOrbit->setCurrentIndex(item);
    p.cmbOrbit_Click(item);
    p.chkTLE->setChecked(true);
  }
  ~PresetLaunch() { std::filesystem::remove_all(folder); }
  q7::headless::SilentDialogs dialogs;
  q7::SystemClock clock;
  q7::headless::NoLauncher launcher;
  q7::Q7App app{dialogs, clock, launcher};
  std::filesystem::path folder;
};

// The fit of a stage's standard set alone, for the ISS-type preset: over one
// revolution (0) and over a week of the flattened flight (1), where the
// integrator's week of ticks is nearly all the cost.
void BM_FitStandardSet(benchmark::State& state) {
  PresetLaunch l(state.range(0) != 0);
  l.app.parameterWindow().chkTLE->setChecked(false);
  l.app.parameterWindow().cmdOK->click();
  for (auto _ : state) benchmark::DoNotOptimize(q7::fitStandardSet(l.app.state(), {2021, 9, 14, 4, 5, 0}));
}
BENCHMARK(BM_FitStandardSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// How long the first-stage OK keeps the windows waiting with TLE作成
// checked (without, 0; with the flattening, 1): the launch, the trace
// window's opening and the element sets' part of it.
void BM_LaunchOkWithElementSets(benchmark::State& state) {
  PresetLaunch l(state.range(0) != 0);
  for (auto _ : state) {
    l.app.parameterWindow().cmdOK->click();
    state.PauseTiming();
    l.app.closeFlight();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchOkWithElementSets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
