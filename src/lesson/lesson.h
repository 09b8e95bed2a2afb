#pragma once
#include <array>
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
  /// Speed of a circular orbit through the stage's start point (for a
  /// further stage: the burn point), √(GM/r), km/s.
  double circularSpeed = 0;
  double earthRadius = 6378;
  /// The turn of the plane and of the ellipse the Earth's flattening gives
  /// a closed orbit, deg/day (first order in J2), whether or not the flight
  /// feels it.
  double nodeRate = 0;
  double perigeeRate = 0;
  /// The stage was flown with the flattening on: its plane and ellipse turn
  /// at those rates (off, they stand still).
  bool flattening = false;
};

/// The outcome in the state after a stage's elements were determined;
/// `collided` when the orbit meets the Earth.
OrbitOutcome outcomeOf(const SimState& s, int stage, bool collided);

/// A quantity a lesson asks about, read off an outcome: period_min,
/// period_h, apogee_km, apogee_alt_km, perigee_alt_km, inclination,
/// eccentricity, speed, circular_speed, node_rate, perigee_rate (°/日),
/// outcome (the texts 落下, 周回, 脱出 as 0, 1, 2).
/// Period and apogee belong to a closed orbit only; an orbit that meets the
/// Earth has nothing but its outcome, speed and inclination.
std::optional<double> quantityOf(const std::string& quantity, const OrbitOutcome& o);
bool knownQuantity(const std::string& quantity);
/// A turn the flattening gives (node_rate, perigee_rate): a flight without
/// it does not turn, so only a flight with it answers.
bool flatteningQuantity(const std::string& quantity);
/// The unit a quantity is shown in when the step names none ("分", "km", "").
std::string quantityUnit(const std::string& quantity);
/// The quantity's name in the student's words ("周期", "離心率").
std::string quantityLabel(const std::string& quantity);

/// A preset as a lesson step can name it: its name and the entries it puts
/// into the first-stage window.
struct LessonPreset {
  std::string name;
  ParameterEntries entries;
};
/// The presets read into the state (rows 1..preset_count), as the
/// first-stage window's list puts them in.
std::vector<LessonPreset> lessonPresets(const SimState& s);

/// A second condition a find step's flight must meet as well:
/// "eccentricity <= 0.01".
struct LessonCondition {
  std::string quantity;  ///< see quantityOf
  std::string op;        ///< "<=", ">=", "<" or ">"
  double value = 0;
  /// Whether the outcome meets it; a quantity the orbit does not have never does.
  bool holds(const OrbitOutcome& o) const;
  /// In the student's words: "離心率 0.01 以下".
  std::string text() const;
};

/// The launch values of a step in the order of the lesson files' launch
/// line: lat, lon, alt, speed, azimuth, elevation.
inline constexpr int kLaunchValues = 6;
/// Their names in the lesson files and in the first-stage window's words.
const char* launchValueName(int k);
const char* launchValueLabel(int k);

/// One step of a lesson.
struct LessonStep {
  enum class Kind { Predict, Find };
  Kind kind = Kind::Predict;
  std::string question;
  std::string quantity;     ///< see quantityOf
  std::string unit;         ///< shown after the prediction box and the result
  std::vector<std::string> choices;  ///< for the quantity outcome: the words offered
  double target = 0;        ///< Find: the value to reach
  double tolerance = 0;     ///< |result − prediction (or target)| allowed
  int stage = 1;            ///< the stage whose outcome answers the step
  std::string preset;       ///< the preset named by the step, if any
  /// The launch the step puts into the first-stage window: its own, or its
  /// preset's. The view point boxes are left empty.
  std::optional<ParameterEntries> entries;
  /// Half the last shown digit of each launch value (latitude and longitude
  /// in degrees, altitude, speed, azimuth, elevation): a flight counts as
  /// this launch when every value agrees to the digits shown.
  std::array<double, 6> halfDigit{};
  /// Find: the launch values the question leaves to the student (free =
  /// alt, speed); the others must stay as the step's launch puts them. With
  /// no free line every value may change, as before the key existed.
  std::optional<std::array<bool, kLaunchValues>> free;
  /// Find: a second condition the same flight must meet (also = …).
  std::optional<LessonCondition> also;
  /// Stage 2 and later: the fire point ("IADFN") whose burn starts the
  /// step's stage; 0 when any burn will do.
  char burn = 0;
  std::string explanation;
  /// The teacher's expected answer (a number, or one of the choices).
  std::string answer;
  int line = 0;             ///< where the step begins in its file
  bool predict() const { return kind == Kind::Predict; }
  /// A prediction chosen from words rather than typed as a number.
  bool choice() const { return quantity == "outcome"; }
};

