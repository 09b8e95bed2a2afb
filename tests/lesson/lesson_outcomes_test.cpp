// Each cause of the teacher's check's verdict on its own: a folder whose only
// fault is one of them fails `q7orbit --check-lessons`, and the same folder
// without it passes. And each value of a step's launch compared on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "lesson/lesson.h"
#include "lesson/results.h"
#include "support/Shell.h"

namespace q7 {
namespace {

/// A predicted period at 400 km: the program's 92.6 minutes (by hand,
/// 2π·6778 km / 7.669 km/s = 5553 s).
std::string periodLesson(const std::string& answer, const std::string& altitude = "400") {
  // Builds a one-step predict lesson with tolerance 2, so an answer of 91 passes (1.6 from 92.6)
  // and 80 fails (12.6 off). The answer text must be empty or end in a newline. With an answer
  // given, the launch is the file's eighth line, which the altitude error case relies on.
  return "title = 周期\n[step]\ntype = predict\nquestion = q\nquantity = period_min\ntolerance = 2\n" + answer +
         "launch = lat 0, lon 0, alt " + altitude + ", speed 7.669, azimuth 0, elevation 0\n";
}

// Each case runs the real program on its own folder and checks both the exit status and a fragment
// of the printed verdict.
TEST(LessonCheckVerdict, EachCauseFailsTheCheckOnItsOwn) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::string>> files;
    int status;
    const char* says;  // a piece of the line that tells why
  };
  // The find cases share this head and append their own target, tolerance and launch.
  const std::string findHead = "title = 探す\n[step]\ntype = find\nquestion = q\nquantity = eccentricity\n";
  // The status is the expected exit status, and says must appear somewhere in the combined output.
  const Case cases[] = {
      {"a right answer", {{"a.txt", periodLesson("answer = 92.6\n")}}, 0, "プログラム 92.6 分 ○"},
      {"a right answer, off by less than the tolerance", {{"a.txt", periodLesson("answer = 91\n")}}, 0, " ○"},
      {"no answer given", {{"a.txt", periodLesson("")}}, 0, "答えなし"},
      {"a wrong answer alone", {{"a.txt", periodLesson("answer = 80\n")}}, 1,
       "× 答えがプログラムの結果から許容範囲以上に離れています"},
      {"a wrong word alone",
       {{"a.txt", "title = t\n[step]\ntype = predict\nquestion = q\nquantity = outcome\nchoices = 落下|周回|脱出\n"
                  "answer = 脱出\nlaunch = lat 0, lon 0, alt 400, speed 7.669, azimuth 0, elevation 0\n"}},
       1, "× 答えがプログラムの結果から許容範囲以上に離れています"},
      {"a find step whose launch already reaches its target",
       {{"a.txt", findHead + "target = 0\ntolerance = 0.1\n"
                             "launch = lat 0, lon 0, alt 400, speed 7.669, azimuth 0, elevation 0\n"}},
       1, "× 最初の値ですでに目標に届いています"},
      {"a find step still to be solved",
       {{"a.txt", findHead + "target = 0.5\ntolerance = 0.01\n"
                             "launch = lat 0, lon 0, alt 400, speed 7.669, azimuth 0, elevation 0\n"}},
       0, "最初の打上げの結果"},
      {"a launch out of the first-stage window's range",
       {{"a.txt", periodLesson("answer = 92.6\n", "-10")}}, 1, "× a.txt (行 8): launch の alt「-10」が不正です"},
      {"a file that cannot be used, beside a good one",
       {{"a.txt", periodLesson("answer = 92.6\n")}, {"b.txt", "title = t\n"}}, 1, "× b.txt (行 1)"},
      {"no lesson at all", {}, 1, "レッスンがありません"},
  };
  for (const Case& c : cases) {
    // The folder is named by process id and reused for every case, so it is cleared before each
    // case is written.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("q7_verdict_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The temporary stream is closed at the end of the statement, so each file is complete before
    // the program reads it.
    for (const auto& [name, text] : c.files) std::ofstream(dir / name) << text;
    // Merging stderr into stdout lets a verdict line be found whichever stream the program prints
    // it on.
    const auto [out, status] = test::shell(std::string(Q7_ORBIT_PATH) + " --check-lessons " + dir.string() +
                                           " --presets " + Q7_DATA_DIR + "/orbit_pa.csv 2>&1");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(status, c.status) << c.what << "\n" << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.what << "\n" << out;
    if (c.status == 0) {
      // A passing case must print no ×, so a stray failure line still fails the test even when the
      // status is 0.
      EXPECT_EQ(out.find("×"), std::string::npos) << c.what << "\n" << out;
    }
  }
}

