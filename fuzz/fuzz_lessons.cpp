// The lesson reader, and checking every step it reads against two outcomes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lesson/lesson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto lesson = q7::parseLesson(text, "fuzz.txt", error);
  if (!lesson) {
    if (error.rfind("fuzz.txt (行 ", 0) != 0) std::abort();  // every fault names the file and line
    return 0;
  }
  if (lesson->title.empty() || lesson->steps.empty()) std::abort();
  q7::OrbitOutcome orbit;
  orbit.outcome = "orbit";
  orbit.period = 5554;
  orbit.apogee = 6800;
  orbit.perigee = 6700;
  q7::OrbitOutcome escape;
  escape.outcome = "escape";
  for (const q7::LessonStep& step : lesson->steps) {
    for (const q7::OrbitOutcome& o : {orbit, escape}) {
      (void)q7::checkStep(step, step.answer, o);
      (void)q7::checkStep(step, "", o);
    }
  }
  return 0;
}
