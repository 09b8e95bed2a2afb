#include "lesson/lesson.h"

#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <sstream>

#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace q7 {

namespace {

const char* const kOutcomeWords[3] = {"落下", "周回", "脱出"};

std::string trim(std::string s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.erase(s.begin());
  while (!s.empty() && blank(s.back())) s.pop_back();
  return s;
}

std::vector<std::string> split(const std::string& s, char by) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, by)) out.push_back(trim(part));
  return out;
}

/// "lat 30:24:00, lon 130:58, alt 400, speed 7.67, azimuth 0, elevation 0"
bool launchFields(const std::string& text, ParameterEntries& e, std::string& problem) {
  for (const std::string& item : split(text, ',')) {
    const auto space = item.find(' ');
    if (space == std::string::npos) {
      problem = "launch の項目「" + item + "」に値がありません";
      return false;
    }
    const std::string key = item.substr(0, space);
    const std::string value = trim(item.substr(space + 1));
    const auto dms = [&value] {
      std::array<std::string, 3> parts = {"", "0", "0"};
      const std::vector<std::string> p = split(value, ':');
      for (size_t i = 0; i < p.size() && i < 3; ++i) parts[i] = p[i];
      return parts;
    };
    if (key == "lat") {
      e.latitude = dms();
    } else if (key == "lon") {
      e.longitude = dms();
    } else if (key == "alt") {
      e.altitude = value;
    } else if (key == "speed") {
      e.velocity = value;
    } else if (key == "azimuth") {
      e.azimuth = value;
    } else if (key == "elevation") {
      e.elevation = value;
    } else {
      problem = "launch の項目「" + key + "」は使えません（lat, lon, alt, speed, azimuth, elevation）";
      return false;
    }
  }
  return true;
}

std::string formatResult(const std::string& quantity, double v) {
  if (quantity == "outcome") return kOutcomeWords[std::clamp(static_cast<int>(v), 0, 2)];
  if (quantity == "eccentricity") return formatNumber(v, "0.0000");
  if (quantity == "speed") return formatNumber(v, "#0.000");
  return formatNumber(v, "######0.0");
}

}  // namespace

OrbitOutcome outcomeOf(const SimState& s, int stage, bool collided) {
  OrbitOutcome o;
  o.stage = stage;
  o.outcome = collided ? "impact" : s.eccentricity < 1 ? "orbit" : "escape";
  o.eccentricity = s.eccentricity;
  o.semiMajor = s.semi_major;
  o.apogee = s.eccentricity < 1 ? s.apogee_radius : 0;
  o.perigee = s.semi_latus / (1 + s.eccentricity);
  o.period = s.eccentricity < 1 ? s.period : 0;
  o.inclination = s.inclination;
  o.speed = s.launch_speed;
  o.earthRadius = s.earth_radius;
  return o;
}

bool knownQuantity(const std::string& q) {
  static const char* const known[] = {"period_min", "period_h",     "apogee_km",    "apogee_alt_km", "perigee_alt_km",
                                      "inclination", "eccentricity", "speed",        "outcome"};
  return std::find_if(std::begin(known), std::end(known), [&q](const char* k) { return q == k; }) != std::end(known);
}

std::optional<double> quantityOf(const std::string& q, const OrbitOutcome& o) {
  if (q == "outcome") return o.outcome == "impact" ? 0.0 : o.outcome == "orbit" ? 1.0 : 2.0;
  if (q == "speed") return o.speed;
  if (q == "inclination") return o.inclination;
  if (o.outcome != "orbit") return std::nullopt;  // the rest belongs to a closed orbit
  if (q == "period_min") return o.period / 60;
  if (q == "period_h") return o.period / 3600;
  if (q == "apogee_km") return o.apogee;
  if (q == "apogee_alt_km") return o.apogee - o.earthRadius;
  if (q == "perigee_alt_km") return o.perigee - o.earthRadius;
  if (q == "eccentricity") return o.eccentricity;
  return std::nullopt;
}

