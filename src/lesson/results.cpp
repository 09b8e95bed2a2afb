/*
 * Turns a lesson's result rows into CSV lines, writes them to disk, and reads many such files back
 * into one class table. resultsCsv and summarizeResults both start their output with a header line
 * carrying a UTF-8 byte-order mark and pass text cells through csvCell; summarizeResults undoes
 * that with resultsText, csvRows and csvCellText. saveResults tries numbered names until
 * writeNewFile reports a name that is not taken. storeResults uses saveResults the first time and
 * afterwards rewrites the same path, so the caller must keep `path` between calls.
 */
#include "lesson/results.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "platform/CsvText.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

namespace q7 {

namespace {

// Cells are joined as given, with no quoting, so callers pass text already through csvCell or
// numbers they formatted themselves; {"a","b"} gives "a,b" and an empty list gives "".
std::string joinCells(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i != 0) line += ',';
    line += cells[i];
  }
  return line;
}

std::string failureText(FileError e, int err) {
  // errno is checked before the FileError, so a full disk or a read-only file system is named even
  // when `e` is only AccessError; storeResults passes 0, and then only `e` decides.
  if (err == ENOSPC || err == EDQUOT || e == FileError::DiskFull) return "ディスクがいっぱいです";
  if (err == EROFS || e == FileError::ReadOnlyFileSystem) return "読み取り専用の場所です";
  switch (e) {
    case FileError::NotFound: return "フォルダが見つかりません";
    case FileError::PermissionDenied: return "書き込む権限がありません";
    default: return "書き込めません";
  }
}

/// The text of a results file as UTF-8: the program's own files (UTF-8 with
/// a byte-order mark) strictly, others as UTF-8 or CP932 (a spreadsheet's
/// re-save); the last row must be whole.
bool resultsText(const std::string& bytes, std::string& text, size_t& line, std::string& fault) {
  const bool bom = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
  if (bom) {
    size_t at = 0;
    if (!validUtf8(bytes, &at)) {
      line = 1 + static_cast<size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
      fault = "文字が途中で切れているか、UTF-8 ではない文字があります";
      return false;
    }
    text = bytes.substr(3);
  } else {
    // `line` goes to toUtf8 by reference; summarizeResults starts it at 1.
    const std::optional<std::string> decoded = toUtf8(bytes, line);
    if (!decoded) {
      fault = "文字コードが読めません（UTF-8 か Shift_JIS の CSV を選びます）";
      return false;
    }
    text = *decoded;
  }
  if (!text.empty() && text.back() != '\n') {
    line = 1 + static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    fault = "最後の行が途中で切れています";
    return false;
  }
  return true;
}

}  // namespace

// Built once and shared; resultsCsv writes its cells in this same order, while summarizeResults
// finds columns by name, not position.
const std::vector<std::string>& resultsColumns() {
  static const std::vector<std::string> columns = {"名前",     "レッスン", "ファイル",   "ステップ",   "種類",
                                                   "予想",     "結果",     "単位",       "判定",       "試行回数",
                                                   "見つけた値", "打上げ条件", "時刻"};
  return columns;
}

std::vector<std::string> resultsCsv(const std::vector<ResultRow>& rows) {
  // Only the header line carries the mark, so resultsText reads the file back in its strict
  // branch.
  std::vector<std::string> lines = {"\xEF\xBB\xBF" + joinCells(resultsColumns())};
  for (const ResultRow& r : rows) {
    // Free text goes through csvCell; step, tries and time are written raw, and the kind and ○/×
    // are fixed words.
    lines.push_back(joinCells({csvCell(r.student), csvCell(r.lesson), csvCell(r.file), std::to_string(r.step),
                               r.find ? "探す" : "予想", csvCell(r.result.prediction), csvCell(r.result.valueText),
                               csvCell(r.result.unit), r.result.within ? "○" : "×", std::to_string(r.tries),
                               csvCell(r.found), csvCell(r.launch), r.time}));
  }
  return lines;
}

std::string resultsFileName(const LocalDateTime& t) { return "lesson_" + fileStamp(t) + ".csv"; }

