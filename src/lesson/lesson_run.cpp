/*
 * Runs one student through a lesson, deciding which flights may answer each step and scoring them.
 * The window reports events in order: predict takes a prediction, firstStageOK records the boxes
 * of a launch, burnReached records each fire point, and orbitDecided takes each decided stage. A
 * stage-1 outcome starts a new flight in orbitDecided, which then asks refusal whether this flight
 * may answer and hands it to score (Predict) or findTry (Find). flights_ and countsAfter_ decide
 * which flights count: only one begun after the step's launch was put or the run restarted. A
 * finished step adds a ResultRow and sets phase_ to Done, and next moves on.
 */
#include "lesson/lesson_run.h"

#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"

namespace q7 {

// Stage 1 names the parameter window's OK; a later stage names the second-stage window with its
// number, e.g. stage 3 gives "第3段".
std::string stageOK(int stage) {
  return stage == 1 ? "パラメータ画面の OK " : "第二段の画面（第" + std::to_string(stage) + "段）の OK ";
}

namespace {

/// "高度と速度"
std::string joined(const std::vector<std::string>& labels) {
  // Puts "と" before the last label and "、" between the others, e.g. {"高度","速度","方位"} gives
  // "高度、速度と方位".
  std::string out;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (i != 0) out += i + 1 == labels.size() ? "と" : "、";
    out += labels[i];
  }
  return out;
}

const char* const kRestart = "「打上げからやり直す」で打上げ条件を入れ直して飛ばしましょう。";
/// The first-stage OK waits while a flight is open.
const char* const kCloseFirst = "（いまの飛行は軌道画面の close で閉じてから）";

}  // namespace

LessonRun::LessonRun(Lesson lesson, std::string student) : lesson_(std::move(lesson)), student_(std::move(student)) {
  startStep();
}

// The nearest step, at or before the current one, that carries its own launch; a later step
// without one goes on with that launch.
const LessonStep* LessonRun::launchStep() const {
  // Once the run is over step_ is clamped to the last step; "k-- > 0" reaches index 0 without
  // wrapping below it.
  for (size_t k = std::min(step_, lesson_.steps.size() - 1) + 1; k-- > 0;) {
    if (lesson_.steps[k].entries) return &lesson_.steps[k];
  }
  return nullptr;
}

// Predict steps wait for a prediction before flying; Find steps fly at once.
void LessonRun::startStep() {
  tries_.clear();
  prediction_.clear();
  const LessonStep& s = step();
  phase_ = s.predict() ? Phase::Predicting : Phase::Flying;
  launchPending_ = s.entries.has_value();
  // A step that goes on with the flight before it keeps that flight; one
  // the student launches freely counts only flights from now on.
  if (!launchPending_ && launchStep() == nullptr) countsAfter_ = flights_;
}

// Called when the step's launch is in the boxes: only flights begun after this count.
void LessonRun::launchPut() {
  launchPending_ = false;
  countsAfter_ = flights_;
}

// Refused outside the prediction phase, and for a numeric step when the text is not a number; a
// choice step takes any text here and checkStep judges it.
bool LessonRun::predict(const std::string& typed) {
  if (over() || phase_ != Phase::Predicting) return false;
  if (!step().choice() && !isNumeric(typed)) return false;
  prediction_ = typed;
  phase_ = Phase::Flying;
  return true;
}

// While a step is open, refuses a launch before the step's launch is put, or before the prediction
// when the step answers at stage 1 or brings its own launch.
LessonRun::OK LessonRun::firstStageOK(const ParameterEntries& boxes, bool targetApogee) {
  if (!over() && phase_ != Phase::Done) {
    if (launchPending_) return OK::PutLaunch;
    if (phase_ == Phase::Predicting && (step().stage == 1 || step().entries)) return OK::PredictFirst;
  }
  // Kept even when refusing nothing; orbitDecided copies it into the flight at the next stage-1
  // outcome.
  okLaunch_ = boxes;
  okTargetApogee_ = targetApogee;
  return OK::Fly;
}

void LessonRun::burnReached(char firePoint) { lastBurn_ = firePoint; }

