// The printed documents as a reader uses them: code copied from the PDFs
// runs (the q7orbit lines through q7orbit, the lesson example through the
// lesson reader), and the manual's message table names every message the
// program can show.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace q7