FileError saveResults(const std::string& folder, const std::string& name, const std::vector<std::string>& lines,
                      std::string& path, std::string& message) {
  std::string bytes;
  // Every line, the last included, ends in CR LF, so a reader finds the last row whole.
  for (const std::string& l : lines) bytes += l + "\r\n";
  // The last four characters are taken to be ".csv": "lesson_x.csv" gives "lesson_x", then
  // "lesson_x_2.csv". A name of four characters or fewer is used whole.
  const std::string base = name.size() > 4 ? name.substr(0, name.size() - 4) : name;
  const std::string prefix = folder.empty() ? "" : folder + "/";
  // n = 1 tries the name itself, then n = 2 to 1000 try the numbered names.
  for (int n = 1; n <= 1000; ++n) {
    path = prefix;
    if (n == 1) {
      path += name;
    } else {
      path += base;
      path += '_';
      path += std::to_string(n);
      path += ".csv";
    }
    bool exists = false;
    int err = 0;
    const FileError e = writeNewFile(path, bytes, exists, err);
    if (e == FileError::None) return e;
    // Only a name that is taken moves on to the next one; any other failure stops at once with a
    // message for this path.
    if (exists) continue;
    message = path + " に結果を保存できませんでした（" + failureText(e, err) + "）。";
    return e;
  }
  // All 1000 names were taken.
  message = prefix + name + " と同じ名前のファイルが多すぎて、結果を保存できませんでした。";
  return FileError::AccessError;
}

FileError storeResults(const std::string& folder, const std::string& name, const std::vector<std::string>& lines,
                       std::string& path, std::string& message) {
  // An empty path marks the first call. It is set only on success, so after a failed first save
  // the next call again tries a new file.
  if (path.empty()) {
    std::string written;
    const FileError e = saveResults(folder, name, lines, written, message);
    if (e == FileError::None) path = written;
    return e;
  }
  // `lines` is the whole table so far, and it replaces the file's contents.
  const FileError e = writeLines(path, lines);
  if (e != FileError::None) message = path + " に結果を保存できませんでした（" + failureText(e, 0) + "）。";
  return e;
}

