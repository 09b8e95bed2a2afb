#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "lesson/lesson.h"
#include "lesson/results.h"
#include "state/init.h"

namespace q7 {

/// "パラメータ画面の OK " for the first stage, "第二段の画面（第N段）の OK " for a further one.
std::string stageOK(int stage);

/// What the lesson window shows after the student or the flight did something.
struct LessonNews {
  enum class Kind {
    None,    ///< nothing for this step (an earlier stage, no lesson)
    Status,  ///< a line for the student: the flight was not scored, and why
    Try,     ///< a find step's miss: a line for the tries list
    Done,    ///< the step is scored: the verdict and the explanation
  };
  Kind kind = Kind::None;
  std::string status;         ///< Status, Try: what to do next
  bool offerRestart = false;  ///< the way on is to fly again from the launch
  bool offerGiveUp = false;   ///< Try: the student may stop searching
  std::string tryLine;        ///< Try, Done of a find step: "2. 速度 7.65 → 離心率 0.0049"
  std::string result;         ///< Done: verdict lines, a blank line, the explanation
};

/// One lesson as a student takes it: which flight counts for which step,
/// what the step holds fixed, what it scores, the rows of the results file.
/// No windows: the lesson window passes the student's actions and the
/// flight's events in and shows what comes back.
///
/// Calling order: the constructor starts step 1. While launchPending(), the
/// window puts the launch of launchStep() into the first-stage boxes as soon
/// as no flight is open, then calls launchPut(). A predict step takes
/// predict() before its flight. Each first-stage OK asks firstStageOK();
/// the flight's events go to burnReached() and orbitDecided(). A find step
/// may giveUp(); restart() after the window closed the flight and put the
/// launch in again. Once the step is done, next() starts the next step,
/// until over().
///
/// A flight counts for a step only when it was launched after the step's
/// launch was put in (a step without a launch of its own goes on with the
/// flight of the step before it). A predict step scores its own launch:
/// every value held, the target-apogee speed off. A find step scores only
/// flights that keep the values its question fixes (its free line) and
/// meets its second condition (also). At stage 2 and later the step's burn
/// point (burn) is held too, and the quantity is what the flight reaches,
/// never a value the student typed. A step that goes on with the flight of
/// a find step at an earlier stage counts only a flight whose earlier stage
/// still reaches that step's target.
class LessonRun {
 public:
  enum class Phase { Predicting, Flying, Done };
  /// One flight scored by a find step.
  struct Try {
    std::string typed;  ///< what the student changed ("速度 7.65")
    StepResult result;
  };

  /// Starts step 1; flights launched before the lesson never count.
  LessonRun(Lesson lesson, std::string student);

  const Lesson& lesson() const { return lesson_; }
  size_t stepIndex() const { return step_; }
  const LessonStep& step() const { return lesson_.steps[step_]; }
  bool over() const { return step_ >= lesson_.steps.size(); }
  Phase phase() const { return phase_; }
  const std::vector<Try>& tries() const { return tries_; }

  /// The launch this step's flight starts from: the step's own, else the
  /// nearest earlier step's; nothing when the student chooses it.
  const LessonStep* launchStep() const;
  /// The step has a launch of its own that is not in the boxes yet.
  bool launchPending() const { return launchPending_; }
  /// The window put launchStep()'s launch into the first-stage boxes: only
  /// flights launched from now on count.
  void launchPut();

  /// The student's prediction (half-width text, or one of the choices);
  /// false when it is not a number.
  bool predict(const std::string& typed);
  const std::string& prediction() const { return prediction_; }

  /// What a first-stage OK may do now.
  enum class OK {
    Fly,           ///< it flies
    PutLaunch,     ///< the boxes still hold the last flight's launch: put the step's in first
    PredictFirst,  ///< a prediction is due before this flight
  };
  /// A first-stage OK with the boxes as they stand; when it flies they are
  /// this flight's launch.
  OK firstStageOK(const ParameterEntries& boxes, bool targetApogee);

  /// The open flight reached a burn point ("IADFN").
  void burnReached(char firePoint);
  /// An orbit was decided (o.stage: 1 at the launch, 2… at a further stage's
  /// OK); `time` stamps a results row ("YYYY-MM-DD hh:mm:ss").
  LessonNews orbitDecided(const OrbitOutcome& o, const std::string& time);
  /// A find step: the student stops searching.
  LessonNews giveUp(const std::string& time);
  /// The window closed the flight and put the launch in again (when there is one).
  void restart();
  /// The next step; false when the lesson is over.
  bool next();

  /// One row per scored step, in order.
  const std::vector<ResultRow>& rows() const { return rows_; }
  int score() const { return score_; }
  /// "円軌道の速さ：2 ステップ中 1 ステップができました。"
  std::string summary() const;

 private:
  void startStep();
  /// Why the present flight does not count for the step; empty when it does.
  std::string refusal() const;
  /// Why the present flight's earlier stages do not carry this step on; empty when they do.
  std::string earlierStagesRefusal() const;
  LessonNews score(const OrbitOutcome& o, const std::string& time);
  LessonNews findTry(const OrbitOutcome& o, const std::string& time);
  void addRow(const StepResult& r, int tries, const std::string& found, const std::string& time);

  Lesson lesson_;
  std::string student_;
  size_t step_ = 0;
  Phase phase_ = Phase::Predicting;
  bool launchPending_ = false;
  std::string prediction_;
  /// Flights launched in this lesson, and how many there were when the
  /// present step's launch was put in (a flight numbered above counts).
  int flights_ = 0;
  int countsAfter_ = 0;
  /// The launch at the last first-stage OK, and that of the present flight.
  ParameterEntries okLaunch_;
  bool okTargetApogee_ = false;
  std::optional<ParameterEntries> flightLaunch_;
  bool flightTargetApogee_ = false;
  char lastBurn_ = 0;
  /// The present flight's outcome at each stage decided so far (index: stage − 1).
  std::vector<OrbitOutcome> stages_;
  std::vector<Try> tries_;
  std::vector<ResultRow> rows_;
  int score_ = 0;
};

}  // namespace q7