struct Lesson {
  std::string file;
  std::string title;
  std::string description;
  std::vector<LessonStep> steps;
};

/// Reads a lesson: "key = value" lines, "[step]" sections, "#" comments,
/// in UTF-8 (with or without a byte-order mark), UTF-16 with a byte-order
/// mark or CP932. A fault gives no lesson and `error` "file (行 N): what is
/// wrong"; a preset a step names must be in `presets`, once.
std::optional<Lesson> parseLesson(const std::string& bytes, const std::string& file,
                                  const std::vector<LessonPreset>& presets, std::string& error);

/// Every key a lesson file knows, the header's first.
const std::vector<std::string>& lessonKeys();

/// Lesson files are short: a longer one is refused.
inline constexpr size_t kLessonMaxBytes = 64 * 1024;

/// What a lessons folder holds.
struct LessonFolder {
  std::vector<Lesson> lessons;      ///< sorted by file name
  std::vector<std::string> errors;  ///< one line per file that cannot be used
  /// Newer shipped lessons waiting beside one a teacher edited
  /// ("NAME.shipped.txt", not read as lessons), one line each.
  std::vector<std::string> notices;
};

/// Reads every "*.txt" lesson of a folder (those ending in ".shipped.txt"
/// aside); faults go to `errors`, one line each, and the other lessons stay
/// usable.
LessonFolder readLessons(const std::string& folder, const std::vector<LessonPreset>& presets);

/// Whether a flight from `flown` counts as the step's launch: each value
/// agrees with the step's to the digits the step shows.
bool sameLaunch(const LessonStep& step, const ParameterEntries& flown);
/// Which launch values of `flown` differ from the step's (to the digits the
/// step shows); a value that is not a number differs.
std::array<bool, kLaunchValues> launchDiffers(const LessonStep& step, const ParameterEntries& flown);

/// The fire point of a burn key ("apogee" → 'F'), 0 when unknown; and back
/// in the trace window's words ("遠地点").
char burnPoint(const std::string& word);
std::string burnPointLabel(char point);

/// A launch in the lesson files' own words: "lat 30:24:00, lon 130:58:00,
/// alt 400, speed 7.669, azimuth 0, elevation 0".
std::string launchText(const ParameterEntries& e);

/// What the student changed from the step's launch, in the window's words
/// ("速度 7.669、高度 35785"); "変更なし" when nothing.
std::string launchChanges(const ParameterEntries& from, const ParameterEntries& to);

/// How a step went.
struct StepResult {
  std::string prediction;  ///< as typed (Find: empty)
  double result = 0;
  bool hasValue = false;   ///< the quantity exists for this orbit
  std::string valueText;   ///< the number as shown ("92.6"), the word ("周回"), or why there is none
  std::string unit;        ///< the unit of valueText ("" for a word)
  std::string resultText;  ///< valueText with its unit
  /// Find with a second condition: its quantity as reached ("離心率 0.1370").
  std::string alsoText;
  bool within = false;
};

/// Checks a prediction (Predict) or the outcome against the target (Find).
/// A prediction that is not a number (or not one of the choices) is not
/// within tolerance.
StepResult checkStep(const LessonStep& step, const std::string& prediction, const OrbitOutcome& o);

/// The prediction as the student sees it confirmed: "92 分", "脱出".
std::string predictionText(const LessonStep& step, const std::string& prediction);

}  // namespace q7
