/*
 * Tests the lesson feature from file to report: reading lesson folders in several encodings,
 * refusing faulty lessons with Japanese messages that name the file and line, flying each shipped
 * step's launch through a real flight rig and checking the answer against the program's outcome,
 * the teacher's folder check, launch comparison, results CSV writing, saving and class summaries,
 * and agreement with section 14 of the manual. LessonFlight wraps the shared FlightRig so that
 * each launch or burn returns the outcome the feed last reported. shippedPresets reads the preset
 * table once, and every test that reads the shipped folder reuses it. Temporary folders carry the
 * process id in their names and are removed after use. The q7orbit tests run the built
 * command-line program through a shell and check its output and exit status.
 */
#include "lesson/lesson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include "elements/elements.h"
#include "elements/launch.h"
#include "elements/stage2.h"
#include "input/para_chk.h"
#include "input/para_chk2.h"
#include "input/presets.h"
#include "lesson/check.h"
#include "lesson/results.h"
#include "platform/CsvText.h"
#include "platform/NumberText.h"
#include "platform/TextEncoding.h"
#include "state/start.h"
#include "support/FlightRig.h"
#include "support/Shell.h"
#include "trace/orbit.h"
#include "trace/tick.h"

namespace q7 {
namespace {

// Folder of the shipped lesson files under the build's data directory; every test of the shipped
// lessons and the command-line checks read from here.
const std::string kLessons = std::string(Q7_DATA_DIR) + "/lessons";

/// A flight through the program's own Flight; each outcome as the feed
/// announces it to the lesson window.
struct LessonFlight : test::FlightRig {
  // Loads the preset table into the rig's state before any launch, then registers the orbit
  // listener; launch and burn both return whatever this listener last stored.
  LessonFlight() {
    readPresets(s, std::string(Q7_DATA_DIR) + "/orbit_pa.csv");
    flight.feed().onOrbit([this](const SimState& st, int stage, bool collided) {
      // outcomeOf builds the lesson window's outcome from the simulator state, the stage and the
      // collision flag; each report overwrites the previous one.
      outcome = outcomeOf(st, stage, collided);
    });
  }
  /// The first-stage OK with the entries; its outcome.
  OrbitOutcome launch(const ParameterEntries& given) {
    // A step's launch may leave the view boxes out: they keep their defaults.
    ParameterEntries e = given;
    // Only the two view boxes take the first-stage window's defaults, and only when the step left
    // the first element empty, so a step that gives a view latitude keeps its own.
    const ParameterEntries defaults = initTexts(s).parameter;
    if (e.vlatitude[0].empty()) e.vlatitude = defaults.vlatitude;
    if (e.vlongitude[0].empty()) e.vlongitude = defaults.vlongitude;
    // The returned outcome is the one the listener stored during this call; if the feed reported
    // nothing, it is whatever an earlier call left.
    FlightRig::launch(e);
    return outcome;
  }
  // Only the first character is passed on, so "N" and "F" pick the point by letter.
  bool flyTo(const char* point) { return FlightRig::flyTo(point[0]); }
  OrbitOutcome burn(bool circle, const char* target) {
    // A null target tells the rig there is no target, through the second argument; circle is
    // passed through unchanged.
    FlightRig::burn(circle, target != nullptr, target);
    return outcome;
  }
  // Last outcome the feed announced; launch and burn return a copy of it.
  OrbitOutcome outcome;
};

/// The shipped presets, as the first-stage window lists them.
const std::vector<LessonPreset>& shippedPresets() {
  // A static local set by an immediately run lambda, so the preset file is read and a rig built
  // only on the first call; later calls return the same vector.
  static const std::vector<LessonPreset> presets = [] {
    LessonFlight f;
    return lessonPresets(f.s);
  }();
  return presets;
}

// Re-reads the shipped folder on each call, checked against the cached presets.
LessonFolder shipped() { return readLessons(kLessons, shippedPresets()); }

/// The teacher's answer is within the step's tolerance of what the program gives.
void expectAnswer(const LessonStep& step, const OrbitOutcome& o, const std::string& where) {
  const std::string prediction = step.answer;
  // The helper checks the step's own answer text, so a step without an answer fails here; ASSERT
  // leaves only this helper, and the calling test goes on.
  ASSERT_FALSE(prediction.empty()) << where;
  const StepResult r = checkStep(step, prediction, o);
  // within is checkStep's verdict that the prediction lies inside the step's tolerance of the
  // outcome; resultText is the program's value as the lesson window prints it.
  EXPECT_TRUE(r.within) << where << ": answer " << prediction << ", the program gives " << r.resultText;
}

/// The text in another encoding (glibc's iconv): "CP932" as a spreadsheet
/// or Notepad's ANSI on a Japanese Windows saves it, "UTF-16LE", "UTF-16BE".
std::string encoded(const std::string& utf8, const char* to) {
  iconv_t cd = iconv_open(to, "UTF-8");
  // Four output bytes per input byte is enough: a UTF-8 character of n bytes takes at most four
  // bytes in UTF-16 and at most two in CP932, so one iconv call converts the whole text.
  std::string out(utf8.size() * 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* o = out.data();
  size_t outLeft = out.size();
  // iconv moves o forward and lowers outLeft as it writes; glibc's UTF-16LE and UTF-16BE targets
  // write no byte-order mark, which is why callers add one themselves where a file needs it.
  iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  // Cuts the buffer to the bytes written.
  out.resize(out.size() - outLeft);
  return out;
}
std::string cp932(const std::string& utf8) { return encoded(utf8, "CP932"); }

TEST(LessonFolder, AnEmptyLessonIsToldAsDamagedWithTheShippedOneBeside) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps concurrent test runs apart.
  const fs::path dir = fs::temp_directory_path() / ("q7_lessons_damaged_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(fs::path(kLessons) / "1_circular_speed.txt", dir / "1_circular_speed.shipped.txt");
  // Opening and flushing without writing leaves a zero-byte lesson file.
  std::ofstream(dir / "1_circular_speed.txt", std::ios::binary).flush();
  const LessonFolder read = readLessons(dir.string(), shippedPresets());
  // Exactly one error: the empty file is named, and the message points to the .shipped.txt copy
  // beside it.
  ASSERT_EQ(read.errors.size(), 1U);
  EXPECT_EQ(read.errors[0],
            "1_circular_speed.txt: 空か、壊れたファイルです（届いたままのレッスンが 1_circular_speed.shipped.txt "
            "にあります）");
  EXPECT_TRUE(read.lessons.empty()) << "a file beside a lesson is never read as one";
  fs::remove_all(dir);
}

TEST(ShippedLessons, AllSevenReadAndKeepTheirPromises) {
  const LessonFolder folder = shipped();
  EXPECT_TRUE(folder.errors.empty()) << (folder.errors.empty() ? "" : folder.errors[0]);
  const std::vector<Lesson>& lessons = folder.lessons;
  // Titles are compared by position, so the test fixes the order in which readLessons lists the
  // seven files.
  ASSERT_EQ(lessons.size(), 7U);
  const std::vector<std::string> titles = {"円軌道の速さ", "脱出速度", "ケプラーの第三法則",
                                           "打上げ場所と軌道傾斜角", "ホーマン遷移", "静止軌道",
                                           "地球の扁平と太陽同期軌道"};
  for (size_t i = 0; i < lessons.size(); ++i) EXPECT_EQ(lessons[i].title, titles[i]);

  // Every step with a launch of its own: flown, the answer checked; a find
  // step's own launch values must not already reach the target; no launch
  // puts the answer to its own question into a box.
  for (const Lesson& lesson : lessons) {
    for (size_t k = 0; k < lesson.steps.size(); ++k) {
      const LessonStep& step = lesson.steps[k];
      const std::string where = lesson.file + " step " + std::to_string(k + 1);
      // Only first-stage steps with a launch of their own can be flown by LessonFlight::launch;
      // later-stage steps and steps without entries are skipped here.
      if (!step.entries || step.stage != 1) continue;
      LessonFlight f;
      const OrbitOutcome o = f.launch(*step.entries);
      if (step.predict()) {
        expectAnswer(step, o, where);
        if (!step.choice()) {
          // The answer's leading number, formatted by formatNumber with "0", is looked for between
          // a space and a comma in the launch text; the last item ends the text with no comma
          // after it, so a value there is not matched.
          const std::string shown = launchText(*step.entries);
          const std::string answer = formatNumber(leadingNumber(step.answer), "0");
          EXPECT_EQ(shown.find(" " + answer + ","), std::string::npos) << where << " gives its answer away: " << shown;
        }
      } else {
        // A find step must start away from its target: with an empty prediction the starting
        // outcome must already miss, or the student has nothing to find.
        EXPECT_FALSE(checkStep(step, "", o).within) << where << ": the start values already reach the target";
      }
    }
  }
}

TEST(ShippedLessons, TextbookAnswersPass) {
  // What a class answers from the textbook: 36000 km for the geostationary
  // height (35786 km, ±300), 274.8 minutes (97.1 × 2.83 = 274.79).
  const LessonFolder folder = shipped();
  ASSERT_EQ(folder.lessons.size(), 7U);
  // Lessons are picked by index: [5] is the geostationary lesson and [2] the Kepler lesson, as the
  // titles test orders them.
  const LessonStep& height = folder.lessons[5].steps[0];
  LessonFlight f;
  // 36000 is 214 km above 35786, inside the ±300 km the comment gives.
  EXPECT_TRUE(checkStep(height, "36000", f.launch(*height.entries)).within);
  const LessonStep& kepler = folder.lessons[2].steps[1];
  LessonFlight g;
  EXPECT_TRUE(checkStep(kepler, "274.8", g.launch(*kepler.entries)).within);
}

TEST(ShippedLessons, FindStepsCanBeSolved) {
  struct Solution {
    const char* file;
    size_t step;
    const char* speed;
    const char* alt;  // nullptr: as in the step
  };
  // Solutions worked out by hand: √(μ/6778) = 7.669; e = 1 at 6578 km for
  // √(2μ/r) = 11.0087; r = 42163 km for one sidereal day: alt 35785, 3.0747.
  const Solution solutions[] = {{"1_circular_speed.txt", 0, "7.669", nullptr},
                                {"2_escape_speed.txt", 3, "11.009", nullptr},  // e = v²r/μ − 1 = 1.0001
                                {"2_escape_speed.txt", 3, "11.03", nullptr},  // just open: e = v²r/μ − 1 = 1.0077
                                {"6_geostationary.txt", 1, "3.0747", "35785"}};
  const LessonFolder folder = shipped();
  for (const Solution& sol : solutions) {
    // Looked up by file name rather than index, so these checks do not depend on the folder's
    // order.
    const auto lesson = std::find_if(folder.lessons.begin(), folder.lessons.end(),
                                     [&](const Lesson& l) { return l.file == sol.file; });
    ASSERT_NE(lesson, folder.lessons.end()) << sol.file;
    const LessonStep& step = lesson->steps[sol.step];
    ASSERT_TRUE(step.entries.has_value());
    // Only the speed, and the altitude when given, replace the step's own launch values; an empty
    // prediction is how a find step is judged against its target.
    ParameterEntries e = *step.entries;
    e.velocity = sol.speed;
    if (sol.alt != nullptr) e.altitude = sol.alt;
    LessonFlight f;
    EXPECT_TRUE(checkStep(step, "", f.launch(e)).within) << sol.file << " " << sol.speed;
  }
}

TEST(ShippedLessons, HohmannLessonFlownBurnByBurn) {
  const LessonFolder folder = shipped();
  const Lesson& l = folder.lessons[4];
  // Two steps: the first burn from the preset's low orbit and the circularising burn at the far
  // point.
  ASSERT_EQ(l.steps.size(), 2U);
  ASSERT_TRUE(l.steps[0].entries.has_value()) << "the preset's launch";
  LessonFlight f;
  f.launch(*l.steps[0].entries);
  // flyTo returns whether the named point was reached; the test stops if it is not.
  ASSERT_TRUE(f.flyTo("N"));  // the perigee: at once, the start is the perigee
  // First burn, not circular, aimed at 42164 km, the target the Hohmann step's apogee quantity is
  // compared with.
  const OrbitOutcome first = f.burn(false, "42164");
  // The stage after each burn must equal the step's stage, so each step is judged on the leg it is
  // written for.
  EXPECT_EQ(first.stage, l.steps[0].stage);
  EXPECT_TRUE(checkStep(l.steps[0], "", first).within);
  ASSERT_TRUE(f.flyTo("F"));
  const OrbitOutcome second = f.burn(true, nullptr);
  EXPECT_EQ(second.stage, l.steps[1].stage);
  expectAnswer(l.steps[1], second, "5_hohmann.txt step 2");
}

TEST(ShippedLessons, TheTeachersCheckPassesThemAll) {
  LessonFlight f;
  // checkLessonFolder checks the folder against the presets loaded in the rig's state s and
  // reports line by line.
  const LessonCheck c = checkLessonFolder(kLessons, f.s);
  EXPECT_TRUE(c.ok);
  std::string all;
  for (const std::string& line : c.lines) all += line + "\n";
  EXPECT_NE(all.find("1_circular_speed.txt: OK（円軌道の速さ、2 ステップ）"), std::string::npos) << all;
  EXPECT_NE(all.find("  ステップ 2（予想）: 答え 92.6 分、許容範囲 ±2 分、プログラム 92.6 分 ○"), std::string::npos) << all;
  // No line of the report carries a failure mark.
  EXPECT_EQ(all.find("×"), std::string::npos) << all;
}

TEST(LessonCheck, MarksAnAnswerTheProgramDoesNotReachAndAFaultyFile) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("q7_check_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // 92.6 minutes at 400 km (hand: 2π·6778/7.669 = 5553 s); 80 is 12.6 off.
  std::ofstream(dir / "a.txt") << "title = 周期\n[step]\nquestion = q\nquantity = period_min\ntolerance = 2\nanswer = 80\n"
                                  "launch = lat 0, lon 0, alt 400, speed 7.669\n";
  std::ofstream(dir / "b.txt") << "title = t\n";
  LessonFlight f;
  const LessonCheck c = checkLessonFolder(dir.string(), f.s);
  // The folder is removed before the assertions, so a failed expectation leaves nothing behind.
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(c.ok);
  // Three lines: b.txt's fault comes first although a.txt sorts ahead of it, then a.txt's OK line
  // and its one step line.
  ASSERT_EQ(c.lines.size(), 3U);
  EXPECT_EQ(c.lines[0], "× b.txt (行 1): [step] がありません");
  EXPECT_EQ(c.lines[1], "a.txt: OK（周期、1 ステップ）");
  EXPECT_EQ(c.lines[2],
            "  ステップ 1（予想）: 答え 80 分、許容範囲 ±2 分、プログラム 92.6 分 × 答えがプログラムの結果から許容範囲以上に離れています");
}

TEST(LessonCheck, RefusesWhatNoStudentCanReachAndQuestionsAboutTypedValues) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("q7_check_reach_" + std::to_string(::getpid()));
  // Clears anything left by an earlier run that had the same process id.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The same launch from 30.4° N is shared by the three inclination cases.
  const std::string tanegashima = "launch = lat 30:24:00, lon 130:58:00, alt 0, speed 7.8, azimuth 10, elevation 0\n";
  // Common start of a find step; each case appends its own target, and in most cases free and a
  // launch.
  const std::string find = "title = t\n[step]\ntype = find\nquestion = q\nquantity = inclination\ntolerance = 0.5\n";
  struct Case {
    const char* file;
    std::string text;
    const char* verdict;  // the end of the step's line
  };
  // A two-step lesson ending in an open second step at stage 3 with no quantity; each case appends
  // the second step's quantity, tolerance and answer.
  const std::string hohmann =
      "title = t\n[step]\ntype = find\nquestion = q\npreset = 種子島から低軌道(高度300km)\nfree = none\nstage = 2\n"
      "quantity = apogee_km\ntarget = 42164\ntolerance = 50\n[step]\nquestion = q\nstage = 3\nburn = apogee\n";
  const Case cases[] = {
      // From 30.4° N no launch has an inclination below 30.4° (cos i = cos φ cos α, α the azimuth from east).
      {"a_incl0.txt", find + "target = 0\nfree = azimuth, speed\n" + tanegashima,
       "× 速度・方位角をどう変えても目標に届きません"},
      {"b_incl0_nofree.txt", find + "target = 0\n" + tanegashima,
       "× 速度・方位角・仰角をどう変えても目標に届きません（free で変えてよい値を書くと、その値で確かめます）"},
      {"c_incl40.txt", find + "target = 40\nfree = azimuth\n" + tanegashima, "。届く値があります"},
      // √(μ/42164) = 3.0747 km/s, nowhere near 99999.
      {"d_stage3.txt", hohmann + "quantity = circular_speed\ntolerance = 0.05\nanswer = 99999\n",
       " × 答えがプログラムの結果から許容範囲以上に離れています"},
      {"e_typed.txt", hohmann + "quantity = speed\ntolerance = 0.05\nanswer = 3.075\n",
       "。× 第3段の speed は生徒が入れる速さそのものです（circular_speed などの飛行で決まる量にします）"},
      // A horizontal circular launch at 400 km: its perigee is the altitude typed.
      {"f_alt.txt", "title = t\n[step]\nquestion = q\nquantity = perigee_alt_km\ntolerance = 10\nanswer = 400\n"
                    "launch = lat 0, lon 0, alt 400, speed 7.669\n",
       "。× 予想する高度が、打上げ条件の高度そのものです"},
      // The flattening turns a 700-km plane by at most 6.923°/day (−(3/2) n J2 (R/p)² cos i
      // at i = 0 or 180°, n and p of the 7078-km circle): 8°/day is out of reach
      // whatever the azimuth; the ISS-type plane turns west, −4.995°/day.
      {"h_node8.txt", "title = t\n[step]\ntype = find\nquestion = q\nquantity = node_rate\ntarget = 8\ntolerance = 0.02\n"
                      "free = azimuth\nlaunch = lat 0, lon 0, alt 700, speed 7.504, azimuth 90, elevation 0\n",
       "× 方位角をどう変えても目標に届きません"},
      {"i_iss_east.txt", "title = t\n[step]\nquestion = q\npreset = 宇宙ステーション型(傾斜角51.6°)\nquantity = node_rate\n"
                         "tolerance = 0.5\nanswer = 4.99\n",
       " × 答えがプログラムの結果から許容範囲以上に離れています"},
      {"G_UPPER.TXT", "title = t\n[step]\nquestion = q\nquantity = period_min\ntolerance = 2\nanswer = 92.6\n"
                      "launch = lat 0, lon 0, alt 400, speed 7.669\n",
       " ○"},
  };
  // G_UPPER.TXT checks that an upper-case extension is read like the rest.
  for (const Case& c : cases) std::ofstream(dir / c.file) << c.text;
  LessonFlight f;
  const LessonCheck check = checkLessonFolder(dir.string(), f.s);
  fs::remove_all(dir);
  // The folder fails as a whole because several cases fail, yet every file still gets its own OK
  // line for being read, and its verdict sits at the end of its step line.
  EXPECT_FALSE(check.ok);
  std::string all;
  for (const std::string& line : check.lines) all += line + "\n";
  for (const Case& c : cases) {
    const size_t at = all.find(std::string(c.file) + ": OK");
    ASSERT_NE(at, std::string::npos) << c.file << "\n" << all;
    // A case whose text contains "stage = 3" is the two-step Hohmann lesson, judged on step 2;
    // every other case on step 1. The search for that step line starts at the file's OK line, and
    // the line kept runs from the report's start to the newline after it, so only its end is
    // compared with the verdict.
    const size_t end = all.find('\n', all.find("  ステップ " + std::string(c.text.find("stage = 3") != std::string::npos ? "2" : "1"), at));
    const std::string line = all.substr(0, end);
    EXPECT_EQ(line.substr(line.size() - std::string(c.verdict).size()), c.verdict) << c.file << "\n" << all;
  }
}

TEST(LessonQuantities, OpenOrbitsHaveEccentricityPerigeeSpeedAndInclination) {
  OrbitOutcome escape;
  escape.outcome = "escape";
  escape.eccentricity = 1.004;
  escape.perigee = 6578;
  escape.speed = 11.03;
  escape.inclination = 30;
  EXPECT_DOUBLE_EQ(*quantityOf("eccentricity", escape), 1.004);
  // Perigee altitude is the perigee radius less 6378 km: 6578 − 6378 = 200.
  EXPECT_DOUBLE_EQ(*quantityOf("perigee_alt_km", escape), 200);
  EXPECT_DOUBLE_EQ(*quantityOf("speed", escape), 11.03);
  EXPECT_DOUBLE_EQ(*quantityOf("inclination", escape), 30);
  // On an open orbit none of these exists, so quantityOf returns no value.
  for (const char* closedOnly : {"period_min", "period_h", "apogee_km", "apogee_alt_km"}) {
    EXPECT_FALSE(quantityOf(closedOnly, escape).has_value()) << closedOnly;
  }
  // The escape lesson's find step: e = 1 ± 0.01 passes on either side of 1.
  LessonStep find;
  find.kind = LessonStep::Kind::Find;
  find.quantity = "eccentricity";
  find.target = 1;
  find.tolerance = 0.01;
  EXPECT_TRUE(checkStep(find, "", escape).within);
  escape.eccentricity = 1.02;
  // 1.02 lies 0.02 from the target, twice the 0.01 tolerance; the result is printed to four
  // decimals, "1.0200".
  const StepResult r = checkStep(find, "", escape);
  EXPECT_FALSE(r.within);
  EXPECT_EQ(r.resultText, "1.0200");
  LessonStep period;
  period.quantity = "period_min";
  period.unit = "分";
  // A period prediction on an open orbit reports the orbit as not closed instead of a number.
  EXPECT_EQ(checkStep(period, "90", escape).resultText, "閉じた軌道ではない");
}

TEST(LessonFile, FaultsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* error;  // nullptr: read
  };
  const std::string head = "title = t\n[step]\nquestion = q\n";
  const Case cases[] = {
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 0.1\n", nullptr},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = -1\n", "x.txt (行 5): tolerance が 0 以上の数ではありません"},
      {"title = t\n[step]\nquestion = q\nquantity = weight\n", "x.txt (行 4): quantity「weight」は使えません"},
      {"title = t\nquestion = q\n", "x.txt (行 2): 「question」は [step] の行のあとに書きます"},
      {"title = t\nauthor = a\n", "x.txt (行 2): キー「author」は使えません"},
      {"title = t\n[step]\nquantity = speed\ntolerance = 1\n", "x.txt (行 2): このステップに question がありません"},
      {"[step]\nquestion = q\nquantity = speed\ntolerance = 1\n", "x.txt (行 1): title がありません"},
      {"description = d\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\n", "x.txt (行 1): title がありません"},
      {"# 注釈\n\ntitle = t\n", "x.txt (行 3): [step] がありません"},
      {"title = t\n", "x.txt (行 1): [step] がありません"},
      {"", "x.txt (行 1): title がありません"},
      {"title = t\n[step]\nthis line has no equals sign\n", "x.txt (行 3): 「キー = 値」の形ではありません"},
      {"title = t\n[Step]\n", "x.txt (行 2): 「[Step]」は使えません（ステップは [step] で始めます）"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\nlaunch = mass 3\n",
       "x.txt (行 5): launch の項目「mass」は使えません（lat, lon, alt, speed, azimuth, elevation）"},
      {"title = t\n[step]\nquestion = q\nquantity = outcome\n", "x.txt (行 2): quantity が outcome の予想には choices が要ります"},
      // No tolerance: no silent 0.
      {"title = t\n[step]\nquestion = q\nquantity = period_min\n", "x.txt (行 2): このステップに tolerance がありません"},
      {"title = t\n[step]\ntype = find\nquestion = q\nquantity = period_min\ntolerance = 2\n",
       "x.txt (行 2): find のステップに target がありません"},
      // Launch values checked as the first-stage window checks them.
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\nlaunch = lat 0, lon 0, alt abc, speed 7\n",
       "x.txt (行 6): launch の alt「abc」が不正です（高度 0～50000 km）"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\nlaunch = lat 0, lon 0, alt 400, speed -5\n",
       "x.txt (行 6): launch の speed「-5」が不正です（速度 0 より大きい km/s）"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\nlaunch = lat 91, lon 0, alt 400, speed 7\n",
       "x.txt (行 6): launch の lat「91」が不正です（緯度 -90～90、度 または 度:分:秒、分・秒は 0～59）"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\nlaunch = lat 30:60, lon 0, alt 400, speed 7\n",
       "x.txt (行 6): launch の lat「30:60」が不正です（緯度 -90～90、度 または 度:分:秒、分・秒は 0～59）"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\nlaunch = lat 0, lon 0, speed 7\n",
       "x.txt (行 6): launch に alt がありません（lat, lon, alt, speed は必ず書きます）"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\nlaunch = lat 0, lon 0, alt 1, alt 2, speed 7\n",
       "x.txt (行 6): launch の項目「alt」が2回あります"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\npreset = 名前のないプリセット\n",
       "x.txt (行 6): プリセット「名前のないプリセット」が orbit_pa.csv にありません"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\npreset = 同じ名前\n",
       "x.txt (行 6): プリセット「同じ名前」が orbit_pa.csv に2つ以上あります（名前を変えてください）"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\npreset = ひとつ\nlaunch = lat 0, lon 0, alt 1, speed 7\n",
       "x.txt (行 7): ひとつのステップに preset と launch は両方は書けません"},
      {"title = t\n[step]\nquestion = q\nquestion = r\n", "x.txt (行 4): キー「question」がこのステップに2回あります"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\nanswer = 速い\n", "x.txt (行 6): answer が数ではありません"},
      {"title = t\n[step]\nquestion = q\nquantity = outcome\nchoices = 落下|周回|脱出\nanswer = 飛ぶ\n",
       "x.txt (行 6): answer が choices のどれでもありません"},
      {"title = t\n[step]\nquestion = q\nquantity = outcome\nchoices = 落下|周回|脱出\ntolerance = 1\n",
       "x.txt (行 6): quantity が outcome のステップに tolerance は使いません"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\nchoices = a|b|c\n",
       "x.txt (行 6): choices は quantity が outcome のときだけ使います"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\ntarget = 7\n",
       "x.txt (行 6): target は find のステップだけで使います"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\nstage = 1.5\n",
       "x.txt (行 6): stage が 1～99 の整数ではありません"},
      {"title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\n[step]\ntitle = u\n",
       "x.txt (行 7): 「title」は最初の [step] の行より前に書きます"},
  };
  // "ひとつ" appears once in the preset list and "同じ名前" twice, so naming the second is refused as
  // ambiguous, while the first is refused only when a launch is also given.
  LessonPreset one{"ひとつ", {}};
  LessonPreset same{"同じ名前", {}};
  for (LessonPreset* p : {&one, &same}) {
    // The chained assignment gives latitude and longitude the same three "0" parts.
    p->entries.latitude = p->entries.longitude = {"0", "0", "0"};
    p->entries.altitude = "300";
    p->entries.velocity = "7.7";
    p->entries.azimuth = p->entries.elevation = "0";
  }
  const std::vector<LessonPreset> presets = {one, same, same};
  for (const Case& c : cases) {
    std::string error;
    // parseLesson returns no value and fills error on a fault; on success error is not looked at.
    const auto lesson = parseLesson(c.text, "x.txt", presets, error);
    if (c.error == nullptr) {
      EXPECT_TRUE(lesson.has_value()) << error;
    } else {
      EXPECT_FALSE(lesson.has_value()) << c.text;
      EXPECT_EQ(error, c.error) << c.text;
    }
  }
}

