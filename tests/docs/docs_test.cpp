// The printed documents as a reader uses them: code copied from the PDFs
// runs (the q7orbit lines through q7orbit, the lesson example through the
// lesson reader), and the manual's message table names every message the
// program can show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "docs/pdf_text.h"
#include "input/presets.h"
#include "lesson/lesson.h"
#include "lesson/results.h"
#include "state/start.h"

namespace q7 {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The code blocks of a PDF: runs of lines set in the code font.
std::vector<std::vector<std::string>> codeBlocks(const fs::path& pdf) {
  std::vector<std::vector<std::string>> blocks;
  bool inBlock = false;
  for (const test::PdfLine& line : test::pdfLines(readFile(pdf), "DejaVuSansMono")) {
    const bool code = line.codeShare > 0;  // the code face is used in code blocks only
    if (code && !inBlock) blocks.emplace_back();
    if (code) blocks.back().push_back(line.text);
    inBlock = code;
  }
  return blocks;
}

const std::vector<fs::path> kPdfs = {"manual/q7sat.pdf", "orbit.pdf", "orbit2.pdf", "BS.pdf", "R_range.pdf",
                                     "worksheets.pdf", "worksheet_keys.pdf"};

struct ShellRun {
  int status = -1;
  std::string out, err;
};

/// Runs a shell text with q7orbit on the path, stopping at the first failure.
ShellRun runShell(const std::string& script, const fs::path& dir) {
  const fs::path file = dir / "block.sh";
  std::ofstream(file) << "set -e -o pipefail\n" << script << "\n";
  const std::string orbitDir = fs::path(Q7_ORBIT_PATH).parent_path().string();
  const std::string command = "cd '" + dir.string() + "' && PATH='" + orbitDir + "':\"$PATH\" bash '" + file.string() +
                              "' >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
  ShellRun r;
  r.status = std::system(command.c_str());
  r.out = readFile(dir / "out");
  r.err = readFile(dir / "err");
  return r;
}

TEST(PrintedDocuments, EveryCodeBlockRunsAsCopiedFromThePdf) {
  const fs::path work = fs::temp_directory_path() / ("q7docs-" + std::to_string(::getpid()));
  fs::create_directories(work);
  int shells = 0, lessons = 0;
  SimState s;
  startState(s);
  readPresets(s, std::string(Q7_SOURCE_DIR) + "/data/orbit_pa.csv");
  const std::vector<LessonPreset> presets = lessonPresets(s);
  const std::string manual = readFile(fs::path(Q7_SOURCE_DIR) / "docs/q7sat.md");
  // The working folder a teacher's commands run in: the presets, the
  // shipped lessons and one student's results file.
  fs::copy_file(fs::path(Q7_SOURCE_DIR) / "data/orbit_pa.csv", work / "orbit_pa.csv");
  fs::create_directories(work / "lessons");
  for (const auto& entry : fs::directory_iterator(fs::path(Q7_SOURCE_DIR) / "data/lessons")) {
    fs::copy_file(entry.path(), work / "lessons" / entry.path().filename());
  }
  ResultRow row;
  row.student = "生徒";
  row.lesson = "円軌道の速さ";
  row.file = "1_circular_speed.txt";
  row.step = 1;
  std::ofstream results(work / "lesson_20210914-130542.csv", std::ios::binary);
  for (const std::string& line : resultsCsv({row})) results << line << "\r\n";
  results.close();
  for (const fs::path& name : kPdfs) {
    const fs::path pdf = fs::path(Q7_DOC_DIR) / name;
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    for (const std::vector<std::string>& block : codeBlocks(pdf)) {
      std::string text;
      for (const std::string& line : block) text += line + "\n";
      if (block.front().rfind("title", 0) == 0) {
        // A lesson file: the reader takes it whole, or it is one of the
        // manual's examples of a mistake, shown with the very message the
        // reader gives for it.
        std::string error;
        const std::optional<Lesson> lesson = parseLesson(text, "例.txt", presets, error);
        if (lesson) {
          EXPECT_FALSE(lesson->steps.empty()) << text;
        } else {
          EXPECT_NE(manual.find("読むと：`" + error + "`"), std::string::npos)
              << name << ": a lesson example the reader refuses, and the manual does not say so: " << error << "\n"
              << text;
        }
        ++lessons;
      } else if (text.find("q7orbit") != std::string::npos) {
        const ShellRun r = runShell(text, work);
        EXPECT_EQ(r.status, 0) << name << ":\n" << text << "\n" << r.err;
        EXPECT_EQ(r.err, "") << name << ":\n" << text;
        // Its output: on the screen, or in the file it is sent to.
        std::smatch to;
        const std::string output =
            std::regex_search(text, to, std::regex(R"(>\s*(\S+)\s*$)")) ? readFile(work / to[1].str()) : r.out;
        EXPECT_NE(output, "") << name << ":\n" << text;
        ++shells;
      } else {
        ADD_FAILURE() << name << ": a code block that is neither a lesson nor a q7orbit command:\n" << text;
      }
    }
  }
  fs::remove_all(work);
  // The manual shows a command line, the worksheet loop and a lesson file.
  EXPECT_GE(shells, 2);
  EXPECT_GE(lessons, 1);
}

TEST(PrintedDocuments, TheWorksheetLoopPrintsOneRowPerSpeed) {
  // Pasted from the PDF, the loop must fly each of its four speeds: a wrapped
  // line would run the default launch or stop at "--speed: command not found".
  const fs::path work = fs::temp_directory_path() / ("q7docs-loop-" + std::to_string(::getpid()));
  fs::create_directories(work);
  bool found = false;
  for (const std::vector<std::string>& block : codeBlocks(fs::path(Q7_DOC_DIR) / "manual/q7sat.pdf")) {
    if (block.front().find("for v in") == std::string::npos) continue;
    found = true;
    std::string text;
    for (const std::string& line : block) text += line + "\n";
    const ShellRun r = runShell(text, work);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream rows(r.out);
    std::vector<std::string> lines;
    for (std::string row; std::getline(rows, row);) lines.push_back(row);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    // Semi-major axis, apogee distance and period of the 7.8 km/s launch
    // from 300 km: the worksheet key (the program shows 6809.4 and 6940.7 km,
    // 5592.0 s; a hand check by the vis-viva equation with GM = 398600.5
    // gives a = 1 / (2/6678 − 7.8²/GM) = 6809.4 km).
    EXPECT_NEAR(std::stod(lines[0]), 6809.4, 0.05) << lines[0];
  }
  fs::remove_all(work);
  EXPECT_TRUE(found);
}

TEST(PrintedDocuments, TheMessageTableNamesEveryMessage) {
  // Every fixed text the program passes to a message box, as it stands in
  // the source, appears in the manual (variable parts are left out).
  const std::string manual = readFile(fs::path(Q7_SOURCE_DIR) / "docs/q7sat.md");
  // A preset name's problem is shown in a message box; a lesson file's
  // problems are listed in the lesson window instead (lesson.cpp).
  const std::regex shown(R"re((?:message\(|problem = )\s*"((?:[^"\\]|\\.)*)")re");
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(Q7_SOURCE_DIR) / "src")) {
    if (entry.path().extension() != ".cpp" || entry.path().filename() == "lesson.cpp") continue;
    const std::string source = readFile(entry.path());
    for (auto it = std::sregex_iterator(source.begin(), source.end(), shown); it != std::sregex_iterator(); ++it) {
      std::string text = (*it)[1];
      // The first line of a message, without escapes and the number after "(".
      text = text.substr(0, text.find("\\r\\n"));
      text = std::regex_replace(text, std::regex(R"(\\")"), "\"");
      if (text.size() < 6) continue;
      EXPECT_NE(manual.find(text), std::string::npos) << entry.path().filename() << ": 「" << text << "」";
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}


/// The table rows of `columns` cells in one worksheet's section ("## ワークシート
/// N") of a Markdown file: trimmed cells, the header and rule rows left out.
std::vector<std::vector<std::string>> sheetRows(const std::string& md, int sheet, size_t columns) {
  const std::string heading = "## ワークシート " + std::to_string(sheet);
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(md);
  bool inside = false, header = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) inside = line.rfind(heading, 0) == 0;
    if (!inside) continue;
    if (line.rfind("|", 0) != 0) {
      header = true;  // the next table row is a header
      continue;
    }
    if (header || line.find("---") != std::string::npos) {
      header = false;
      continue;
    }
    std::vector<std::string> cells;
    std::istringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) {
      const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
      cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    if (cells.size() == columns) rows.push_back(cells);
  }
  return rows;
}

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

/// Checks a key's "H 時間 M 分 S 秒" against a period shown to 0.1 s: the
/// window cuts the seconds down from the period before it is rounded, so the
/// whole seconds are those of a time within 0.05 s of the one shown (90826.0
/// shown may be 25:13:45, where a hand conversion gives :46, as the key says).
void expectHoursMinutesSeconds(const std::string& text, double shown) {
  std::smatch m;
  ASSERT_TRUE(std::regex_match(text, m, std::regex(R"((\d+) 時間 (\d+) 分 (\d+) 秒)"))) << text;
  const long h = std::stol(m[1]), min = std::stol(m[2]), sec = std::stol(m[3]);
  EXPECT_LT(min, 60) << text;
  EXPECT_LT(sec, 60) << text;
  const long total = h * 3600 + min * 60 + sec;
  EXPECT_GE(total, static_cast<long>(std::floor(shown - 0.05))) << text << " for " << shown;
  EXPECT_LE(total, static_cast<long>(std::floor(shown + 0.05))) << text << " for " << shown;
}

double number(const std::string& text, const std::string& after) {
  const size_t at = text.find(after);
  EXPECT_NE(at, std::string::npos) << after;
  return at == std::string::npos ? NAN : std::stod(text.substr(at + after.size()));
}

TEST(Worksheets, TheKeysHoldWhatAStudentFollowingTheSheetsWorksOut) {
  // Every worked number in the keys, done again the way the sheets ask: the
  // given values from the sheet, the read ones from the key's screen values,
  // the arithmetic by hand (GM = 398600.5 km³/s², as the sheets print it).
  const std::string sheets = readFile(fs::path(Q7_SOURCE_DIR) / "docs/worksheets.md");
  const std::string keys = readFile(fs::path(Q7_SOURCE_DIR) / "docs/worksheet_keys.md");
  constexpr double kGM = 398600.5;
  const auto cube = [](double x) { return x * x * x; };

  // The key says that its seconds are cut down, as the window shows them.
  EXPECT_NE(keys.find("秒の端数を切り捨てた"), std::string::npos);

  // Sheet 1: T² ÷ A³ from 長半径= and 周期= as read, to four figures.
  const auto key1 = sheetRows(keys, 1, 6);
  const auto sheet1 = sheetRows(sheets, 1, 5);
  ASSERT_EQ(key1.size(), 4U);
  for (size_t i = 0; i < key1.size(); ++i) {
    const std::vector<std::string>& k = key1[i];
    EXPECT_EQ(k[0], sheet1.at(i).at(0)) << "the sheet's speed";
    const double A = std::stod(k[2]), T = std::stod(k[3]);
    expectHoursMinutesSeconds(k[4], T);
    EXPECT_EQ(k[5], fixed(T * T / cube(A) * 1e5, 3)) << k[0];
  }

  // Sheet 2: the speed from the sheet's r, T² ÷ r³ from the sheet's r and
  // 周期= as read (the fourth figure moves: the orbit is not quite a circle),
  // T² ÷ A³ from 長半径= as the note.
  const auto key2 = sheetRows(keys, 2, 7);
  const auto sheet2 = sheetRows(sheets, 2, 6);
  ASSERT_EQ(key2.size(), 5U);
  ASSERT_EQ(sheet2.size(), 5U);
  for (size_t i = 0; i < key2.size(); ++i) {
    const std::vector<std::string>& k = key2[i];
    EXPECT_EQ(k[0], sheet2[i][0]) << "the sheet's altitude";
    EXPECT_EQ(k[1], sheet2[i][1]) << "the sheet's r";
    const double r = std::stod(sheet2[i][1]);
    EXPECT_EQ(r, 6378 + std::stod(sheet2[i][0]));
    EXPECT_EQ(k[2], fixed(std::sqrt(kGM / r), 3)) << k[0];
    const double T = std::stod(k[4]);
    expectHoursMinutesSeconds(k[5], T);
    EXPECT_EQ(k[6], fixed(T * T / cube(r) * 1e5, 3)) << k[0];
  }
  const auto note2 = sheetRows(keys, 2, 3);
  ASSERT_EQ(note2.size(), 5U);
  for (size_t i = 0; i < note2.size(); ++i) {
    EXPECT_EQ(note2[i][0], key2[i][0]);
    const double T = std::stod(key2[i][4]);
    EXPECT_EQ(note2[i][2], fixed(T * T / cube(std::stod(note2[i][1])) * 1e5, 3)) << note2[i][0];
  }
  // 300 km by hand: 5431.3² / 6678³ = 9.9053 × 10⁻⁵, so 9.905, not 4π²/GM = 9.904.
  EXPECT_EQ(key2[0][6], "9.905");

  // Sheet 3: the sheet's speeds, and the escape speed from ½v² = GM / r.
  const auto key3 = sheetRows(keys, 3, 6);
  const auto sheet3 = sheetRows(sheets, 3, 5);
  ASSERT_EQ(key3.size(), 5U);
  for (size_t i = 0; i < key3.size(); ++i) EXPECT_EQ(key3[i][0], sheet3.at(i).at(0));
  EXPECT_NE(keys.find("√(2 × 398600.5 / 6678) = " + fixed(std::sqrt(2 * kGM / 6678), 3) + " km/s"), std::string::npos);

  // Sheet 4: vₐ from r₁ vₚ = r₂ vₐ, the two burns, half the transfer period.
  const auto key4 = sheetRows(keys, 4, 3);
  ASSERT_EQ(key4.size(), 4U);
  const double v1 = number(key4[0][1], "速度 "), vp = number(key4[1][2], "初速度= ");
  const double va = number(key4[2][1], "速度 "), v2 = number(key4[3][1], "速度 ");
  EXPECT_EQ(fixed(va, 3), fixed(vp * 6678 / 42164, 3));
  EXPECT_EQ(fixed(v1, 3), fixed(std::sqrt(kGM / 6678), 3));
  EXPECT_EQ(fixed(v2, 3), fixed(std::sqrt(kGM / 42164), 3));
  const double transferT = number(key4[1][2], "周期= ");
  std::smatch hms;
  ASSERT_TRUE(std::regex_search(key4[1][2], hms, std::regex("（(\\d+ 時間 \\d+ 分 \\d+ 秒)）")));
  expectHoursMinutesSeconds(hms[1], transferT);
  EXPECT_NE(keys.find(" = " + fixed(vp - v1, 3) + " km/s、2回目"), std::string::npos);
  EXPECT_NE(keys.find(" = " + fixed(v2 - va, 3) + " km/s、合計 " + fixed(vp - v1 + v2 - va, 3)), std::string::npos);
  EXPECT_NE(keys.find("周期の半分で " + fixed(transferT / 2, 0) + " 秒"), std::string::npos);
  // The sheet asks to read 長半径= where step 3 compares it.
  EXPECT_NE(sheets.find("「長半径=」「離心率=」「周期=」も読みます"), std::string::npos);
}
}  // namespace
}  // namespace q7