std::optional<Lesson> parseLesson(const std::string& text, const std::string& file, std::string& error) {
  Lesson lesson;
  lesson.file = file;
  LessonStep* step = nullptr;
  int number = 0;
  const auto fail = [&](int line, const std::string& what) {
    error = file + " (行 " + std::to_string(line) + "): " + what;
    return std::nullopt;
  };
  std::string body = text;
  if (body.compare(0, 3, "\xEF\xBB\xBF") == 0) body.erase(0, 3);
  std::stringstream in(body);
  std::string raw;
  while (std::getline(in, raw)) {
    ++number;
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line == "[step]") {
      lesson.steps.emplace_back();
      step = &lesson.steps.back();
      step->line = number;
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) return fail(number, "「キー = 値」の形ではありません");
    const std::string key = trim(line.substr(0, eq));
    const std::string value = trim(line.substr(eq + 1));
    if (step == nullptr) {
      if (key == "title") {
        lesson.title = value;
      } else if (key == "description") {
        lesson.description = value;
      } else {
        return fail(number, "最初の [step] より前に使えるのは title と description です（「" + key + "」）");
      }
      continue;
    }
    const auto number_ = [&](double& out) {
      if (!isNumeric(value)) return false;
      out = leadingNumber(value);
      return true;
    };
    if (key == "type") {
      if (value == "predict") {
        step->kind = LessonStep::Kind::Predict;
      } else if (value == "find") {
        step->kind = LessonStep::Kind::Find;
      } else {
        return fail(number, "type は predict か find です");
      }
    } else if (key == "question") {
      step->question = value;
    } else if (key == "quantity") {
      if (!knownQuantity(value)) return fail(number, "quantity「" + value + "」は使えません");
      step->quantity = value;
    } else if (key == "unit") {
      step->unit = value;
    } else if (key == "choices") {
      step->choices = split(value, '|');
      if (step->choices.size() != 3) return fail(number, "choices は「落下|周回|脱出」の順に3つ書きます");
    } else if (key == "target") {
      if (!number_(step->target)) return fail(number, "target が数ではありません");
    } else if (key == "tolerance") {
      if (!number_(step->tolerance) || step->tolerance < 0) return fail(number, "tolerance が 0 以上の数ではありません");
    } else if (key == "stage") {
      double st = 0;
      if (!number_(st) || st < 1 || st > 99 || st != std::floor(st)) return fail(number, "stage が 1 以上の整数ではありません");
      step->stage = static_cast<int>(st);
    } else if (key == "preset") {
      step->preset = value;
    } else if (key == "launch") {
      ParameterEntries e = initTexts(SimState{}).parameter;
      std::string problem;
      if (!launchFields(value, e, problem)) return fail(number, problem);
      step->entries = e;
    } else if (key == "explanation") {
      step->explanation = value;
    } else if (key == "answer") {
      step->answer = value;
    } else {
      return fail(number, "キー「" + key + "」は使えません");
    }
  }
  if (lesson.title.empty()) return fail(number, "title がありません");
  if (lesson.steps.empty()) return fail(number, "[step] がありません");
  for (const LessonStep& s : lesson.steps) {
    if (s.question.empty()) return fail(s.line, "この step に question がありません");
    if (s.quantity.empty()) return fail(s.line, "この step に quantity がありません");
    if (s.quantity == "outcome" && s.choices.empty() && s.kind == LessonStep::Kind::Predict) {
      return fail(s.line, "quantity が outcome の予想には choices が要ります");
    }
  }
  return lesson;
}

std::vector<Lesson> readLessons(const std::string& folder, std::vector<std::string>& errors) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::vector<Lesson> lessons;
  for (const std::string& name : names) {
    std::string text;
    std::string path = folder;
    path += '/';
    path += name;
    const FileError e = readBytes(path, text, kLessonMaxBytes);
    if (e != FileError::None) {
      std::string message = name;
      message += ": 読めません（";
      message += describe(e);
      if (e == FileError::AccessError) message += "、64 KB まで";
      message += "）";
      errors.push_back(std::move(message));
      continue;
    }
    if (text.empty() || text.find('\0') != std::string::npos) {
      // What an interrupted copy leaves (a full disk); seeding then puts the
      // shipped lesson beside it.
      std::string message = name;
      message += ": 空か、壊れたファイルです";
      std::string shipped = name.substr(0, name.size() - 4);
      shipped += ".shipped.txt";
      if (std::find(names.begin(), names.end(), shipped) != names.end()) {
        message += "（届いたままのレッスンが ";
        message += shipped;
        message += " にあります）";
      }
      errors.push_back(std::move(message));
      continue;
    }
    std::string error;
    if (auto lesson = parseLesson(text, name, error)) {
      lessons.push_back(std::move(*lesson));
    } else {
      errors.push_back(error);
    }
  }
  return lessons;
}

StepResult checkStep(const LessonStep& step, const std::string& prediction, const OrbitOutcome& o) {
  StepResult r;
  r.prediction = prediction;
  const std::optional<double> value = quantityOf(step.quantity, o);
  if (!value) {
    r.resultText = o.outcome == "impact" ? "地球に衝突" : "閉じた軌道ではない";
    return r;
  }
  r.result = *value;
  r.resultText = formatResult(step.quantity, *value) + (step.unit.empty() ? "" : " " + step.unit);
  if (step.kind == LessonStep::Kind::Find) {
    r.within = std::fabs(*value - step.target) <= step.tolerance;
    return r;
  }
  if (step.quantity == "outcome") {
    const auto it = std::find(step.choices.begin(), step.choices.end(), prediction);
    r.within = it != step.choices.end() && static_cast<double>(it - step.choices.begin()) == *value;
    if (!step.choices.empty()) r.resultText = step.choices[static_cast<size_t>(*value)];
    return r;
  }
  if (!isNumeric(prediction)) return r;
  r.within = std::fabs(leadingNumber(prediction) - *value) <= step.tolerance;
  return r;
}

std::vector<std::string> resultsCsv(const std::vector<ResultRow>& rows) {
  const auto field = [](const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  };
  std::vector<std::string> lines = {"\xEF\xBB\xBF" "名前,レッスン,ステップ,予想,結果,許容範囲内,時刻"};
  for (const ResultRow& r : rows) {
    lines.push_back(field(r.student) + "," + field(r.lesson) + "," + std::to_string(r.step) + "," +
                    field(r.result.prediction) + "," + field(r.result.resultText) + "," +
                    (r.result.within ? "○" : "×") + "," + r.time);
  }
  return lines;
}

}  // namespace q7