TEST(LessonFile, DefaultsAreTheDocumentedOnes) {
  std::string error;
  const auto l = parseLesson("title = t\n[step]\nquestion = q\nquantity = period_min\ntolerance = 2\n"
                             "launch = lat 30:24:00, lon 130:58, alt 400, speed 7.669\n"
                             "[step]\ntype = find\nquestion = q\nquantity = eccentricity\ntarget = 0\ntolerance = 0.002\n",
                             "x.txt", {}, error);
  ASSERT_TRUE(l.has_value()) << error;
  const LessonStep& s = l->steps[0];
  EXPECT_EQ(s.unit, "分");  // the quantity's unit
  EXPECT_EQ(s.stage, 1);
  EXPECT_TRUE(s.predict());
  ASSERT_TRUE(s.entries.has_value());
  EXPECT_EQ(s.entries->azimuth, "0");  // horizontal, to the east
  EXPECT_EQ(s.entries->elevation, "0");
  EXPECT_EQ(launchText(*s.entries), "lat 30:24:00, lon 130:58, alt 400, speed 7.669, azimuth 0, elevation 0");
  EXPECT_EQ(l->steps[1].unit, "");  // eccentricity has none
}

TEST(LessonFile, EncodingsWindowsWrites) {
  // CP932 (Notepad's "ANSI" on a Japanese Windows), bytes from python3
  // 'title = 脱出速度\n[step]\n…'.encode('cp932').
  const std::string cp932 =
      "\x74\x69\x74\x6C\x65\x20\x3D\x20\x92\x45\x8F\x6F\x91\xAC\x93\x78\x0A\x5B\x73\x74\x65\x70\x5D\x0A\x71\x75\x65\x73"
      "\x74\x69\x6F\x6E\x20\x3D\x20\x82\xC7\x82\xA4\x82\xC8\x82\xE9\x81\x48\x0A\x71\x75\x61\x6E\x74\x69\x74\x79\x20\x3D"
      "\x20\x6F\x75\x74\x63\x6F\x6D\x65\x0A\x63\x68\x6F\x69\x63\x65\x73\x20\x3D\x20\x97\x8E\x89\xBA\x7C\x8E\xFC\x89\xF1"
      "\x7C\x92\x45\x8F\x6F\x0A\x61\x6E\x73\x77\x65\x72\x20\x3D\x20\x92\x45\x8F\x6F\x0A";
  std::string error;
  // A file with no byte-order mark that is not UTF-8 is read as CP932.
  auto l = parseLesson(cp932, "sjis.txt", {}, error);
  ASSERT_TRUE(l.has_value()) << error;
  EXPECT_EQ(l->title, "脱出速度");
  // choices splits the value at '|', so the third choice is index 2.
  EXPECT_EQ(l->steps[0].choices[2], "脱出");
  OrbitOutcome escape;
  escape.outcome = "escape";
  EXPECT_TRUE(checkStep(l->steps[0], "脱出", escape).within) << "the right choice is right";

  // UTF-16 with its byte-order mark, little and big endian (python3
  // '\ufeff…'.encode('utf-16-le')); the big-endian bytes are the pairs swapped.
  const std::string le(
      "\xFF\xFE\x74\x00\x69\x00\x74\x00\x6C\x00\x65\x00\x20\x00\x3D\x00\x20\x00\x86\x51\x0A\x00\x5B\x00\x73\x00\x74\x00"
      "\x65\x00\x70\x00\x5D\x00\x0A\x00\x71\x00\x75\x00\x65\x00\x73\x00\x74\x00\x69\x00\x6F\x00\x6E\x00\x20\x00\x3D\x00"
      "\x20\x00\x1F\x90\x55\x30\x0A\x00\x71\x00\x75\x00\x61\x00\x6E\x00\x74\x00\x69\x00\x74\x00\x79\x00\x20\x00\x3D\x00"
      "\x20\x00\x73\x00\x70\x00\x65\x00\x65\x00\x64\x00\x0A\x00\x74\x00\x6F\x00\x6C\x00\x65\x00\x72\x00\x61\x00\x6E\x00"
      "\x63\x00\x65\x00\x20\x00\x3D\x00\x20\x00\x31\x00\x0A\x00",
      126);
  std::string be = le;
  // Swapping each byte pair, the mark included, turns the little-endian bytes into big-endian
  // ones.
  for (size_t i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
  for (const std::string& bytes : {le, be}) {
    l = parseLesson(bytes, "utf16.txt", {}, error);
    ASSERT_TRUE(l.has_value()) << error;
    EXPECT_EQ(l->title, "円");
    EXPECT_EQ(l->steps[0].question, "速さ");
  }
  // UTF-8 with a byte-order mark.
  l = parseLesson("\xEF\xBB\xBFtitle = 円\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\n", "bom.txt", {}, error);
  ASSERT_TRUE(l.has_value()) << error;
  EXPECT_EQ(l->title, "円");

  // CP932's own mapping: 0x81 0x60 is U+FF5E (the full-width tilde Notepad
  // shows), not U+301C as plain Shift_JIS has it.
  size_t bad = 0;
  // toUtf8 converts from CP932 and returns the UTF-8 text when it can.
  EXPECT_EQ(toUtf8("\x81\x60", bad), std::optional<std::string>("～"));

  // Neither: named with the line of the first byte that is not UTF-8.
  EXPECT_FALSE(parseLesson("title = t\n[step]\nquestion = \x81\x7F\n", "bad.txt", {}, error).has_value());
  EXPECT_EQ(error, "bad.txt (行 3): 文字コードが読めません（UTF-8、UTF-16（BOM つき）、Shift_JIS で保存します）");
  EXPECT_FALSE(parseLesson(std::string("title = t\n\0", 11), "nul.txt", {}, error).has_value());
  EXPECT_EQ(error, "nul.txt (行 2): 文字コードが読めません（UTF-8、UTF-16（BOM つき）、Shift_JIS で保存します）");
}

TEST(LessonFolder, EveryEncodingNotepadSavesIsReadFromTheFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("q7_lessons_encodings_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // CRLF line ends, as files saved on Windows have them.
  const std::string text = "title = 円軌道\r\n[step]\r\nquestion = 速さは？\r\nquantity = speed\r\ntolerance = 1\r\n";
  const std::string bom16le = "\xFF\xFE", bom16be = "\xFE\xFF", bom8 = "\xEF\xBB\xBF";
  const std::pair<const char*, std::string> files[] = {
      {"a_utf16le.txt", bom16le + encoded(text, "UTF-16LE")},
      {"b_utf16be.txt", bom16be + encoded(text, "UTF-16BE")},
      {"c_cp932.txt", cp932(text)},
      {"d_utf8.txt", text},
      {"e_utf8bom.txt", bom8 + text},
      {"F_UPPER.TXT", text},
      {"g_utf16_no_bom.txt", encoded(text, "UTF-16LE")},
  };
  for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
  const LessonFolder read = readLessons(dir.string(), {});
  // Six of the seven files read; the seventh becomes the single error below.
  ASSERT_EQ(read.lessons.size(), 6U) << (read.errors.empty() ? "" : read.errors[0]);
  for (const Lesson& l : read.lessons) {
    EXPECT_EQ(l.title, "円軌道") << l.file;
    EXPECT_EQ(l.steps.at(0).question, "速さは？") << l.file;
  }
  // F_UPPER.TXT is listed first, consistent with a byte-wise name order in which capitals come
  // before lower-case letters.
  EXPECT_EQ(read.lessons[0].file, "F_UPPER.TXT");
  ASSERT_EQ(read.errors.size(), 1U);
  // rfind with position 0 tests that the error starts with this prefix.
  EXPECT_EQ(read.errors[0].rfind("g_utf16_no_bom.txt (行 1): 文字コードが読めません", 0), 0U) << read.errors[0];
  fs::remove_all(dir);
}

TEST(LessonFile, ValidUtf8IsStrict) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {{"abc", true},           {"円軌道", true},          {"\xF0\x9F\x9A\x80", true},  // U+1F680
                        {"\xC0\xAF", false},     // overlong "/"
                        {"\xED\xA0\x80", false},  // a surrogate
                        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
                        {"\xE5\x86", false}};     // cut short
  // validUtf8 refuses overlong forms, surrogates, code points past U+10FFFF and truncated
  // sequences.
  for (const Case& c : cases) EXPECT_EQ(validUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(LessonLaunch, AFlightCountsAsTheStepsLaunchToTheDigitsShown) {
  std::string error;
  const auto l = parseLesson("title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\n"
                             "launch = lat 30:24:00, lon 130.97, alt 400, speed 7.669, azimuth 0, elevation 0\n",
                             "x.txt", {}, error);
  ASSERT_TRUE(l.has_value()) << error;
  const LessonStep& s = l->steps[0];
  ParameterEntries flown = *s.entries;
  struct Case {
    const char* what;
    void (*change)(ParameterEntries&);
    bool same;
  };
  // sameLaunch compares to the digits the step shows: 7.6694 rounds to 7.669, but 7.67 does not.
  // Latitude 30.4 is 30°24′ (24/60 = 0.4), yet 30°24′01″ differs because the step gave seconds;
  // 130°58′12″ is 130 + 0.9667 + 0.0033 = 130.97, while 130.98 is a hundredth off.
  const Case cases[] = {
      {"as put in", [](ParameterEntries&) {}, true},
      {"speed typed with a trailing zero", [](ParameterEntries& e) { e.velocity = "7.6690"; }, true},
      {"speed changed", [](ParameterEntries& e) { e.velocity = "7.67"; }, false},
      {"speed by a digit not shown", [](ParameterEntries& e) { e.velocity = "7.6694"; }, true},
      {"latitude as decimal degrees", [](ParameterEntries& e) { e.latitude = {"30.4", "0", "0"}; }, true},
      {"latitude a second off", [](ParameterEntries& e) { e.latitude = {"30", "24", "1"}; }, false},
      {"longitude to the shown hundredth", [](ParameterEntries& e) { e.longitude = {"130", "58", "12"}; }, true},
      {"longitude a hundredth off", [](ParameterEntries& e) { e.longitude = {"130.98", "0", "0"}; }, false},
      {"altitude not a number", [](ParameterEntries& e) { e.altitude = "abc"; }, false},
      {"azimuth changed", [](ParameterEntries& e) { e.azimuth = "1"; }, false},
  };
  for (const Case& c : cases) {
    ParameterEntries e = flown;
    c.change(e);
    EXPECT_EQ(sameLaunch(s, e), c.same) << c.what;
  }
  ParameterEntries changed = flown;
  changed.velocity = "7.7";
  changed.altitude = "35785";
  // launchChanges lists only the changed boxes, altitude before speed, and says "変更なし" when
  // nothing changed.
  EXPECT_EQ(launchChanges(flown, changed), "高度 35785、速度 7.7");
  EXPECT_EQ(launchChanges(flown, flown), "変更なし");
}

TEST(LessonResults, CsvForTheTeacher) {
  LessonStep step;
  step.quantity = "period_min";
  step.unit = "分";
  step.tolerance = 2;
  OrbitOutcome o;
  o.outcome = "orbit";
  o.period = 5553;  // 92.55 min, shown 92.6
  const StepResult good = checkStep(step, "92", o);
  EXPECT_TRUE(good.within);
  EXPECT_EQ(good.resultText, "92.6 分");
  EXPECT_EQ(good.valueText, "92.6");
  EXPECT_EQ(good.unit, "分");
  // 80 is 12.55 below 92.55, far outside ±2; "たぶん90" is not a plain number and is refused.
  EXPECT_FALSE(checkStep(step, "80", o).within);
  EXPECT_FALSE(checkStep(step, "たぶん90", o).within);
  // Fields in order: student, lesson title, file, step, find flag, result, tries, found values,
  // launch text, time; the student cell holds a comma and is quoted.
  ResultRow row{"山田, 花子", "円軌道の速さ", "1_circular_speed.txt", 2, false, good, 1, "",
                "lat 30:24:00, lon 130:58:00, alt 400, speed 7.669, azimuth 0, elevation 0", "2021-09-14 13:05:42"};
  ResultRow found = row;
  found.student = "=HYPERLINK(\"http://x\")";  // a formula a spreadsheet would run
  found.step = 1;
  found.find = true;
  found.result.prediction = "";
  found.tries = 3;
  found.found = "速度 7.669";
  const std::vector<std::string> lines = resultsCsv({row, found});
  ASSERT_EQ(lines.size(), 3U);
  // The header row starts with the UTF-8 byte-order mark so spreadsheets read the file as UTF-8.
  EXPECT_EQ(lines[0], "\xEF\xBB\xBF" "名前,レッスン,ファイル,ステップ,種類,予想,結果,単位,判定,試行回数,見つけた値,打上げ条件,時刻");
  EXPECT_EQ(lines[1],
            "\"山田, 花子\",円軌道の速さ,1_circular_speed.txt,2,予想,92,92.6,分,○,1,,\"lat 30:24:00, lon 130:58:00, "
            "alt 400, speed 7.669, azimuth 0, elevation 0\",2021-09-14 13:05:42");
  // The formula cell gets a leading apostrophe and, because of its quotes, is quoted with each
  // quote doubled.
  EXPECT_EQ(lines[2].rfind("\"'=HYPERLINK(\"\"http://x\"\")\",円軌道の速さ,1_circular_speed.txt,1,探す,,92.6,分,○,3,速度 7.669,", 0), 0U)
      << lines[2];
}

TEST(LessonResults, SpreadsheetCellsNeverRunAsFormulas) {
  struct Case {
    const char* text;
    const char* cell;
  };
  // A signed number alone stays a number a spreadsheet can sort and
  // average (a prediction or a result of −5.00 °/日); anything more after
  // the sign is text.
  const Case cases[] = {{"山田", "山田"},      {"=1+1", "'=1+1"},       {"+81 3", "'+81 3"},     {"-2", "-2"},
                        {"-5.00", "-5.00"},   {"+1.5e-3", "+1.5e-3"},  {"-2+3", "'-2+3"},       {"-", "'-"},
                        {"-.", "'-."},        {"-1e", "'-1e"},         {"-5.00 °/日", "'-5.00 °/日"},
                        {"@SUM(A1)", "'@SUM(A1)"}, {"\tx", "'\tx"},      {"a,b", "\"a,b\""},      {"=a,b", "\"'=a,b\""},
                        {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(csvCell(c.text), c.cell) << c.text;
    // Round trip: csvRows parses the cell and csvCellText drops the added apostrophe, so the
    // original text comes back.
    const auto rows = csvRows(csvCell(c.text) + ",x\r\n");
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(csvCellText(rows[0][0]), c.text) << "read back";
  }
}

class ResultsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own folder, named with the process id and the test's name; TearDown
    // removes it.
    dir = std::filesystem::temp_directory_path() /
          ("q7_results_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  static std::string read(const std::filesystem::path& p) {
    // Read in binary so the CRLF line ends reach the comparisons unchanged.
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path dir;
};

TEST_F(ResultsFolder, TwoSavesInOneSecondKeepBoth) {
  std::string path1, path2, message;
  ASSERT_EQ(saveResults(dir.string(), "lesson_20210914-130542.csv", {"a"}, path1, message), FileError::None);
  // Saving the same name again writes _2 beside the first file instead of replacing it; each line
  // is written with CRLF.
  ASSERT_EQ(saveResults(dir.string(), "lesson_20210914-130542.csv", {"b"}, path2, message), FileError::None);
  EXPECT_EQ(path1, (dir / "lesson_20210914-130542.csv").string());
  EXPECT_EQ(path2, (dir / "lesson_20210914-130542_2.csv").string());
  EXPECT_EQ(read(path1), "a\r\n");
  EXPECT_EQ(read(path2), "b\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{}), 2)
      << "no temporary left behind";
}

TEST_F(ResultsFolder, AFailedSaveSaysWhyInJapanese) {
  std::string path, message;
  // A missing folder makes the save fail, and the message names the full path and the reason.
  EXPECT_NE(saveResults((dir / "missing").string(), "lesson_1.csv", {"a"}, path, message), FileError::None);
  EXPECT_EQ(message, (dir / "missing" / "lesson_1.csv").string() + " に結果を保存できませんでした（フォルダが見つかりません）。");
}

TEST(LessonSummary, AClassInOneTable) {
  const std::vector<std::string> header = {"名前", "レッスン", "ファイル", "ステップ", "種類", "予想", "結果",
                                           "単位", "判定", "試行回数", "見つけた値", "打上げ条件", "時刻"};
  // Builds one student's results file: step 1 a find with 3 tries, step 2 a prediction with 1;
  // each row's verdict follows the ○ given for it.
  const auto file = [](const std::string& student, const char* verdict1, const char* verdict2) {
    LessonStep s;
    s.quantity = "period_min";
    s.unit = "分";
    s.tolerance = 2;
    StepResult r;
    r.prediction = "90";
    r.valueText = "92.6";
    r.unit = "分";
    std::vector<ResultRow> rows(2);
    for (int k = 0; k < 2; ++k) {
      rows[k] = {student, "円軌道の速さ", "1_circular_speed.txt", k + 1, k == 0, r, k == 0 ? 3 : 1, "", "", "t"};
      rows[k].result.within = std::string(k == 0 ? verdict1 : verdict2) == "○";
    }
    std::string bytes;
    for (const std::string& l : resultsCsv(rows)) bytes += l + "\r\n";
    return bytes;
  };
  std::vector<ResultsFile> files = {{"b.csv", file("鈴木", "○", "×")},
                                    {"a.csv", file("=evil", "○", "○")},
                                    // written before the unit and tries columns existed
                                    {"old.csv", "\xEF\xBB\xBF名前,レッスン,ステップ,予想,結果,許容範囲内,時刻\r\n"
                                                "佐藤,脱出速度,1,周回,周回,○,2021-09-14 13:05:42\r\n"},
                                    {"other.csv", "date,value\r\n1,2\r\n"}};
  std::vector<std::string> errors;
  const std::vector<std::string> lines = summarizeResults(files, errors);
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_EQ(errors[0], "other.csv (行 1): レッスンの結果ファイルではありません（名前、レッスン、ステップ、判定の列がありません）");
  // Header, the two students of the first lesson, its count row, then the old file's student and
  // its count row.
  ASSERT_EQ(lines.size(), 6U);
  EXPECT_EQ(lines[0], "\xEF\xBB\xBF名前,レッスン,ファイル,ステップ1 予想,ステップ1 結果,ステップ1 判定,ステップ1 試行回数,"
                      "ステップ2 予想,ステップ2 結果,ステップ2 判定,ステップ2 試行回数,○の数");
  // Sorted by name within the lesson; the formula stays text.
  EXPECT_EQ(lines[1], "'=evil,円軌道の速さ,1_circular_speed.txt,90,92.6 分,○,3,90,92.6 分,○,1,2");
  EXPECT_EQ(lines[2], "鈴木,円軌道の速さ,1_circular_speed.txt,90,92.6 分,○,3,90,92.6 分,×,1,1");
  // The count row puts each step's ○ count in that step's verdict column: 2 for step 1 and 1 for
  // step 2.
  EXPECT_EQ(lines[3], "（○の人数、2 人中）,円軌道の速さ,1_circular_speed.txt,,,2,,,,1,,");
  // The old file has no file column, so the lesson title fills it; its one step passed.
  EXPECT_EQ(lines[4], "佐藤,脱出速度,脱出速度,周回,周回,○,1,,,,,1");
  EXPECT_EQ(lines[5], "（○の人数、1 人中）,脱出速度,脱出速度,,,1,,,,0,,");
}


TEST(LessonSummary, ReSavedCutAndTwiceGivenFiles) {
  ResultRow row{"鈴木", "円軌道の速さ", "1_circular_speed.txt", 1, false, {}, 1, "", "", "2021-09-14 13:05:42"};
  row.result.prediction = "92";
  row.result.valueText = "92.6";
  row.result.unit = "分";
  row.result.within = true;
  std::string ours;
  for (const std::string& l : resultsCsv({row})) ours += l + "\r\n";
  // What a spreadsheet keeps of it: no byte-order mark, CP932.
  const std::string resaved = cp932(ours.substr(3));
  ResultRow other = row;
  other.student = "佐藤";
  std::string second;
  for (const std::string& l : resultsCsv({other})) second += l + "\r\n";
  const std::vector<ResultsFile> files = {
      {"suzuki.csv", ours},
      {"suzuki.csv", ours},                  // chosen twice
      {"suzuki_excel.csv", resaved},         // the same student, re-saved
      {"sato.csv", second.substr(0, second.size() - 9)},  // cut inside the last row
      {"sato_2.csv", second.substr(0, second.find("佐藤") + 4)},  // cut inside a character
  };
  std::vector<std::string> errors;
  const std::vector<std::string> lines = summarizeResults(files, errors);
  ASSERT_EQ(errors.size(), 2U);
  EXPECT_EQ(errors[0], "sato.csv (行 2): 最後の行が途中で切れています");
  EXPECT_EQ(errors[1], "sato_2.csv (行 2): 文字が途中で切れているか、UTF-8 ではない文字があります");
  // The twice-given file and the re-save merge into one row for the same student: header, that row
  // and the count row.
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[1], "鈴木,円軌道の速さ,1_circular_speed.txt,92,92.6 分,○,1,1");
  EXPECT_EQ(lines[2], "（○の人数、1 人中）,円軌道の速さ,1_circular_speed.txt,,,1,,");
  // The re-save alone reads as the original.
  std::vector<std::string> none;
  // With the mark gone and CP932 bytes, the re-save alone summarises exactly as the original does.
  EXPECT_EQ(summarizeResults({{"suzuki_excel.csv", resaved}}, none), summarizeResults({{"suzuki.csv", ours}}, none));
  EXPECT_TRUE(none.empty()) << none[0];
}

TEST_F(ResultsFolder, ANewShippedLessonBesideAnEditedOneIsToldNotListed) {
  std::ofstream(dir / "1_circular_speed.txt") << "title = 先生の版\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\n";
  std::ofstream(dir / "1_circular_speed.shipped.txt") << "title = 付属の版\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\n";
  const LessonFolder f = readLessons(dir.string(), {});
  ASSERT_EQ(f.lessons.size(), 1U);
  EXPECT_EQ(f.lessons[0].title, "先生の版");
  // The newer shipped copy is not an error and is not read as a lesson; it gives one notice while
  // the teacher's file stays in use.
  EXPECT_TRUE(f.errors.empty());
  ASSERT_EQ(f.notices.size(), 1U);
  EXPECT_EQ(f.notices[0], "1_circular_speed.shipped.txt: 新しい版の付属レッスンです。先生が書き換えた 1_circular_speed.txt "
                          "はそのまま使われています（新しい版を使うには 1_circular_speed.txt と置き換えます）");
}

/// Section 14 of the manual: the lesson format as teachers read it.
struct ManualSection {
  // Lines of section 14, its heading included, as lessonSection collects them.
  std::vector<std::string> lines;
  /// The rows of the table whose header's first cell is `first`, header
  /// left out; cells trimmed, "\|" read as "|".
  std::vector<std::vector<std::string>> table(const std::string& first) const {
    // A non-table line resets the state, the next table line is a header, rows beginning with
    // "---" are separators, and only rows under a header whose first cell equals first are kept.
    std::vector<std::vector<std::string>> rows;
    bool in = false;
    bool header = true;  // the next table line is a header
    for (const std::string& line : lines) {
      if (line.empty() || line[0] != '|') {
        in = false;
        header = true;
        continue;
      }
      std::vector<std::string> cells;
      std::string cell;
      // Scanning starts after the leading bar; a cell is stored only at its closing bar, so text
      // after the last bar is dropped.
      for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
          cell += '|';
          ++i;
        } else if (line[i] == '|') {
          // Only spaces are trimmed; a cell of spaces becomes empty.
          const size_t a = cell.find_first_not_of(' ');
          const size_t b = cell.find_last_not_of(' ');
          cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
          cell.clear();
        } else {
          cell += line[i];
        }
      }
      if (header) {
        header = false;
        in = !cells.empty() && cells[0] == first;
        continue;
      }
      if (!cells.empty() && cells[0].rfind("---", 0) == 0) continue;
      if (in) rows.push_back(cells);
    }
    return rows;
  }
};

ManualSection lessonSection() {
  std::ifstream f(std::string(Q7_DOCS_DIR) + "/q7sat.md");
  ManualSection m;
  std::string line;
  bool in = false;
  while (std::getline(f, line)) {
    // Collecting starts at the "## 14. " heading and stops at the next "## " heading; if the file
    // cannot be opened, nothing is collected and the size check below fails.
    if (line.rfind("## ", 0) == 0) in = line.rfind("## 14. ", 0) == 0;
    if (in) m.lines.push_back(line);
  }
  return m;
}

TEST(LessonManual, TheFormatSectionAgreesWithTheReader) {
  const ManualSection m = lessonSection();
  ASSERT_GT(m.lines.size(), 50U) << "section 14 of docs/q7sat.md";

  // The keys: the same set; the required ones are refused when left out.
  const auto keys = m.table("キー");
  std::vector<std::string> listed;
  for (const auto& row : keys) listed.push_back(row.at(0));
  // The manual's key column must match lessonKeys in content and order.
  EXPECT_EQ(listed, lessonKeys());
  const std::vector<std::pair<std::string, std::string>> minimal = {
      {"title", "t"}, {"[step]", ""}, {"question", "q"}, {"quantity", "speed"}, {"tolerance", "1"}};
  // Writes the minimal lesson with one key left out; an empty name leaves none out.
  const auto text = [&minimal](const std::string& without) {
    std::string t;
    for (const auto& [k, v] : minimal) {
      if (k != without) t += k == "[step]" ? "[step]\n" : k + " = " + v + "\n";
    }
    return t;
  };
  std::string error;
  const auto base = parseLesson(text(""), "m.txt", {}, error);
  ASSERT_TRUE(base.has_value()) << error;
  for (const auto& row : keys) {
    // The fourth column marks required keys with "必須"; leaving any of them out must be refused.
    if (row.at(3) != "必須") continue;
    EXPECT_FALSE(parseLesson(text(row[0]), "m.txt", {}, error).has_value()) << row[0] << " is required";
  }
  for (const auto& row : keys) {
    if (row[0] == "type") {
      // For type and stage the fourth column gives the default, checked against the minimal
      // lesson's first step.
      EXPECT_EQ(row.at(3) == "predict", base->steps[0].predict());
    }
    if (row[0] == "stage") {
      EXPECT_EQ(row.at(3), std::to_string(base->steps[0].stage));
    }
  }

  // The quantities and their units.
  std::vector<std::string> quantities;
  for (const auto& row : m.table("quantity")) {
    quantities.push_back(row.at(0));
    EXPECT_TRUE(knownQuantity(row[0])) << row[0];
    // The third column is the unit, "（なし）" meaning none, which quantityUnit gives as an empty
    // string.
    EXPECT_EQ(row.at(2) == "（なし）" ? "" : row[2], quantityUnit(row[0])) << row[0];
  }
  EXPECT_EQ(quantities.size(), 12U);

  // The results file's columns.
  std::vector<std::string> columns;
  for (const auto& row : m.table("列")) columns.push_back(row.at(0));
  EXPECT_EQ(columns, resultsColumns());
}

TEST(LessonManual, EveryExampleReadsAsTheManualSays) {
  const ManualSection m = lessonSection();
  int examples = 0, faulty = 0;
  for (size_t i = 0; i < m.lines.size(); ++i) {
    if (m.lines[i].rfind("    ", 0) != 0) continue;
    // An indented block: blank lines inside it belong to it.
    std::string block;
    size_t j = i;
    // A block runs over indented lines and the blank lines inside it, with the four spaces cut
    // off.
    for (; j < m.lines.size() && (m.lines[j].rfind("    ", 0) == 0 || m.lines[j].empty()); ++j) {
      block += (m.lines[j].empty() ? "" : m.lines[j].substr(4)) + "\n";
    }
    // i moves to the first line after the block; that line is read as said, and the loop's ++i
    // then passes over it.
    i = j;
    if (block.rfind("q7orbit", 0) == 0) continue;  // a command, not a lesson
    ++examples;
    const std::string said = i < m.lines.size() ? m.lines[i] : "";
    std::string error;
    const auto lesson = parseLesson(block, "例.txt", shippedPresets(), error);
    const std::string prefix = "読むと：`";
    // A line after the block starting "読むと：`" gives the expected error between the backticks;
    // without it the example must read.
    if (said.rfind(prefix, 0) == 0) {
      ++faulty;
      const std::string expected = said.substr(prefix.size(), said.find('`', prefix.size()) - prefix.size());
      EXPECT_FALSE(lesson.has_value()) << block;
      EXPECT_EQ(error, expected) << block;
    } else {
      EXPECT_TRUE(lesson.has_value()) << error << "\n" << block;
    }
  }
  EXPECT_EQ(examples, 10);
  EXPECT_EQ(faulty, 6);
}

/// Runs q7orbit with the arguments; its standard output (and error) and exit status.
std::pair<std::string, int> q7orbit(const std::string& args) {
  // Standard error is merged into the output; test::shell returns the output and the exit status.
  return test::shell(std::string(Q7_ORBIT_PATH) + " " + args + " 2>&1");
}

TEST(Q7OrbitLessons, TheTeachersCheckOfTheShippedLessons) {
  const std::string presets = std::string(Q7_DATA_DIR) + "/orbit_pa.csv";
  auto [out, status] = q7orbit("--check-lessons " + kLessons + " --presets " + presets);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("6_geostationary.txt: OK（静止軌道、2 ステップ）\n"
                     "  ステップ 1（予想）: 答え 35786 km、許容範囲 ±300 km、プログラム 35783.1 km ○\n"),
            std::string::npos)
      << out;
  // Without the presets the two lessons that name one cannot be used.
  std::tie(out, status) = q7orbit("--check-lessons " + kLessons + " --presets /nonexistent/orbit_pa.csv");
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("× 5_hohmann.txt (行 6): プリセット「種子島から低軌道(高度300km)」が orbit_pa.csv にありません\n"),
            std::string::npos)
      << out;
}