std::vector<std::string> summarizeResults(const std::vector<ResultsFile>& files, std::vector<std::string>& errors) {
  struct Cell {
    std::string prediction, result, verdict, tries;
  };
  struct Row {
    std::string student, lesson, key, source;
    std::map<int, Cell> steps;
  };
  std::vector<Row> rows;
  std::vector<std::string> lessonOrder;  // keys in the order met
  std::map<std::string, std::string> titles;
  int maxStep = 0;
  // A person is a name within a lesson: the same file chosen twice, or two
  // files of one name, are one row; a later file fills only the steps the
  // earlier ones left empty.
  std::map<std::string, size_t> people;
  for (const ResultsFile& f : files) {
    std::string text;
    std::string fault;
    size_t faultLine = 1;
    // On failure the file is reported with a line number and left out entirely.
    if (!resultsText(f.bytes, text, faultLine, fault)) {
      errors.push_back(f.name + " (行 " + std::to_string(faultLine) + "): " + fault);
      continue;
    }
    const std::vector<std::vector<std::string>> table = csvRows(text);
    // This happens for an empty text or one holding only blank lines, which csvRows drops.
    if (table.empty()) {
      errors.push_back(f.name + ": 空のファイルです");
      continue;
    }
    const std::vector<std::string>& head = table[0];
    const auto column = [&head](const char* name) {
      const auto it = std::find(head.begin(), head.end(), name);
      return it == head.end() ? -1 : static_cast<int>(it - head.begin());
    };
    // Columns are found by header name, so their order and any extra columns don't matter; a
    // missing optional column is -1, and `at` then gives "".
    const int cName = column("名前"), cLesson = column("レッスン"), cStep = column("ステップ");
    const int cFile = column("ファイル"), cPrediction = column("予想"), cResult = column("結果");
    const int cUnit = column("単位"), cTries = column("試行回数");
    int cVerdict = column("判定");
    // A file whose verdict column is headed 許容範囲内 is read the same way.
    if (cVerdict < 0) cVerdict = column("許容範囲内");
    if (cName < 0 || cLesson < 0 || cStep < 0 || cVerdict < 0) {
      errors.push_back(f.name + " (行 1): レッスンの結果ファイルではありません（名前、レッスン、ステップ、判定の列がありません）");
      continue;
    }
    struct Read {
      std::string student, title, key;
      int step;
      Cell cell;
    };
    std::vector<Read> read;
    bool bad = false;
    // Rows are first collected in `read` and merged only if none is bad, so a file goes into the
    // table whole or not at all.
    for (size_t i = 1; i < table.size() && !bad; ++i) {
      const std::vector<std::string>& cells = table[i];
      // csvCellText takes off the apostrophe that csvCell added.
      const auto at = [&cells](int c) { return c >= 0 && static_cast<size_t>(c) < cells.size() ? csvCellText(cells[static_cast<size_t>(c)]) : std::string(); };
      // A row shorter than the header is taken as truncated; a longer one is accepted.
      if (cells.size() < head.size()) {
        errors.push_back(f.name + " (行 " + std::to_string(i + 1) + "): 列が足りません（ファイルが途中で切れています）");
        bad = true;
        break;
      }
      const std::string stepText = at(cStep);
      char* end = nullptr;
      // The end-pointer check rejects "3a", and the range check rejects "0" and "1000"; "" is
      // rejected explicitly. Keeping steps at 999 or below bounds the width of the table.
      const long step = std::strtol(stepText.c_str(), &end, 10);
      if (stepText.empty() || *end != '\0' || step < 1 || step > 999) {
        errors.push_back(f.name + " (行 " + std::to_string(i + 1) + "): ステップが 1 以上の整数ではありません");
        bad = true;
        break;
      }
      Read r;
      r.student = at(cName);
      r.title = at(cLesson);
      // The key is the file column when it is present and non-empty, else the title, so two lesson
      // files sharing a title stay apart.
      r.key = cFile >= 0 && !at(cFile).empty() ? at(cFile) : r.title;
      r.step = static_cast<int>(step);
      r.cell.prediction = at(cPrediction);
      r.cell.result = at(cResult);
      // A value and a unit become one cell: "7.9" and "km/s" give "7.9 km/s".
      if (cUnit >= 0 && !at(cUnit).empty()) r.cell.result += " " + at(cUnit);
      r.cell.verdict = at(cVerdict);
      // A file without a tries column counts each step as one try.
      r.cell.tries = cTries >= 0 ? at(cTries) : "1";
      read.push_back(std::move(r));
    }
    if (bad) continue;
    for (Read& r : read) {
      std::string who = r.student;
      who += '\n';
      who += r.key;
      // The person key is the name and the lesson key joined by '\n'. emplace keeps the first
      // index, so later files join the row of the first.
      auto [it, added] = people.emplace(std::move(who), rows.size());
      if (added) {
        rows.push_back({r.student, r.title, r.key, f.name, {}});
        if (std::find(lessonOrder.begin(), lessonOrder.end(), r.key) == lessonOrder.end()) lessonOrder.push_back(r.key);
        titles.emplace(r.key, r.title);
      }
      // emplace never overwrites: the first reading of a step wins, whether it came from an
      // earlier file or an earlier row of the same file.
      rows[it->second].steps.emplace(r.step, std::move(r.cell));
      maxStep = std::max(maxStep, r.step);
    }
  }
  std::vector<std::string> head = {"名前", "レッスン", "ファイル"};
  // Each step gets four columns up to the largest step in any file, so every line has 4·maxStep +
  // 4 cells.
  for (int k = 1; k <= maxStep; ++k) {
    const std::string n = std::to_string(k);
    for (const char* part : {" 予想", " 結果", " 判定", " 試行回数"}) head.push_back("ステップ" + n + part);
  }
  head.push_back("○の数");
  std::vector<std::string> lines = {"\xEF\xBB\xBF" + joinCells(head)};
  // Lessons appear in the order first met; within a lesson, students are sorted by name, compared
  // byte by byte.
  for (const std::string& key : lessonOrder) {
    std::vector<const Row*> of;
    for (const Row& r : rows) {
      if (r.key == key) of.push_back(&r);
    }
    if (of.empty()) continue;
    std::stable_sort(of.begin(), of.end(), [](const Row* a, const Row* b) { return a->student < b->student; });
    std::map<int, int> passed;
    for (const Row* r : of) {
      std::vector<std::string> cells = {csvCell(r->student), csvCell(r->lesson), csvCell(key)};
      int total = 0;
      for (int k = 1; k <= maxStep; ++k) {
        const auto it = r->steps.find(k);
        // A step this student lacks is padded with four empty cells, so the columns stay aligned.
        if (it == r->steps.end()) {
          cells.insert(cells.end(), 4, "");
          continue;
        }
        const Cell& c = it->second;
        cells.insert(cells.end(), {csvCell(c.prediction), csvCell(c.result), csvCell(c.verdict), csvCell(c.tries)});
        // Only the exact text "○" counts as passed.
        if (c.verdict == "○") {
          ++passed[k];
          ++total;
        }
      }
      cells.push_back(std::to_string(total));
      lines.push_back(joinCells(cells));
    }
    // The count row carries the label with the number of students, then the title and key; for
    // each step only the verdict column holds the ○ count. passed[k] reads 0 for a step nobody
    // passed.
    std::vector<std::string> count = {"（○の人数、" + std::to_string(of.size()) + " 人中）", csvCell(titles[key]),
                                      csvCell(key)};
    for (int k = 1; k <= maxStep; ++k) count.insert(count.end(), {"", "", std::to_string(passed[k]), ""});
    count.push_back("");
    lines.push_back(joinCells(count));
  }
  return lines;
}

}  // namespace q7