TEST(LessonLaunchValues, EachValueOfTheLaunchIsComparedToItsOwnDigits) {
  // Six values, each shown to a different last digit, so that a value
  // compared with another's digit, or not compared at all, shows.
  std::string error;
  // The launch pins each of six values to a different last digit: seconds of latitude, hundredths
  // of longitude, kilometres, thousandths of speed, degrees of azimuth and tenths of elevation.
  const auto l = parseLesson("title = t\n[step]\nquestion = q\nquantity = speed\ntolerance = 1\n"
                             "launch = lat 30:24:00, lon 130.97, alt 400, speed 7.669, azimuth 90, elevation 2.5\n",
                             "x.txt", {}, error);
  ASSERT_TRUE(l.has_value()) << error;
  const LessonStep& step = l->steps[0];
  // Each case starts again from this unchanged copy, so one case's change never carries into the
  // next.
  const ParameterEntries as = *step.entries;
  struct Case {
    const char* what;
    void (*change)(ParameterEntries&);
    bool same;
    const char* changes;  // launchChanges from the step's launch
  };
  // Each value has one case a full last digit off, which must differ, and one within half that
  // digit, which must match. For example, latitude 30:24:1 differs, but 30:24:0.4 matches.
  const Case cases[] = {
      {"latitude a second off", [](ParameterEntries& e) { e.latitude = {"30", "24", "1"}; }, false, "緯度 30:24:1"},
      {"latitude within half a second", [](ParameterEntries& e) { e.latitude = {"30", "24", "0.4"}; }, true, nullptr},
      {"longitude a hundredth off", [](ParameterEntries& e) { e.longitude = {"130.98", "0", "0"}; }, false, "経度 130.98"},
      {"longitude within half a hundredth", [](ParameterEntries& e) { e.longitude = {"130.974", "0", "0"}; }, true, nullptr},
      {"altitude a kilometre off", [](ParameterEntries& e) { e.altitude = "401"; }, false, "高度 401"},
      {"altitude within half a kilometre", [](ParameterEntries& e) { e.altitude = "400.4"; }, true, nullptr},
      {"speed a thousandth off", [](ParameterEntries& e) { e.velocity = "7.670"; }, false, "速度 7.670"},
      {"speed within half a thousandth", [](ParameterEntries& e) { e.velocity = "7.6694"; }, true, nullptr},
      {"azimuth a degree off", [](ParameterEntries& e) { e.azimuth = "91"; }, false, "方位角 91"},
      {"azimuth within half a degree", [](ParameterEntries& e) { e.azimuth = "90.4"; }, true, nullptr},
      {"elevation a tenth off", [](ParameterEntries& e) { e.elevation = "2.6"; }, false, "仰角 2.6"},
      {"elevation within half a tenth", [](ParameterEntries& e) { e.elevation = "2.54"; }, true, nullptr},
      {"elevation not a number", [](ParameterEntries& e) { e.elevation = "x"; }, false, "仰角 x"},
  };
  for (const Case& c : cases) {
    ParameterEntries e = as;
    c.change(e);
    EXPECT_EQ(sameLaunch(step, e), c.same) << c.what;
    // Only the cases that differ give an expected text, so launchChanges is checked just where the
    // launches are unequal.
    if (c.changes != nullptr) {
      EXPECT_EQ(launchChanges(as, e), c.changes) << c.what;
    }
  }
}

TEST(SummaryVerdict, AFileThatIsNotResultsFailsTheSummaryOnItsOwn) {
  // Both CSV files live in one process-named folder that every case below reads.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("q7_summary_verdict_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ResultRow row;
  row.student = "生徒";
  row.lesson = "周期";
  row.file = "a.txt";
  row.step = 1;
  row.result.prediction = "92";
  row.result.valueText = "92.6";
  row.result.within = true;
  row.time = "2021-09-14 13:05:42";
  std::string good;
  // Lines from resultsCsv are joined with CRLF and written in binary mode, so no newline
  // translation changes them.
  for (const std::string& l : resultsCsv({row})) good += l + "\r\n";
  std::ofstream(dir / "good.csv", std::ios::binary) << good;
  // A well-formed CSV whose header is not a results header, so its first line is the one reported.
  std::ofstream(dir / "other.csv", std::ios::binary) << "date,value\r\n1,2\r\n";
  struct Case {
    const char* files;
    int status;
    const char* says;
  };
  // The third case checks that a good file beside a bad one still fails, naming the bad file's
  // first line.
  const Case cases[] = {
      {"good.csv", 0, "生徒,周期"},
      {"other.csv", 1, "other.csv (行 1): レッスンの結果ファイルではありません"},
      {"good.csv other.csv", 1, "other.csv (行 1): レッスンの結果ファイルではありません"},
  };
  for (const Case& c : cases) {
    std::string args;
    std::istringstream names(c.files);
    // The space-separated names are split and each is joined to the folder path.
    for (std::string n; names >> n;) args += " " + (dir / n).string();
    const auto [out, status] = test::shell(std::string(Q7_ORBIT_PATH) + " --summarize" + args + " 2>&1");
    EXPECT_EQ(status, c.status) << c.files << "\n" << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.files << "\n" << out;
  }
  // Removed only after all cases, since every case reads the same two files.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace q7
