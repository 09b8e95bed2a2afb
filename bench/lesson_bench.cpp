#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "lesson/lesson.h"

namespace {

// A lesson file at the size limit, almost every line a launch: reading it
// is what the lesson window does for each file on every opening.
void BM_ReadLessonOfLaunchLines(benchmark::State& state) {
  std::string text = "title = t\n";
  int lines = 1;
  while (text.size() < q7::kLessonMaxBytes - 200) {
    text += "[step]\nquestion = q\nquantity = period_min\ntolerance = 2\n"
            "launch = lat 30:24:00, lon 130:58:00, alt 400, speed 7.669, azimuth 0, elevation 0\n";
    lines += 5;
  }
  std::string error;
  for (auto _ : state) {
    auto lesson = q7::parseLesson(text, "bench.txt", {}, error);
    benchmark::DoNotOptimize(lesson);
  }
  // items: lines read (items_per_second: lines per second).
  state.SetItemsProcessed(static_cast<int64_t>(lines) * state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ReadLessonOfLaunchLines)->Unit(benchmark::kMillisecond);

}  // namespace
