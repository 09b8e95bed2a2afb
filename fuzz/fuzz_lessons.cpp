// The lesson reader, and checking every step it reads against three outcomes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "lesson/lesson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Built once for all runs: a single preset that a lesson step may name, with site, altitude
  // (km), speed (km/s), azimuth and elevation given as entry texts.
  static const std::vector<q7::LessonPreset> presets = [] {
    q7::LessonPreset p;
    p.name = "種子島から低軌道(高度300km)";
    p.entries.latitude = {"30", "24", "0"};
    p.entries.longitude = {"130", "58", "0"};
    p.entries.altitude = "300";
    p.entries.velocity = "7.726";
    p.entries.azimuth = "0";
    p.entries.elevation = "0";
    return std::vector<q7::LessonPreset>{p};
  }();
  std::string error;
  const auto lesson = q7::parseLesson(text, "fuzz.txt", presets, error);
  if (!lesson) {
    // A refused lesson must report a fault starting with the file name and a line marker; rfind at
    // position 0 tests for that prefix only.
    if (error.rfind("fuzz.txt (行 ", 0) != 0) std::abort();  // every fault names the file and line
    return 0;
  }
  // An accepted lesson has a title and at least one step.
  if (lesson->title.empty() || lesson->steps.empty()) std::abort();
  // Three outcomes to check each step against: a closed orbit with period 5554 s and apsides 6800
  // and 6700 km, an escape with eccentricity 1.2, and an impact with nothing else set.
  q7::OrbitOutcome orbit;
  orbit.outcome = "orbit";
  orbit.period = 5554;
  orbit.apogee = 6800;
  orbit.perigee = 6700;
  q7::OrbitOutcome escape;
  escape.outcome = "escape";
  escape.eccentricity = 1.2;
  q7::OrbitOutcome impact;
  impact.outcome = "impact";
  for (const q7::LessonStep& step : lesson->steps) {
    if (step.entries && !q7::sameLaunch(step, *step.entries)) std::abort();  // a launch matches itself
    if (step.entries) (void)q7::launchText(*step.entries);
    // Each step is checked with its own answer and with an empty answer against every outcome;
    // only crashes matter.
    for (const q7::OrbitOutcome& o : {orbit, escape, impact}) {
      (void)q7::checkStep(step, step.answer, o);
      (void)q7::checkStep(step, "", o);
    }
  }
  return 0;
}
