#pragma once
#include <string>
#include <vector>

#include "lesson/lesson.h"
#include "state/SimState.h"

namespace q7 {

/// The first-stage OK of a launch, computed as the window computes it.
struct LaunchFlight {
  bool valid = false;
  std::string error;  ///< the entry's message when not valid
  OrbitOutcome outcome;
};
/// `base` holds the constants (startState) and the presets; the view point
/// boxes of `e` may be empty.
LaunchFlight flyLaunch(const SimState& base, ParameterEntries e);

/// A check of a lessons folder for the teacher, without students: every file
/// with its fault or "OK"; for each step with a first-stage launch the
/// program's result beside the teacher's answer and tolerance. `ok` is false
/// when a file cannot be used, an answer is not within its tolerance of the
/// program's result, or a find step's launch already reaches its target.
struct LessonCheck {
  std::vector<std::string> lines;
  bool ok = true;
};
LessonCheck checkLessonFolder(const std::string& folder, const SimState& base);

}  // namespace q7
