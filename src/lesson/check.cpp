#include "lesson/check.h"

#include <algorithm>
#include <memory>

#include "elements/elements.h"
#include "elements/launch.h"
#include "input/para_chk.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "state/init.h"
#include "trace/orbit.h"

namespace q7 {

namespace {

/// The messages of the computation, kept rather than shown.
class Quiet : public Dialogs {
 public:
  void message(const std::string& text, MsgIcon, const std::string&) override {
    if (first.empty()) first = text;
  }
  std::string input(const std::string&, const std::string&) override { return {}; }
  bool confirm(const std::string&, const std::string&) override { return false; }
  std::string saveFileName(const std::string&, const std::string&, const std::string&) override { return {}; }
  void beep() override {}
  std::string first;
};

std::string numberText(double v) { return plainNumber(v); }

}  // namespace

LaunchFlight flyLaunch(const SimState& base, ParameterEntries e) {
  LaunchFlight f;
  auto s = std::make_unique<SimState>(base);
  const ParameterEntries defaults = initTexts(*s).parameter;
  if (e.vlatitude[0].empty()) e.vlatitude = defaults.vlatitude;
  if (e.vlongitude[0].empty()) e.vlongitude = defaults.vlongitude;
  Quiet quiet;
  if (para_chk(*s, e, quiet) != 0) {
    f.error = quiet.first;
    return f;
  }
  firstStage(*s, quiet, false);
  bool collided = false;
  if (s->eccentricity < 1) {
    for (int a = 0; a <= 360 && !collided; ++a) {
      s->orbit_angle = a;
      collided = orbitEquationPoint(*s);
    }
  }
  f.valid = true;
  f.outcome = outcomeOf(*s, 1, collided);
  return f;
}

LessonCheck checkLessonFolder(const std::string& folder, const SimState& base) {
  LessonCheck c;
  const LessonFolder read = readLessons(folder, lessonPresets(base));
  for (const std::string& e : read.errors) {
    c.lines.push_back("× " + e);
    c.ok = false;
  }
  for (const std::string& n : read.notices) c.lines.push_back("お知らせ: " + n);
  if (read.lessons.empty() && read.errors.empty()) {
    c.lines.push_back("× " + folder + ": レッスンがありません");
    c.ok = false;
  }
  for (const Lesson& l : read.lessons) {
    c.lines.push_back(l.file + ": OK（" + l.title + "、" + std::to_string(l.steps.size()) + " ステップ）");
    for (size_t k = 0; k < l.steps.size(); ++k) {
      const LessonStep& s = l.steps[k];
      std::string line = "  ステップ " + std::to_string(k + 1) + (s.predict() ? "（予想）" : "（探す）") + ": ";
      const std::string unit = s.unit.empty() ? "" : " " + s.unit;
      if (s.predict()) {
        line += s.answer.empty() ? "答えなし" : "答え " + predictionText(s, s.answer);
        if (!s.choice()) line += "、許容範囲 ±" + numberText(s.tolerance) + unit;
      } else {
        line += quantityLabel(s.quantity) + "の目標 " + numberText(s.target) + unit + " ±" + numberText(s.tolerance);
      }
      const bool continued = std::any_of(l.steps.begin(), l.steps.begin() + static_cast<std::ptrdiff_t>(k),
                                         [](const LessonStep& e) { return e.entries.has_value(); });
      if (!s.entries) {
        line += continued ? "。前のステップからの飛行で決まるので、ここでは確かめません" : "。打上げ条件なし（生徒の打上げで確かめます）";
      } else if (s.stage != 1) {
        line += "。第" + std::to_string(s.stage) + "段の結果は飛行の途中で決まるので、ここでは確かめません";
      } else {
        const LaunchFlight f = flyLaunch(base, *s.entries);
        if (!f.valid) {
          line += "。× 打上げ条件が通りません: " + f.error;
          c.ok = false;
        } else {
          const StepResult r = checkStep(s, s.answer, f.outcome);
          if (s.predict()) {
            line += "、プログラム " + r.resultText;
            if (!s.answer.empty()) {
              line += r.within ? " ○" : " × 答えがプログラムの結果から許容範囲以上に離れています";
              c.ok = c.ok && r.within;
            }
          } else {
            line += "。最初の打上げの結果 " + r.resultText;
            if (r.within) {
              line += " × 最初の値ですでに目標に届いています";
              c.ok = false;
            }
          }
        }
      }
      c.lines.push_back(line);
    }
  }
  return c;
}

}  // namespace q7
