#include "lesson/lesson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "elements/elements.h"
#include "elements/launch.h"
#include "elements/stage2.h"
#include "input/para_chk.h"
#include "input/para_chk2.h"
#include "input/presets.h"
#include "platform/NumberText.h"
#include "state/start.h"
#include "support/FlightRig.h"
#include "trace/orbit.h"
#include "trace/tick.h"

namespace q7 {
namespace {

const std::string kLessons = std::string(Q7_DATA_DIR) + "/lessons";

/// A flight through the program's own Flight; each outcome as the feed
/// announces it to the lesson window.
struct LessonFlight : test::FlightRig {
  LessonFlight() {
    readPresets(s, std::string(Q7_DATA_DIR) + "/orbit_pa.csv");
    flight.feed().onOrbit([this](const SimState& st, int stage, bool collided) {
      outcome = outcomeOf(st, stage, collided);
    });
  }
  /// The first-stage OK with the entries; its outcome.
  OrbitOutcome launch(const ParameterEntries& e) {
    FlightRig::launch(e);
    return outcome;
  }
  bool flyTo(const char* point) { return FlightRig::flyTo(point[0]); }
  OrbitOutcome burn(bool circle, const char* target) {
    FlightRig::burn(circle, target != nullptr, target);
    return outcome;
  }
  OrbitOutcome outcome;
};

/// The teacher's answer is within the step's tolerance of what the program gives.
void expectAnswer(const LessonStep& step, const OrbitOutcome& o, const std::string& where) {
  const std::string prediction = step.answer;
  ASSERT_FALSE(prediction.empty()) << where;
  const StepResult r = checkStep(step, prediction, o);
  EXPECT_TRUE(r.within) << where << ": answer " << prediction << ", the program gives " << r.resultText;
}

TEST(LessonFolder, AnEmptyLessonIsToldAsDamagedWithTheShippedOneBeside) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("q7_lessons_damaged_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(fs::path(kLessons) / "1_circular_speed.txt", dir / "1_circular_speed.shipped.txt");
  std::ofstream(dir / "1_circular_speed.txt", std::ios::binary).flush();
  std::vector<std::string> errors;
  const std::vector<Lesson> lessons = readLessons(dir.string(), errors);
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_EQ(errors[0],
            "1_circular_speed.txt: 空か、壊れたファイルです（届いたままのレッスンが 1_circular_speed.shipped.txt "
            "にあります）");
  EXPECT_EQ(lessons.size(), 1U) << "the shipped one beside it is offered";
  fs::remove_all(dir);
}

TEST(ShippedLessons, AllSixReadAndKeepTheirPromises) {
  std::vector<std::string> errors;
  const std::vector<Lesson> lessons = readLessons(kLessons, errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(lessons.size(), 6U);
  const std::vector<std::string> titles = {"円軌道の速さ", "脱出速度", "ケプラーの第三法則",
                                           "打上げ場所と軌道傾斜角", "ホーマン遷移", "静止軌道"};
  for (size_t i = 0; i < lessons.size(); ++i) EXPECT_EQ(lessons[i].title, titles[i]);

  // Every step with a launch of its own: flown, the answer checked; a find
  // step's own launch values must not already reach the target.
  for (const Lesson& lesson : lessons) {
    for (size_t k = 0; k < lesson.steps.size(); ++k) {
      const LessonStep& step = lesson.steps[k];
      const std::string where = lesson.file + " step " + std::to_string(k + 1);
      if (!step.entries || step.stage != 1) continue;
      LessonFlight f;
      const OrbitOutcome o = f.launch(*step.entries);
      if (step.kind == LessonStep::Kind::Predict) {
        expectAnswer(step, o, where);
      } else {
        EXPECT_FALSE(checkStep(step, "", o).within) << where << ": the start values already reach the target";
      }
    }
  }
}

TEST(ShippedLessons, FindStepsCanBeSolved) {
  struct Solution {
    const char* file;
    size_t step;
    const char* speed;
    const char* alt;  // nullptr: as in the step
  };
  // Solutions worked out by hand: √(μ/6778) = 7.669; e = 1 at 6578 km for
  // √(2μ/r) = 11.008; r = 42163 km for one sidereal day: alt 35785, 3.0747.
  const Solution solutions[] = {{"1_circular_speed.txt", 0, "7.669", nullptr},
                                {"2_escape_speed.txt", 3, "11.008", nullptr},
                                {"6_geostationary.txt", 0, "3.0747", "35785"}};
  std::vector<std::string> errors;
  const std::vector<Lesson> lessons = readLessons(kLessons, errors);
  for (const Solution& sol : solutions) {
    const auto lesson = std::find_if(lessons.begin(), lessons.end(), [&](const Lesson& l) { return l.file == sol.file; });
    ASSERT_NE(lesson, lessons.end()) << sol.file;
    const LessonStep& step = lesson->steps[sol.step];
    ASSERT_TRUE(step.entries.has_value());
    ParameterEntries e = *step.entries;
    e.velocity = sol.speed;
    if (sol.alt != nullptr) e.altitude = sol.alt;
    LessonFlight f;
    EXPECT_TRUE(checkStep(step, "", f.launch(e)).within) << sol.file;
  }
}

TEST(ShippedLessons, HohmannLessonFlownBurnByBurn) {
  std::vector<std::string> errors;
  const std::vector<Lesson> lessons = readLessons(kLessons, errors);
  const Lesson& l = lessons[4];
  ASSERT_EQ(l.steps.size(), 2U);
  LessonFlight f;
  f.launch(f.preset(l.steps[0].preset));
  ASSERT_TRUE(f.flyTo("N"));  // the perigee: at once, the start is the perigee
  const OrbitOutcome first = f.burn(false, "42164");
  EXPECT_EQ(first.stage, l.steps[0].stage);
  EXPECT_TRUE(checkStep(l.steps[0], "", first).within);
  ASSERT_TRUE(f.flyTo("F"));
  const OrbitOutcome second = f.burn(true, nullptr);
  EXPECT_EQ(second.stage, l.steps[1].stage);
  expectAnswer(l.steps[1], second, "5_hohmann.txt step 2");
}

TEST(LessonFile, FaultsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* error;  // nullptr: read
  };
  const Case cases[] = {
      {"title = t\n[step]\nquestion = q\nquantity = speed\n", nullptr},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = -1\n", "x.txt (行 5): tolerance が 0 以上の数ではありません"},
      {"title = t\n[step]\nquestion = q\nquantity = weight\n", "x.txt (行 4): quantity「weight」は使えません"},
      {"title = t\nquestion = q\n", "x.txt (行 2): 最初の [step] より前に使えるのは title と description です（「question」）"},
      {"title = t\n[step]\nquantity = speed\n", "x.txt (行 2): この step に question がありません"},
      {"[step]\nquestion = q\nquantity = speed\n", "x.txt (行 3): title がありません"},
      {"title = t\n", "x.txt (行 1): [step] がありません"},
      {"title = t\n[step]\nthis line has no equals sign\n", "x.txt (行 3): 「キー = 値」の形ではありません"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\nlaunch = mass 3\n",
       "x.txt (行 5): launch の項目「mass」は使えません（lat, lon, alt, speed, azimuth, elevation）"},
      {"title = t\n[step]\nquestion = q\nquantity = outcome\n", "x.txt (行 2): quantity が outcome の予想には choices が要ります"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto lesson = parseLesson(c.text, "x.txt", error);
    if (c.error == nullptr) {
      EXPECT_TRUE(lesson.has_value()) << error;
    } else {
      EXPECT_FALSE(lesson.has_value()) << c.text;
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST(LessonResults, CsvForTheTeacher) {
  LessonStep step;
  step.quantity = "period_min";
  step.unit = "分";
  step.tolerance = 2;
  OrbitOutcome o;
  o.outcome = "orbit";
  o.period = 5554;
  const StepResult good = checkStep(step, "92", o);
  EXPECT_TRUE(good.within);
  EXPECT_EQ(good.resultText, "92.6 分");
  EXPECT_FALSE(checkStep(step, "80", o).within);
  EXPECT_FALSE(checkStep(step, "たぶん90", o).within);
  const std::vector<std::string> lines =
      resultsCsv({{"山田, 花子", "円軌道の速さ", 2, good, "2021-09-14 13:05:42"}});
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0], "\xEF\xBB\xBF" "名前,レッスン,ステップ,予想,結果,許容範囲内,時刻");
  EXPECT_EQ(lines[1], "\"山田, 花子\",円軌道の速さ,2,92,92.6 分,○,2021-09-14 13:05:42");
}

}  // namespace
}  // namespace q7
