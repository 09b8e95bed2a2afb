/*
 * Times two core computations with Google Benchmark: formatting a changing number with a digit
 * pattern, and deriving a stage's orbital elements from one fixed launch state.
 */
#include <benchmark/benchmark.h>

#include "elements/elements.h"
#include "platform/NumberText.h"
#include "state/start.h"

#include "headless.h"

namespace {

// The running values of the trace window are formatted every tick.
void BM_FormatNumber(benchmark::State& state) {
  double v = 12345.678;
  for (auto _ : state) {
    benchmark::DoNotOptimize(q7::formatNumber(v, "######0.0"));
    // The value changes on every iteration, so each call formats a different number.
    v += 0.37;
  }
}
BENCHMARK(BM_FormatNumber);

void BM_ElementsOfAStage(benchmark::State& state) {
  q7::SimState s;
  q7::startState(s);
  q7::headless::SilentDialogs dialogs;
  for (auto _ : state) {
    // The launch inputs are set again on every iteration, so each run starts from the same launch
    // whatever the previous one left in s.
    s.start_radius = 6378;
    s.launch_speed = 10.331711;
    s.launch_elevation = 0;
    s.launch_azimuth = 28.943503;
    q7::elementsFromStart(s, dialogs);
    q7::inclinationSet(s);
    q7::LANset(s);
    q7::PERset(s);
    // Keeps the last result alive so the compiler cannot drop the computation.
    benchmark::DoNotOptimize(s.perigee_arg);
  }
}
BENCHMARK(BM_ElementsOfAStage);

}  // namespace