// Empty when the current flight may answer the step; otherwise the first reason found, tested in
// this order: flight too old, launch changed, speed taken from the apogee target, flattening off,
// earlier stage off target, wrong burn.
std::string LessonRun::refusal() const {
  const LessonStep& s = step();
  if (launchPending_ || flights_ <= countsAfter_ || !flightLaunch_) {
    return std::string("この飛行は、このステップの打上げ条件を入れる前に始めたものなので確かめません。") + kRestart;
  }
  const LessonStep* from = launchStep();
  if (from != nullptr) {
    const std::array<bool, kLaunchValues> differs = launchDiffers(*from, *flightLaunch_);
    std::vector<std::string> changed;
    std::vector<std::string> free;
    for (int k = 0; k < kLaunchValues; ++k) {
      // Predict steps hold all six values; a Find step holds only those its free line leaves
      // unmarked, and with no free line holds none, so nothing there can differ.
      const bool held = s.predict() || (s.free && !(*s.free)[static_cast<size_t>(k)]);
      if (!held) free.emplace_back(launchValueLabel(k));
      if (held && differs[static_cast<size_t>(k)]) changed.emplace_back(launchValueLabel(k));
    }
    if (!changed.empty()) {
      if (s.predict()) {
        return "ステップの打上げ条件と違います（" + joined(changed) + "）。この飛行では確かめません。" + kRestart;
      }
      std::string text = free.empty() ? "このステップでは打上げ条件は変えません（"
                                      : "このステップで変えてよいのは" + joined(free) + "だけです（";
      text += joined(changed) + "が打上げ条件と違います）。この飛行は数えません。";
      // A first-stage Find can retry from the same open window; other steps must start over.
      text += s.stage == 1 ? joined(changed) + "を戻して、もう一度パラメータ画面の OK を押しましょう" + kCloseFirst + "。" : kRestart;
      return text;
    }
    // Index 3 is speed in the launch line's order.
    const bool speedHeld = s.predict() || (s.free && !(*s.free)[3]);
    if (flightTargetApogee_ && speedHeld) {
      return std::string("このステップでは「遠点距離創出速度」を使わずに、打上げ条件の速度で飛ばします。この飛行では確かめません。") +
             kRestart;
    }
  }
  const bool turns = flatteningQuantity(s.quantity) || (s.also && flatteningQuantity(s.also->quantity));
  if (turns && !stages_.empty() && !stages_.back().flattening) {
    // Without the flattening the plane and the ellipse stand still: the
    // flight has no turn to answer with.
    std::string text =
        "このステップは地球の扁平（J2）を入れた飛行で確かめます（いまの飛行は扁平なしなので、軌道面も近地点も回りません）。"
        "この飛行は数えません。飛行メニューの「地球の扁平（J2）を入れる」をチェックしてから、";
    text += s.stage == 1 && !s.predict() ? "もう一度パラメータ画面の OK を押しましょう" + std::string(kCloseFirst) + "。"
                                         : std::string("「打上げからやり直す」で飛ばし直しましょう。");
    return text;
  }
  if (std::string earlier = earlierStagesRefusal(); !earlier.empty()) return earlier;
  // A step with burn 0 takes any burn.
  if (s.stage >= 2 && s.burn != 0 && lastBurn_ != s.burn) {
    std::string text = "このステップは" + burnPointLabel(s.burn) + "で点火した第" + std::to_string(s.stage) + "段で確かめます";
    if (lastBurn_ != 0) text += "（この飛行は" + burnPointLabel(lastBurn_) + "で点火しました）";
    return text + "。この飛行では確かめません。「打上げからやり直す」で打上げから飛ばしましょう。";
  }
  return {};
}

// Each earlier Find step on a lower stage, back to the one with the launch, must have reached its
// target in this same flight.
std::string LessonRun::earlierStagesRefusal() const {
  // The steps this one goes on from, back to the one whose launch it flies.
  const LessonStep& s = step();
  // A step with its own launch starts afresh, so the loop does not run; otherwise it stops after
  // checking the step that brought the launch.
  for (size_t k = step_; k-- > 0 && !s.entries;) {
    const LessonStep& before = lesson_.steps[k];
    if (!before.predict() && before.stage < s.stage) {
      const size_t at = static_cast<size_t>(before.stage - 1);
      // A stage this flight never reached gives a default result, which is not within.
      const StepResult r = at < stages_.size() ? checkStep(before, "", stages_[at]) : StepResult{};
      if (!r.within) {
        std::string text = "このステップは、ステップ " + std::to_string(k + 1) + " の目標（" +
                           quantityLabel(before.quantity) + " " + plainNumber(before.target) +
                           (before.unit.empty() ? "" : " " + before.unit) + "、±" + plainNumber(before.tolerance) +
                           "）に届いた飛行の続きで確かめます";
        if (r.hasValue) text += "（この飛行の第" + std::to_string(before.stage) + "段は " + r.resultText + "）";
        return text + "。この飛行では確かめません。「打上げからやり直す」で打上げから飛ばし、ステップ " +
               std::to_string(k + 1) + " の目標に届けてから進みましょう。";
      }
    }
    if (before.entries) break;
  }
  return {};
}

