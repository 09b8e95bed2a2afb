#include <benchmark/benchmark.h>

#include "platform/qt/PictureBox.h"
#include "shell/Q7App.h"
#include "state/start.h"

#include "headless.h"

namespace {

// The globe with both markers on a 197 × 197 surface, computation only.
void BM_WframeAndMarkers_Core(benchmark::State& state) {
  q7::SimState s;
  q7::startState(s);
  std::vector<q7::Segment> out;
  double lon = 0;
  for (auto _ : state) {
    q7::wframe(s, q7::kSurfaceZoom, 15, lon, true, out, Q7_DATA_DIR "/planets2.csv");
    benchmark::DoNotOptimize(q7::oo00(s, q7::kSurfaceZoom, 15, lon, true));
    benchmark::DoNotOptimize(q7::myhome(s, q7::kSurfaceZoom, 15, lon, true));
    lon += 3.6;
  }
}
BENCHMARK(BM_WframeAndMarkers_Core);

// The same with the drawing into the preview's canvas, as a window does it.
void BM_WframeAndMarkers_Drawn(benchmark::State& state) {
  q7::headless::SilentDialogs dialogs;
  q7::SystemClock clock;
  q7::headless::NoLauncher launcher;
  q7::Q7App app(dialogs, clock, launcher);
  app.globeModelPath = Q7_DATA_DIR "/planets2.csv";
  q7::startState(app.state());
  app.vpointWindow();
  double lon = 0;
  for (auto _ : state) {
    app.drawGlobe(q7::kSurfaceVPoint, 15, lon);
    lon += 3.6;
  }
}
BENCHMARK(BM_WframeAndMarkers_Drawn);

}  // namespace