TEST_F(ResultsFolder, AClassOfResultsFilesSummarisedByQ7Orbit) {
  // Thirty students; student k passes step 1 when k is even and step 2 when
  // k is a multiple of 3: 15 and 10 ○ (counted by hand).
  std::string args = "--summarize";
  for (int k = 0; k < 30; ++k) {
    std::vector<ResultRow> rows(2);
    for (int step = 1; step <= 2; ++step) {
      // rows[0] holds step 1 and rows[1] step 2.
      ResultRow& r = rows[static_cast<size_t>(step - 1)];
      r.student = "生徒" + std::to_string(100 + k);
      r.lesson = "ケプラーの第三法則";
      r.file = "3_kepler_third_law.txt";
      r.step = step;
      r.result.prediction = "97";
      r.result.valueText = "97.1";
      r.result.unit = "分";
      r.result.within = step == 1 ? k % 2 == 0 : k % 3 == 0;
      r.time = "2021-09-14 13:05:42";
    }
    std::string path, message;
    // Every save uses the same name, so each gets a new suffix and thirty files are passed.
    ASSERT_EQ(saveResults(dir.string(), "lesson_20210914-130542.csv", resultsCsv(rows), path, message), FileError::None)
        << message;
    args += " " + path;
  }
  const auto [out, status] = q7orbit(args);
  EXPECT_EQ(status, 0) << out;
  const auto rows = csvRows(out);
  // Header, thirty students and one count row.
  ASSERT_EQ(rows.size(), 32U) << out;
  // Rows are sorted by name, so 生徒100, k = 0, comes first and passes step 1; k = 1 is odd and
  // fails it.
  EXPECT_EQ(rows[1][0], "生徒100");
  EXPECT_EQ(rows[1][5], "○");
  EXPECT_EQ(rows[2][5], "×");
  EXPECT_EQ(rows[31][0], "（○の人数、30 人中）");
  // Column 5 is step 1's verdict and column 9 step 2's: 15 even k and 10 multiples of 3 (0, 3, …,
  // 27) in 0..29.
  EXPECT_EQ(rows[31][5], "15");
  EXPECT_EQ(rows[31][9], "10");
  // A missing file makes the summary fail with status 1 and a message naming it.
  const auto [bad, badStatus] = q7orbit("--summarize " + (dir / "none.csv").string());
  EXPECT_EQ(badStatus, 1);
  EXPECT_NE(bad.find("none.csv: 読めません（ファイルが見つかりません）"), std::string::npos) << bad;
}

}  // namespace
}  // namespace q7