// Every outcome updates the flight record first, even when the step is done or needs another
// stage.
LessonNews LessonRun::orbitDecided(const OrbitOutcome& o, const std::string& time) {
  if (o.stage == 1) {
    ++flights_;
    flightLaunch_ = okLaunch_;
    flightTargetApogee_ = okTargetApogee_;
    lastBurn_ = 0;
    stages_.clear();
  }
  if (o.stage >= 1) {
    // Resizing to the stage drops outcomes of any later stages from an earlier burn, e.g. a new
    // stage-2 outcome with three stored leaves two.
    stages_.resize(static_cast<size_t>(o.stage));
    stages_.back() = o;
  }
  LessonNews news;
  if (over() || phase_ == Phase::Done) return news;
  const LessonStep& s = step();
  // An earlier stage of the flight is not yet the answer; no news.
  if (o.stage < s.stage) return news;
  news.kind = LessonNews::Kind::Status;
  news.offerRestart = true;
  if (phase_ == Phase::Predicting) {
    // The answer came before the prediction: this flight cannot score the step.
    news.status = "予想を決める前に" + stageOK(o.stage) +
                  "が押されたので、この飛行では確かめられません。「打上げからやり直す」で飛行を閉じて打上げ条件を入れ直し、"
                  "予想を決めてから飛ばしましょう。";
    return news;
  }
  if (o.stage > s.stage) {
    news.status = "このステップは" + stageOK(s.stage) + "で確かめますが、いまは第" + std::to_string(o.stage) +
                  "段です。「打上げからやり直す」で飛行を閉じ、打上げからやり直しましょう。";
    return news;
  }
  news.status = refusal();
  if (!news.status.empty()) {
    // A first-stage search goes on from the boxes as they are.
    news.offerRestart = s.predict() || s.stage != 1;
    return news;
  }
  return s.predict() ? score(o, time) : findTry(o, time);
}

// The row's launch text is given only for a counted flight whose launch is known to the step.
void LessonRun::addRow(const StepResult& r, int tries, const std::string& found, const std::string& time) {
  const LessonStep& s = step();
  ResultRow row;
  row.student = student_;
  row.lesson = lesson_.title;
  row.file = lesson_.file;
  row.step = static_cast<int>(step_) + 1;
  row.find = !s.predict();
  row.result = r;
  row.tries = tries;
  row.found = found;
  if (flightLaunch_ && flights_ > countsAfter_ && (s.stage == 1 || launchStep() != nullptr)) {
    row.launch = launchText(*flightLaunch_);
  }
  row.time = time;
  rows_.push_back(std::move(row));
  if (r.within) ++score_;
}

// A Predict step scores from its first accepted flight, so tries is always 1.
LessonNews LessonRun::score(const OrbitOutcome& o, const std::string& time) {
  const LessonStep& s = step();
  const StepResult r = checkStep(s, prediction_, o);
  addRow(r, 1, "", time);
  phase_ = Phase::Done;
  std::string text = "予想: " + predictionText(s, prediction_) + "\n";
  text += "結果: " + r.resultText + "\n";
  if (s.choice()) {
    text += r.within ? "○ 予想どおりです。\n" : "× 予想と違います。\n";
  } else {
    text += r.within ? "○ 許容範囲内です。\n" : "× 許容範囲の外です。\n";
  }
  if (!s.answer.empty()) text += "答え: " + predictionText(s, s.answer) + "\n";
  LessonNews news;
  news.kind = LessonNews::Kind::Done;
  news.result = text + "\n" + s.explanation;
  return news;
}

