#pragma once
#include <string>
#include <vector>

#include "lesson/lesson.h"
#include "platform/FileError.h"
#include "state/helpers.h"

namespace q7 {

/// One row of a student's results: how one step went.
struct ResultRow {
  std::string student;
  std::string lesson;  ///< its title
  std::string file;    ///< the lesson's file name
  int step = 0;        ///< from 1
  bool find = false;   ///< a find step (else predict)
  StepResult result;
  int tries = 1;          ///< flights that were scored (find: every try)
  std::string found;      ///< find, passed: what the student changed to get there
  std::string launch;     ///< the launch of the scored flight, in the lesson files' words
  std::string time;       ///< "YYYY-MM-DD hh:mm:ss"
};

/// The columns of a results file, in order.
const std::vector<std::string>& resultsColumns();

/// The results file for the teacher: BOM, a header in Japanese, one row per
/// step. Text cells are safe for spreadsheets (see csvCell).
std::vector<std::string> resultsCsv(const std::vector<ResultRow>& rows);

/// "lesson_20210914-130542.csv"
std::string resultsFileName(const LocalDateTime& t);

/// Writes a results file into `folder` under `name`, or, when that name is
/// taken, under "name_2", "name_3"… (never over another file). `path` is the
/// file written; on failure `message` says why in Japanese, naming the file.
FileError saveResults(const std::string& folder, const std::string& name, const std::vector<std::string>& lines,
                      std::string& path, std::string& message);

/// Keeps a lesson's results on the disk as they grow: the first time
/// (`path` empty) a new file as saveResults writes it, after that the same
/// `path` replaced whole (never half written). `message` as saveResults.
FileError storeResults(const std::string& folder, const std::string& name, const std::vector<std::string>& lines,
                       std::string& path, std::string& message);

/// A results file given to the summary: its name (for messages) and bytes.
struct ResultsFile {
  std::string name;
  std::string bytes;
};

/// Results files are one lesson's rows: a longer file is refused.
inline constexpr size_t kResultsMaxBytes = 1 << 20;

/// A class's results in one table: one row per student and lesson, for each
/// step the prediction, the result, ○ or × and the tries; after each lesson's
/// students a row with the number of ○ per step and of students. A student is
/// a name within a lesson: the same file given twice, or two files of one
/// name, make one row (a later file fills only steps still empty). Files are
/// read as the program writes them (UTF-8 with a byte-order mark) or as a
/// spreadsheet re-saves them (CP932); files written before the unit and
/// tries columns existed are read too. A file that is not a results file,
/// holds text that cannot be read or ends inside a row goes to `errors`
/// ("name (行 N): why") and stays out of the table.
std::vector<std::string> summarizeResults(const std::vector<ResultsFile>& files, std::vector<std::string>& errors);

}  // namespace q7