namespace q7 {
namespace {

TEST(LessonQuantities, WhatTheFlightItselfReaches) {
  // Second method: the integrated flight over one revolution. Its lowest and
  // highest altitude are the perigee and apogee heights (within the
  // integrator's 2 km), and it comes back to its start point's altitude
  // after a period. An oblique launch climbing at 2°, so the start is
  // neither apsis.
  LessonFlight f;
  // Starts from the first-stage window's defaults so every box holds a value, then sets the
  // launch.
  ParameterEntries e = initTexts(f.s).parameter;
  e.latitude = {"20", "30", "0"};
  e.longitude = {"100", "0", "0"};
  e.altitude = "400";
  e.velocity = "8.9";
  e.azimuth = "100";
  e.elevation = "2";
  const OrbitOutcome o = f.launch(e);
  ASSERT_EQ(o.outcome, "orbit");
  ASSERT_GT(o.eccentricity, 0.1);
  double low = 1e9, high = 0;
  // Enough ticks to cover one period, with 7.18 taken as the seconds per tick, as the period
  // checks below also take it.
  const int ticks = static_cast<int>(f.s.period / 7.18) + 1;
  for (int i = 0; i < ticks; ++i) {
    ASSERT_TRUE(f.tick());
    // samples.back() is the newest sample, recorded by the tick just made.
    low = std::min(low, f.samples.back().altitude);
    high = std::max(high, f.samples.back().altitude);
  }
  EXPECT_NEAR(*quantityOf("perigee_alt_km", o), low, 2.0);
  EXPECT_NEAR(*quantityOf("apogee_alt_km", o), high, 2.0);
  // The apogee radius is the highest altitude plus 6378 km.
  EXPECT_NEAR(*quantityOf("apogee_km", o), high + 6378, 2.0);
  EXPECT_NEAR(*quantityOf("period_min", o), ticks * 7.18 / 60, 7.18 / 60);
  EXPECT_NEAR(*quantityOf("period_h", o), ticks * 7.18 / 3600, 7.18 / 3600);
  // Launched above the ground: the speed typed is the speed flown.
  EXPECT_DOUBLE_EQ(*quantityOf("speed", o), 8.9);
}

}  // namespace
}  // namespace q7
