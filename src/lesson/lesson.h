#pragma once
#include <optional>
#include <string>
#include <vector>

#include "state/SimState.h"
#include "state/init.h"

namespace q7 {

/// What the program knows once an orbit is decided: at the first-stage OK
/// (elements, an open orbit or a collision) and at a further stage's OK.
struct OrbitOutcome {
  int stage = 1;        ///< 1 for the first stage
  std::string outcome;  ///< "impact", "orbit" or "escape"
  double eccentricity = 0;
  double semiMajor = 0;     ///< km
  double apogee = 0;        ///< apogee distance from the centre, km (0 when open)
  double perigee = 0;       ///< perigee distance from the centre, km
  double period = 0;        ///< s (0 when open)
  double inclination = 0;   ///< deg
  double speed = 0;         ///< speed of the stage's start, km/s
  double earthRadius = 6378;
};

/// The outcome in the state after a stage's elements were determined;
/// `collided` when the orbit meets the Earth.
OrbitOutcome outcomeOf(const SimState& s, int stage, bool collided);

/// A quantity a lesson asks about, read off an outcome: period_min,
/// period_h, apogee_km, apogee_alt_km, perigee_alt_km, inclination,
/// eccentricity, speed, outcome (the texts 落下, 周回, 脱出 as 0, 1, 2).
std::optional<double> quantityOf(const std::string& quantity, const OrbitOutcome& o);
bool knownQuantity(const std::string& quantity);

/// One step of a lesson.
struct LessonStep {
  enum class Kind { Predict, Find };
  Kind kind = Kind::Predict;
  std::string question;
  std::string quantity;     ///< see quantityOf
  std::string unit;         ///< shown after the prediction box
  std::vector<std::string> choices;  ///< for the quantity outcome: the words offered
  double target = 0;        ///< Find: the value to reach
  double tolerance = 0;     ///< |result − prediction (or target)| allowed
  int stage = 1;            ///< the stage whose outcome answers the step
  std::string preset;       ///< launch: a preset's name, or
  std::optional<ParameterEntries> entries;  ///< launch: the fields
  std::string explanation;
  /// The teacher's expected answer (a number, or one of the choices); the
  /// shipped lessons are checked against the program with it.
  std::string answer;
  int line = 0;             ///< where the step begins in its file
};

struct Lesson {
  std::string file;
  std::string title;
  std::string description;
  std::vector<LessonStep> steps;
};

/// Reads a lesson: "key = value" lines, "[step]" sections, "#" comments.
/// A fault gives no lesson and `error` "file (行 N): what is wrong".
std::optional<Lesson> parseLesson(const std::string& text, const std::string& file, std::string& error);

/// Lesson files are short: a longer one is refused.
inline constexpr size_t kLessonMaxBytes = 64 * 1024;

/// Reads every "*.txt" lesson of a folder, sorted by file name; faults go
/// to `errors`, one line each, and the other lessons stay usable.
std::vector<Lesson> readLessons(const std::string& folder, std::vector<std::string>& errors);

/// How a step went.
struct StepResult {
  std::string prediction;  ///< as typed (Find: empty)
  double result = 0;
  std::string resultText;  ///< the result with its unit or word
  bool within = false;
};

/// Checks a prediction (Predict) or the outcome against the target (Find).
/// A prediction that is not a number (or not one of the choices) is not
/// within tolerance.
StepResult checkStep(const LessonStep& step, const std::string& prediction, const OrbitOutcome& o);

/// The results file for the teacher: BOM, header in Japanese, one row per
/// step (student, lesson, step, prediction, result, within tolerance, time).
struct ResultRow {
  std::string student, lesson;
  int step = 0;
  StepResult result;
  std::string time;  ///< "YYYY-MM-DD hh:mm:ss"
};
std::vector<std::string> resultsCsv(const std::vector<ResultRow>& rows);

}  // namespace q7