// A try that misses leaves the step open for another flight; one within the target finishes it
// with the number of tries taken.
LessonNews LessonRun::findTry(const OrbitOutcome& o, const std::string& time) {
  const LessonStep& s = step();
  Try t;
  t.result = checkStep(s, "", o);
  if (s.stage == 1) {
    const LessonStep* from = launchStep();
    // A stage-1 try shows what changed from the step's launch, or the whole launch when no step
    // brought one; a later stage shows its speed to three decimals, e.g. 3.075 km/s.
    t.typed = from != nullptr ? launchChanges(*from->entries, *flightLaunch_) : launchText(*flightLaunch_);
    if (flightTargetApogee_) t.typed += "（遠点距離創出速度）";
  } else {
    t.typed = "第" + std::to_string(s.stage) + "段の速さ " + formatNumber(o.speed, "#0.000") + " km/s";
  }
  tries_.push_back(t);
  const int n = static_cast<int>(tries_.size());
  std::string reached = quantityLabel(s.quantity) + " " + t.result.resultText;
  // The second condition's value, unless it is the same quantity, shown already.
  if (!t.result.alsoText.empty() && s.also->quantity != s.quantity) reached += "、" + t.result.alsoText;
  LessonNews news;
  news.tryLine = std::to_string(n) + ". " + t.typed + " → " + reached + (t.result.within ? " ○" : "");
  if (!t.result.within) {
    news.kind = LessonNews::Kind::Try;
    news.status = "目標にまだ届きません（" + std::to_string(n) + " 回目）。";
    // When the main quantity is already within tolerance, the miss must come from the second
    // condition, so it is named.
    if (s.also && t.result.hasValue && std::fabs(t.result.result - s.target) <= s.tolerance) {
      news.status += s.also->text() + "であることも条件です。";
    }
    // A further stage burns once per flight: another try starts from the launch.
    news.status += s.stage == 1
                       ? "値を変えて、もう一度パラメータ画面の OK を押しましょう" + std::string(kCloseFirst) + "。"
                       : "「打上げからやり直す」で打上げから飛ばし、値を変えてもう一度" + stageOK(s.stage) + "を押しましょう。";
    news.offerGiveUp = true;
    news.offerRestart = s.stage != 1;
    return news;
  }
  addRow(t.result, n, t.typed, time);
  phase_ = Phase::Done;
  news.kind = LessonNews::Kind::Done;
  news.result = std::to_string(n) + " 回目で見つけました: " + t.typed + " → " + reached + "\n○ 目標の範囲内です。\n\n" +
                s.explanation;
  return news;
}

// Only an open Find step can be given up; the last try's value is kept in the row but never
// counted as within.
LessonNews LessonRun::giveUp(const std::string& time) {
  LessonNews news;
  if (over() || phase_ != Phase::Flying || step().predict()) return news;
  const LessonStep& s = step();
  StepResult r = tries_.empty() ? StepResult{} : tries_.back().result;
  r.within = false;
  addRow(r, static_cast<int>(tries_.size()), "", time);
  phase_ = Phase::Done;
  std::string target = quantityLabel(s.quantity) + " " + plainNumber(s.target) + (s.unit.empty() ? "" : " " + s.unit) +
                       "（±" + plainNumber(s.tolerance) + "）";
  if (s.also) target += "、" + s.also->text();
  news.kind = LessonNews::Kind::Done;
  news.result = "答えを見ました（" + std::to_string(tries_.size()) + " 回試しました）。目標は" + target + "です。\n\n" +
                s.explanation;
  return news;
}

// Both branches count flights only from now; with a step launch the launch is also taken as put.
void LessonRun::restart() {
  if (launchStep() != nullptr) {
    launchPut();
  } else {
    countsAfter_ = flights_;
  }
}

// Returns true without moving while the step is still open, so the caller can tell "not yet" from
// "finished".
bool LessonRun::next() {
  if (over() || phase_ != Phase::Done) return !over();
  ++step_;
  if (over()) return false;
  startStep();
  return true;
}

// Counts steps whose result was within, out of every step in the lesson.
std::string LessonRun::summary() const {
  return lesson_.title + "：" + std::to_string(lesson_.steps.size()) + " ステップ中 " + std::to_string(score_) +
         " ステップができました。";
}

}  // namespace q7
