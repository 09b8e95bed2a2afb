/*
 * Reads lesson text files from a folder and checks them into Lesson objects, then judges flown
 * orbits against each step. readLessons lists the folder, sets aside shipped copies and unreadable
 * or empty files, and passes each file to parseLesson, which reads "key = value" lines into a
 * header and [step] sections and then checks every step as a whole. outcomeOf turns a simulation
 * state into an OrbitOutcome. quantityOf reads one named quantity from that outcome, and
 * checkStep, LessonCondition and formatValue build on it to score and show a result.
 * launchDiffers, launchChanges and launchText compare and print launch entries, using the
 * half-digit tolerances that launchFields and presetLaunch store in each step.
 */
#include "lesson/lesson.h"

#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <string_view>

#include "elements/flattening.h"
#include "input/para_chk.h"
#include "input/presets.h"
#include "platform/NumberText.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

namespace q7 {

namespace {

// Indexed 0, 1, 2 in the same order that quantityOf numbers the outcome: impact, orbit, escape.
const char* const kOutcomeWords[3] = {"落下", "周回", "脱出"};

// One row per quantity a lesson may name: the key used in lesson files, the unit shown after a
// value (empty for unitless ones), and the label used in sentences.
struct QuantityInfo {
  const char* name;
  const char* unit;
  const char* label;
};
// quantityInfo, knownQuantity, quantityUnit and quantityLabel all search this table, so a new
// quantity must be added here and also handled in quantityOf.
const QuantityInfo kQuantities[] = {
    {"period_min", "分", "周期"},           {"period_h", "時間", "周期"},
    {"apogee_km", "km", "遠地点距離"},      {"apogee_alt_km", "km", "遠地点高度"},
    {"perigee_alt_km", "km", "近地点高度"}, {"inclination", "度", "軌道傾斜角"},
    {"eccentricity", "", "離心率"},         {"speed", "km/s", "速さ"},
    {"circular_speed", "km/s", "円軌道の速さ"}, {"outcome", "", "結果"},
    {"node_rate", "°/日", "昇交点の回転"}, {"perigee_rate", "°/日", "近地点の回転"},
};

// Indexed by the same 0–5 slot order used for ParameterEntries values throughout this file:
// latitude, longitude, altitude, speed, azimuth, elevation.
const char* const kLaunchNames[kLaunchValues] = {"lat", "lon", "alt", "speed", "azimuth", "elevation"};
const char* const kLaunchLabels[kLaunchValues] = {"緯度", "経度", "高度", "速度", "方位角", "仰角"};

// Maps a burn word in a lesson file to the one-character point code stored in the step, and to the
// label shown to the student.
struct BurnWord {
  const char* word;
  char point;
  const char* label;
};
const BurnWord kBurnWords[] = {{"now", 'I', "即時点"},
                               {"ascending", 'A', "昇交点"},
                               {"descending", 'D', "降交点"},
                               {"apogee", 'F', "遠地点"},
                               {"perigee", 'N', "近地点"}};

// Linear search by exact key; returns nullptr for an unknown name, which callers treat as "not a
// quantity".
const QuantityInfo* quantityInfo(std::string_view q) {
  for (const QuantityInfo& i : kQuantities) {
    if (q == i.name) return &i;
  }
  return nullptr;
}

// Strips only ASCII space, tab and CR at both ends; the CR case lets files saved with CRLF line
// ends parse the same as LF files.
std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Keeps empty pieces and trims each one, so "a,,b" gives three items with an empty middle and an
// empty input gives one empty item; callers rely on this to report blank entries.
std::vector<std::string> split(std::string_view s, char by) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t end = s.find(by, start);
    out.emplace_back(trim(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

/// Half a unit of the last digit of a number text ("7.669" → 0.0005).
double halfDigit(std::string_view text) {
  // A text with no decimal point counts as whole units, so "400" gives 0.5; "7.67" counts two
  // digits after the point and gives 0.005.
  text = trim(text);
  const size_t point = text.find_first_of(".。｡");
  if (point == std::string_view::npos) return 0.5;
  size_t decimals = 0;
  // Only the digits right after the point are counted, so any trailing text stops the count.
  for (size_t i = point + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++decimals;
  return 0.5 * std::pow(10.0, -static_cast<double>(decimals));
}

/// Half the last shown digit of an angle in three boxes, in degrees: the
/// finest box that is not zero or the seconds' when all are written.
double halfDigitDms(const std::array<std::string, 3>& boxes, int parts) {
  // Example: "30:24" has two parts, so the tolerance is halfDigit("24") / 60 = 0.5 / 60 ≈ 0.0083
  // degrees.
  if (parts <= 1) return halfDigit(boxes[0]);
  if (parts == 2) return halfDigit(boxes[1]) / 60;
  return halfDigit(boxes[2]) / 3600;
}

/// The parts written of an angle: "30:24:00" → 3.
int dmsParts(const std::array<std::string, 3>& boxes) {
  // Seconds count only when written and not "0", then minutes likewise, so "130:58:0" has two
  // parts and "130" has one.
  if (!trim(boxes[2]).empty() && boxes[2] != "0") return 3;
  if (!trim(boxes[1]).empty() && boxes[1] != "0") return 2;
  return 1;
}

// Returns the whole angle in degrees from readDms's first output slot; ok carries readDms's
// verdict, and the value is not meaningful when ok is false.
double degrees(const std::array<std::string, 3>& boxes, double limit, bool& ok) {
  std::array<double, 4> w{};
  ok = readDms(boxes, limit, w);
  return w[0];
}

// Gives 0 with ok false for a text that isNumeric rejects, so callers must check ok before using
// the number.
double numberOf(const std::string& text, bool& ok) {
  ok = isNumeric(text);
  return ok ? leadingNumber(text) : 0;
}

/// "lat 30:24:00, lon 130:58, alt 400, speed 7.67, azimuth 0, elevation 0"
/// into the step's entries, checked as the first-stage window checks them.
bool launchFields(std::string_view text, LessonStep& step, std::string& problem) {
  // Azimuth and elevation default to "0" with a half-unit tolerance of 0.5, because they may be
  // left out; lat, lon, alt and speed must all appear and get their tolerance from what is
  // written.
  ParameterEntries e;
  e.azimuth = "0";
  e.elevation = "0";
  std::array<double, 6> half = {0, 0, 0, 0, 0.5, 0.5};
  const char* const names[6] = {"lat", "lon", "alt", "speed", "azimuth", "elevation"};
  std::array<bool, 6> seen{};
  for (const std::string& item : split(text, ',')) {
    const auto space = item.find_first_of(" \t");
    // An item with no space cannot hold a value; an empty item comes from a stray comma, as split
    // keeps empty pieces.
    if (item.empty() || space == std::string::npos) {
      problem = "launch の項目「" + item + "」に値がありません（例: speed 7.669）";
      return false;
    }
    const std::string key = item.substr(0, space);
    const std::string value(trim(std::string_view(item).substr(space + 1)));
    // k is the slot index 0–5, or 6 when the key is not one of the six names.
    const auto k = static_cast<size_t>(std::find(std::begin(names), std::end(names), key) - std::begin(names));
    if (k == 6) {
      problem = "launch の項目「" + key + "」は使えません（lat, lon, alt, speed, azimuth, elevation）";
      return false;
    }
    // seen also drives the final check that the four required values were given.
    if (seen[k]) {
      problem = "launch の項目「" + key + "」が2回あります";
      return false;
    }
    seen[k] = true;
    bool ok = false;
    // Latitude and longitude are "deg[:min[:sec]]": missing minute and second boxes stay "0", more
    // than three parts is rejected, and the limit is 90 for latitude and 180 for longitude.
    if (k <= 1) {
      std::array<std::string, 3> boxes = {"", "0", "0"};
      const std::vector<std::string> parts = split(value, ':');
      ok = parts.size() <= 3;
      for (size_t i = 0; ok && i < parts.size(); ++i) boxes[i] = parts[i];
      const double limit = k == 0 ? 90 : 180;
      if (ok) degrees(boxes, limit, ok);
      if (ok) {
        (k == 0 ? e.latitude : e.longitude) = boxes;
        // The tolerance follows the finest part actually written, e.g. "30:24:00" gives 0.5 / 3600
        // degrees.
        half[k] = halfDigitDms(boxes, static_cast<int>(parts.size()));
      }
      if (!ok) {
        problem = std::string("launch の ") + names[k] + "「" + value + "」が不正です（" +
                  (k == 0 ? "緯度 -90～90" : "経度 -180～180") + "、度 または 度:分:秒、分・秒は 0～59）";
        return false;
      }
      continue;
    }
    // Each numeric value is stored as the text the lesson wrote, so the first-stage boxes show it
    // exactly, while only its range is checked numerically here.
    const double v = numberOf(value, ok);
    const char* range = "";
    if (k == 2) {
      ok = ok && v >= 0 && v <= 50000;
      range = "高度 0～50000 km";
      e.altitude = value;
    } else if (k == 3) {
      ok = ok && v > 0;
      range = "速度 0 より大きい km/s";
      e.velocity = value;
    } else if (k == 4) {
      ok = ok && v >= 0 && v <= 360;
      range = "方位角 0～360 度";
      e.azimuth = value;
    } else {
      ok = ok && v >= 0 && v <= 90;
      range = "仰角 0～90 度";
      e.elevation = value;
    }
    if (!ok) {
      problem = std::string("launch の ") + names[k] + "「" + value + "」が不正です（" + range + "）";
      return false;
    }
    // This tolerance later decides in launchDiffers whether a flown value still counts as the
    // lesson's launch, e.g. speed "7.67" accepts 7.665 to 7.675.
    half[k] = halfDigit(value);
  }
  // Only the first four slots are required; slots 4 and 5 keep their "0" defaults.
  for (size_t k = 0; k < 4; ++k) {
    if (!seen[k]) {
      problem = std::string("launch に ") + names[k] + " がありません（lat, lon, alt, speed は必ず書きます）";
      return false;
    }
  }
  step.entries = e;
  step.halfDigit = half;
  return true;
}

// Copies a preset's entries into the step and clears vlatitude and vlongitude; the tolerances
// assume seconds were written for both angles, so a preset angle must match to half a second of
// arc.
void presetLaunch(const ParameterEntries& e, LessonStep& step) {
  step.entries = e;
  step.entries->vlatitude = {};
  step.entries->vlongitude = {};
  step.halfDigit = {halfDigitDms(e.latitude, 3), halfDigitDms(e.longitude, 3), halfDigit(e.altitude),
                    halfDigit(e.velocity),       halfDigit(e.azimuth),         halfDigit(e.elevation)};
}

// Outcome values are clamped to 0–2 before indexing, so any value reads as a word; every other
// quantity uses a format with a fixed number of decimals that suits it.
std::string formatValue(const std::string& quantity, double v) {
  // A value that rounds to nothing has no sign: −0.00 °/日 would read as a
  // westward turn.
  if (quantity == "outcome") return kOutcomeWords[std::clamp(static_cast<int>(v), 0, 2)];
  if (quantity == "eccentricity") return formatUnsignedZero(v, "0.0000");
  if (quantity == "speed" || quantity == "circular_speed") return formatUnsignedZero(v, "#0.000");
  if (quantity == "node_rate" || quantity == "perigee_rate") return formatUnsignedZero(v, "##0.00");
  return formatUnsignedZero(v, "######0.0");
}

// kStepKeys lets parseLesson tell a step key placed in the header apart from an unknown key;
// lessonKeys joins both lists.
const char* const kHeaderKeys[] = {"title", "description"};
const char* const kStepKeys[] = {"type",   "question", "quantity", "unit",   "choices", "target",
                                 "tolerance", "stage", "preset",   "launch", "free",    "also",
                                 "burn",   "answer",   "explanation"};

/// "alt, speed" (or "none") into the values a find step leaves free.
bool freeValues(std::string_view text, LessonStep& step, std::string& problem) {
  // "none" leaves every value fixed; an empty text is not "none" and fails as an unknown item,
  // since split returns one empty piece.
  std::array<bool, kLaunchValues> f{};
  if (trim(text) != "none") {
    for (const std::string& item : split(text, ',')) {
      const auto k = static_cast<size_t>(std::find(std::begin(kLaunchNames), std::end(kLaunchNames), item) -
                                         std::begin(kLaunchNames));
      if (k == kLaunchValues) {
        problem = "free の「" + item + "」は使えません（lat, lon, alt, speed, azimuth, elevation をコンマで区切るか none）";
        return false;
      }
      if (f[k]) {
        problem = "free の「" + item + "」が2回あります";
        return false;
      }
      f[k] = true;
    }
  }
  step.free = f;
  return true;
}

/// "eccentricity <= 0.01" into a second condition.
bool alsoCondition(std::string_view text, LessonStep& step, std::string& problem) {
  // The general message is set first so every early false return carries it; only an unknown
  // quantity replaces it with a specific one.
  problem = "also は「quantity 比較 数」の形で書きます（例: eccentricity <= 0.01。比較は <=, >=, <, >）";
  const size_t at = text.find_first_of("<>");
  if (at == std::string_view::npos) return false;
  LessonCondition c;
  c.quantity = std::string(trim(text.substr(0, at)));
  // An "=" right after the sign makes a two-character operator, so "eccentricity <= 0.01" gives
  // quantity "eccentricity", op "<=" and value 0.01, while "e < 0.1" gives op "<".
  const size_t width = at + 1 < text.size() && text[at + 1] == '=' ? 2 : 1;
  c.op = std::string(text.substr(at, width));
  const std::string number(trim(text.substr(at + width)));
  if (c.quantity.empty() || number.empty()) return false;
  // outcome is excluded because its 0/1/2 code is not a value that a comparison can sensibly
  // bound.
  if (!knownQuantity(c.quantity) || c.quantity == "outcome") {
    problem = "also の quantity「" + c.quantity + "」は使えません";
    return false;
  }
  bool ok = false;
  c.value = numberOf(number, ok);
  if (!ok) return false;
  step.also = c;
  return true;
}

}  // namespace

OrbitOutcome outcomeOf(const SimState& s, int stage, bool collided) {
  OrbitOutcome o;
  o.stage = stage;
  // A collision wins over the shape of the orbit; otherwise eccentricity below 1 is a closed orbit
  // and 1 or more an escape.
  o.outcome = collided ? "impact" : s.eccentricity < 1 ? "orbit" : "escape";
  o.eccentricity = s.eccentricity;
  o.semiMajor = s.semi_major;
  // Apogee and period exist only for a closed orbit and are 0 otherwise; perigee uses semi-latus /
  // (1 + e), which holds for open orbits too.
  o.apogee = s.eccentricity < 1 ? s.apogee_radius : 0;
  o.perigee = s.semi_latus / (1 + s.eccentricity);
  o.period = s.eccentricity < 1 ? s.period : 0;
  o.inclination = s.inclination;
  o.speed = s.launch_speed;
  // Circular speed at the starting radius is sqrt(GM / r), guarded to 0 when the radius is not
  // positive.
  o.circularSpeed = s.start_radius > 0 ? std::sqrt(s.gm / s.start_radius) : 0;
  o.earthRadius = s.earth_radius;
  const SecularRates rates = secularRates(s.gm, s.earth_radius, s.semi_major, s.eccentricity, s.inclination);
  // Scaled by 86400, the seconds in a day, to match the per-day unit listed for node_rate and
  // perigee_rate.
  o.nodeRate = rates.node * 86400;
  o.perigeeRate = rates.perigee * 86400;
  o.flattening = s.flattening;
  return o;
}

bool knownQuantity(const std::string& q) { return quantityInfo(q) != nullptr; }

bool flatteningQuantity(const std::string& q) { return q == "node_rate" || q == "perigee_rate"; }

std::string quantityUnit(const std::string& q) {
  const QuantityInfo* i = quantityInfo(q);
  return i != nullptr ? i->unit : "";
}

std::string quantityLabel(const std::string& q) {
  const QuantityInfo* i = quantityInfo(q);
  return i != nullptr ? i->label : q;
}

// Returns nullopt when the quantity has no value for this outcome, e.g. period after an impact or
// an escape; checkStep shows such a step as having no value.
std::optional<double> quantityOf(const std::string& q, const OrbitOutcome& o) {
  if (q == "outcome") return o.outcome == "impact" ? 0.0 : o.outcome == "orbit" ? 1.0 : 2.0;
  if (q == "speed") return o.speed;
  if (q == "circular_speed") return o.circularSpeed;
  if (q == "inclination") return o.inclination;
  // Outcome, speed, circular speed and inclination are answered above even after an impact;
  // everything below needs the craft not to have hit the Earth.
  if (o.outcome == "impact") return std::nullopt;
  // Eccentricity and perigee describe open orbits as well.
  if (q == "eccentricity") return o.eccentricity;
  if (q == "perigee_alt_km") return o.perigee - o.earthRadius;
  if (o.outcome != "orbit") return std::nullopt;  // the rest belongs to a closed orbit
  if (q == "period_min") return o.period / 60;
  if (q == "period_h") return o.period / 3600;
  if (q == "apogee_km") return o.apogee;
  if (q == "apogee_alt_km") return o.apogee - o.earthRadius;
  if (q == "node_rate") return o.nodeRate;
  if (q == "perigee_rate") return o.perigeeRate;
  return std::nullopt;
}

std::vector<LessonPreset> lessonPresets(const SimState& s) {
  std::vector<LessonPreset> out;
  ParameterEntries blank;
  blank.latitude = blank.longitude = {"0", "0", "0"};
  blank.altitude = blank.velocity = blank.azimuth = blank.elevation = "0";
  // Preset rows are numbered from 1, and each row's first column is its name; choosePreset is
  // given the zero-based index k - 1 and fully zeroed entries to start from.
  for (int k = 1; k <= s.preset_count; ++k) {
    out.push_back({s.presets[static_cast<size_t>(k)][0], choosePreset(s, k - 1, blank)});
  }
  return out;
}

const std::vector<std::string>& lessonKeys() {
  // Built once on first call: header keys first, then step keys.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k(std::begin(kHeaderKeys), std::end(kHeaderKeys));
    k.insert(k.end(), std::begin(kStepKeys), std::end(kStepKeys));
    return k;
  }();
  return keys;
}

std::optional<Lesson> parseLesson(const std::string& bytes, const std::string& file,
                                  const std::vector<LessonPreset>& presets, std::string& error) {
  // Every failure reports the file name and line, fills error, and returns nullopt, so callers get
  // no lesson and one message.
  const auto fail = [&](size_t line, const std::string& what) {
    error = file;
    error += " (行 ";
    error += std::to_string(line);
    error += "): ";
    error += what;
    return std::nullopt;
  };
  size_t badLine = 0;
  // A decoding failure reports the line that toUtf8 gives back in badLine.
  const std::optional<std::string> decoded = toUtf8(bytes, badLine);
  if (!decoded) return fail(badLine, "文字コードが読めません（UTF-8、UTF-16（BOM つき）、Shift_JIS で保存します）");
  const std::string& text = *decoded;

  Lesson lesson;
  lesson.file = file;
  LessonStep* step = nullptr;
  // Cleared at each [step], so a key may appear once in the header and once in each step but never
  // twice in the same section.
  std::vector<std::string> seen;  // keys of the header or of the present step
  // For each step, the line number where a key was seen, with 0 meaning absent; the checks after
  // reading use it both to test presence and to point the error at the offending line.
  struct Lines {
    size_t tolerance = 0, target = 0, choices = 0, answer = 0, launch = 0, unit = 0, free = 0, also = 0, burn = 0;
  };
  std::vector<Lines> lines;
  size_t titleLine = 0;
  size_t number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // The last line may have no newline; end then runs to the end of the text, and setting pos one
    // past it ends the loop.
    if (end == std::string::npos) end = text.size();
    const std::string_view line = trim(std::string_view(text).substr(pos, end - pos));
    pos = end + 1;
    ++number;
    if (line.empty() || line[0] == '#') continue;
    if (line == "[step]") {
      lesson.steps.emplace_back();
      lines.emplace_back();
      // Always points at the newest step, re-taken after each emplace_back, because growing the
      // vector can move earlier steps.
      step = &lesson.steps.back();
      step->line = static_cast<int>(number);
      seen.clear();
      continue;
    }
    if (line[0] == '[') return fail(number, "「" + std::string(line) + "」は使えません（ステップは [step] で始めます）");
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return fail(number, "「キー = 値」の形ではありません");
    const std::string key(trim(line.substr(0, eq)));
    const std::string value(trim(line.substr(eq + 1)));
    // The duplicate check runs before the key is interpreted, so a repeated key fails even if its
    // value is valid.
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
      return fail(number, "キー「" + key + "」が" + (step == nullptr ? "最初の部分" : "このステップ") + "に2回あります");
    }
    if (step == nullptr) {
      if (key == "title") {
        if (value.empty()) return fail(number, "title が空です");
        lesson.title = value;
        titleLine = number;
      } else if (key == "description") {
        lesson.description = value;
      } else if (std::find(std::begin(kStepKeys), std::end(kStepKeys), key) != std::end(kStepKeys)) {
        return fail(number, "「" + key + "」は [step] の行のあとに書きます");
      } else {
        return fail(number, "キー「" + key + "」は使えません");
      }
      seen.push_back(key);
      continue;
    }
    Lines& at = lines.back();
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
      at.unit = number;
    } else if (key == "choices") {
      step->choices = split(value, '|');
      const bool blank = std::any_of(step->choices.begin(), step->choices.end(), [](const std::string& c) { return c.empty(); });
      if (step->choices.size() != 3 || blank) return fail(number, "choices は「落下|周回|脱出」の順に3つ書きます");
      at.choices = number;
    } else if (key == "target") {
      bool ok = false;
      step->target = numberOf(value, ok);
      if (!ok) return fail(number, "target が数ではありません");
      at.target = number;
    } else if (key == "tolerance") {
      bool ok = false;
      step->tolerance = numberOf(value, ok);
      if (!ok || step->tolerance < 0) return fail(number, "tolerance が 0 以上の数ではありません");
      at.tolerance = number;
    } else if (key == "stage") {
      bool ok = false;
      const double st = numberOf(value, ok);
      if (!ok || st < 1 || st > 99 || st != std::floor(st)) return fail(number, "stage が 1～99 の整数ではありません");
      step->stage = static_cast<int>(st);
    } else if (key == "preset" || key == "launch") {
      // preset and launch both fill the step's entries, so at most one of them may appear; a
      // repeat of the same key is already caught by seen.
      if (at.launch != 0) return fail(number, "ひとつのステップに preset と launch は両方は書けません");
      at.launch = number;
      if (key == "launch") {
        std::string problem;
        if (!launchFields(value, *step, problem)) return fail(number, problem);
      } else {
        const auto named = [&value](const LessonPreset& p) { return p.name == value; };
        const auto found = std::find_if(presets.begin(), presets.end(), named);
        if (found == presets.end()) return fail(number, "プリセット「" + value + "」が orbit_pa.csv にありません");
        // Presets are looked up by name, so a name used twice in the preset file is refused rather
        // than picking either row.
        if (std::count_if(presets.begin(), presets.end(), named) > 1) {
          return fail(number, "プリセット「" + value + "」が orbit_pa.csv に2つ以上あります（名前を変えてください）");
        }
        step->preset = value;
        presetLaunch(found->entries, *step);
      }
    } else if (key == "free") {
      std::string problem;
      if (!freeValues(value, *step, problem)) return fail(number, problem);
      at.free = number;
    } else if (key == "also") {
      std::string problem;
      if (!alsoCondition(value, *step, problem)) return fail(number, problem);
      at.also = number;
    } else if (key == "burn") {
      // burnPoint returns 0 for an unknown word, which is the signal to fail here.
      step->burn = burnPoint(value);
      if (step->burn == 0) return fail(number, "burn は now, ascending, descending, apogee, perigee のどれかです");
      at.burn = number;
    } else if (key == "explanation") {
      step->explanation = value;
    } else if (key == "answer") {
      step->answer = value;
      at.answer = number;
    } else if (key == "title" || key == "description") {
      return fail(number, "「" + key + "」は最初の [step] の行より前に書きます");
    } else {
      return fail(number, "キー「" + key + "」は使えません");
    }
    seen.push_back(key);
  }
  // Whole-lesson checks run after every line is read, because the keys of a step may come in any
  // order.
  if (lesson.title.empty()) return fail(1, "title がありません");
  if (lesson.steps.empty()) return fail(titleLine, "[step] がありません");
  for (size_t i = 0; i < lesson.steps.size(); ++i) {
    LessonStep& s = lesson.steps[i];
    const Lines& at = lines[i];
    const auto stepLine = static_cast<size_t>(s.line);
    if (s.question.empty()) return fail(stepLine, "このステップに question がありません");
    if (s.quantity.empty()) return fail(stepLine, "このステップに quantity がありません");
    // For a step whose choice() holds: predict only, choices required, and tolerance and unit
    // refused; other steps need a tolerance and take the unit from kQuantities when none is
    // written.
    if (s.choice()) {
      if (!s.predict()) return fail(stepLine, "quantity が outcome のステップは predict だけです");
      if (s.choices.empty()) return fail(stepLine, "quantity が outcome の予想には choices が要ります");
      if (at.tolerance != 0) return fail(at.tolerance, "quantity が outcome のステップに tolerance は使いません");
      if (at.unit != 0) return fail(at.unit, "quantity が outcome のステップに unit は使いません");
    } else {
      if (at.choices != 0) return fail(at.choices, "choices は quantity が outcome のときだけ使います");
      if (at.tolerance == 0) return fail(stepLine, "このステップに tolerance がありません");
      if (at.unit == 0) s.unit = quantityUnit(s.quantity);
    }
    if (s.predict()) {
      if (at.target != 0) return fail(at.target, "target は find のステップだけで使います");
      if (at.answer != 0) {
        // For a choice step, a written answer must equal one of the three choices exactly;
        // otherwise it must be a number.
        const bool ok = s.choice() ? std::find(s.choices.begin(), s.choices.end(), s.answer) != s.choices.end()
                                   : isNumeric(s.answer);
        if (!ok) return fail(at.answer, s.choice() ? "answer が choices のどれでもありません" : "answer が数ではありません");
      }
      if (at.free != 0) return fail(at.free, "free は find のステップだけで使います（予想のステップでは打上げ条件はすべてそのままです）");
      if (at.also != 0) return fail(at.also, "also は find のステップだけで使います");
    } else {
      if (at.target == 0) return fail(stepLine, "find のステップに target がありません");
      if (at.answer != 0) return fail(at.answer, "answer は predict のステップだけで使います");
    }
    // A free list needs launch entries in this step or any earlier one, counting steps 0 through
    // i.
    const bool launched = std::any_of(lesson.steps.begin(), lesson.steps.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      [](const LessonStep& e) { return e.entries.has_value(); });
    if (at.free != 0 && !launched) {
      return fail(at.free, "free には、このステップか前のステップの打上げ条件（launch か preset）が要ります");
    }
    // A burn only makes sense from the second stage on, so any step with stage below 2 is refused.
    if (at.burn != 0 && s.stage < 2) return fail(at.burn, "burn は stage が 2 以上のステップだけで使います");
  }
  return lesson;
}

LessonFolder readLessons(const std::string& folder, const std::vector<LessonPreset>& presets) {
  LessonFolder out;
  std::vector<std::string> names;
  const auto endsWith = [](const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      // Windows' own tools may write the extension in capitals.
      std::string tail = name.size() > 4 ? name.substr(name.size() - 4) : "";
      std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
      if (tail == ".txt") names.push_back(name);
    }
    closedir(d);
  }
  // Sorting fixes the order lessons are listed in, and lets the shipped-copy search below look
  // through the same list.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (endsWith(name, ".shipped.txt")) {
      // 12 is the length of ".shipped.txt"; a shipped copy is never parsed and only adds a notice
      // naming the file it sits beside.
      const std::string edited = name.substr(0, name.size() - 12) + ".txt";
      std::string notice = name;
      notice += ": 新しい版の付属レッスンです。先生が書き換えた ";
      notice += edited;
      notice += " はそのまま使われています（新しい版を使うには ";
      notice += edited;
      notice += " と置き換えます）";
      out.notices.push_back(std::move(notice));
      continue;
    }
    std::string bytes;
    std::string path = folder;
    path += '/';
    path += name;
    const FileError e = readBytes(path, bytes, kLessonMaxBytes);
    if (e != FileError::None) {
      std::string message = name;
      switch (e) {
        case FileError::NotFound: message += ": ファイルが見つかりません"; break;
        case FileError::PermissionDenied: message += ": 読む権限がありません"; break;
        default: message += ": 読めません（ファイルでない、または 64 KB を超えています）"; break;
      }
      out.errors.push_back(std::move(message));
      continue;
    }
    if (bytes.find_first_not_of('\0') == std::string::npos) {
      // What an interrupted copy leaves (a full disk: nothing, or zeros);
      // seeding then puts the shipped lesson beside it. Anything else is
      // decoded first: UTF-16 holds zero bytes in every line.
      std::string message = name;
      message += ": 空か、壊れたファイルです";
      // Drops ".txt" to look for the shipped copy beside a broken file, so the message can point
      // to it.
      std::string shipped = name.substr(0, name.size() - 4);
      shipped += ".shipped.txt";
      if (std::find(names.begin(), names.end(), shipped) != names.end()) {
        message += "（届いたままのレッスンが ";
        message += shipped;
        message += " にあります）";
      }
      out.errors.push_back(std::move(message));
      continue;
    }
    std::string error;
    // A file that fails parsing adds one error and is left out; the other lessons are still read.
    if (auto lesson = parseLesson(bytes, name, presets, error)) {
      out.lessons.push_back(std::move(*lesson));
    } else {
      out.errors.push_back(std::move(error));
    }
  }
  return out;
}

std::array<bool, kLaunchValues> launchDiffers(const LessonStep& step, const ParameterEntries& flown) {
  std::array<bool, kLaunchValues> out{};
  // A step with no launch of its own reports no difference in any slot.
  if (!step.entries) return out;
  const ParameterEntries& want = *step.entries;
  bool ok1 = false, ok2 = false;
  // Two values match when they differ by at most half the last written digit; the 1e-9 factor
  // keeps a difference of exactly that amount from failing through rounding.
  const auto close = [](double a, double b, double half) { return std::fabs(a - b) <= half * (1 + 1e-9); };
  out[0] = !close(degrees(want.latitude, 90, ok1), degrees(flown.latitude, 90, ok2), step.halfDigit[0]) || !ok2;
  out[1] = !close(degrees(want.longitude, 180, ok1), degrees(flown.longitude, 180, ok2), step.halfDigit[1]) || !ok2;
  const std::array<const std::string*, 4> a = {&want.altitude, &want.velocity, &want.azimuth, &want.elevation};
  const std::array<const std::string*, 4> b = {&flown.altitude, &flown.velocity, &flown.azimuth, &flown.elevation};
  for (size_t k = 0; k < 4; ++k) {
    const double x = numberOf(*a[k], ok1);
    const double y = numberOf(*b[k], ok2);
    // A flown value that cannot be read counts as different, whatever the wanted value is.
    out[k + 2] = !ok2 || !close(x, y, step.halfDigit[k + 2]);
  }
  return out;
}

bool sameLaunch(const LessonStep& step, const ParameterEntries& flown) {
  const std::array<bool, kLaunchValues> d = launchDiffers(step, flown);
  return std::none_of(d.begin(), d.end(), [](bool b) { return b; });
}

const char* launchValueName(int k) { return kLaunchNames[k]; }
const char* launchValueLabel(int k) { return kLaunchLabels[k]; }

char burnPoint(const std::string& word) {
  for (const BurnWord& b : kBurnWords) {
    if (word == b.word) return b.point;
  }
  return 0;
}

std::string burnPointLabel(char point) {
  for (const BurnWord& b : kBurnWords) {
    if (point == b.point) return b.label;
  }
  return {};
}

// A quantity with no value for this outcome never meets the condition; an operator other than the
// first three is treated as ">".
bool LessonCondition::holds(const OrbitOutcome& o) const {
  const std::optional<double> v = quantityOf(quantity, o);
  if (!v) return false;
  if (op == "<=") return *v <= value;
  if (op == ">=") return *v >= value;
  if (op == "<") return *v < value;
  return *v > value;
}

std::string LessonCondition::text() const {
  // Builds e.g. "離心率 0.01 以下" from the condition's label, number, unit and comparison word.
  const char* word = op == "<=" ? "以下" : op == ">=" ? "以上" : op == "<" ? "未満" : "より大きい";
  const std::string unit = quantityUnit(quantity);
  return quantityLabel(quantity) + " " + plainNumber(value) + (unit.empty() ? "" : " " + unit) + " " + word;
}

namespace {
// Writes only the parts dmsParts counts, so "130", "58", "0" prints as "130:58".
std::string angleText(const std::array<std::string, 3>& boxes) {
  std::string out(trim(boxes[0]));
  const int parts = dmsParts(boxes);
  if (parts >= 2) out += ":" + std::string(trim(boxes[1]));
  if (parts >= 3) out += ":" + std::string(trim(boxes[2]));
  return out;
}
}  // namespace

// Writes the same "key value" form that launchFields reads, so the text can be pasted back into a
// lesson file.
std::string launchText(const ParameterEntries& e) {
  return "lat " + angleText(e.latitude) + ", lon " + angleText(e.longitude) + ", alt " + e.altitude + ", speed " +
         e.velocity + ", azimuth " + e.azimuth + ", elevation " + e.elevation;
}

// Compares numerically, so "7" and "7.0" are no change; a value that becomes readable or
// unreadable counts as changed. Each changed value is listed with its new text, and "変更なし" is
// returned when nothing changed.
std::string launchChanges(const ParameterEntries& from, const ParameterEntries& to) {
  std::string out;
  const auto add = [&out](const char* label, const std::string& value) {
    if (!out.empty()) out += "、";
    out += label;
    out += " ";
    out += value;
  };
  bool ok1 = false, ok2 = false;
  if (degrees(from.latitude, 90, ok1) != degrees(to.latitude, 90, ok2) || ok1 != ok2) add("緯度", angleText(to.latitude));
  if (degrees(from.longitude, 180, ok1) != degrees(to.longitude, 180, ok2) || ok1 != ok2) add("経度", angleText(to.longitude));
  const char* const labels[4] = {"高度", "速度", "方位角", "仰角"};
  const std::array<const std::string*, 4> a = {&from.altitude, &from.velocity, &from.azimuth, &from.elevation};
  const std::array<const std::string*, 4> b = {&to.altitude, &to.velocity, &to.azimuth, &to.elevation};
  for (size_t k = 0; k < 4; ++k) {
    if (numberOf(*a[k], ok1) != numberOf(*b[k], ok2) || ok1 != ok2) add(labels[k], *b[k]);
  }
  return out.empty() ? "変更なし" : out;
}

StepResult checkStep(const LessonStep& step, const std::string& prediction, const OrbitOutcome& o) {
  StepResult r;
  r.prediction = prediction;
  const std::optional<double> value = quantityOf(step.quantity, o);
  // With no value (impact, or an open orbit for a closed-orbit quantity) the result has no number
  // and is not within.
  if (!value) {
    r.valueText = o.outcome == "impact" ? "地球に衝突" : "閉じた軌道ではない";
    r.resultText = r.valueText;
    return r;
  }
  r.hasValue = true;
  r.result = *value;
  if (step.choice()) {
    // The outcome code picks the step's own wording from choices, falling back to the fixed words;
    // a prediction scores only when it equals that text exactly.
    const auto index = static_cast<size_t>(std::clamp(static_cast<int>(*value), 0, 2));
    r.valueText = step.choices.size() == 3 ? step.choices[index] : kOutcomeWords[index];
    r.resultText = r.valueText;
    r.within = step.predict() && prediction == r.valueText;
    return r;
  }
  r.valueText = formatValue(step.quantity, *value);
  r.unit = step.unit;
  r.resultText = r.unit.empty() ? r.valueText : r.valueText + " " + r.unit;
  // A find step ignores the prediction: it scores when the value lies within tolerance of target
  // and the also condition holds, e.g. target 90, tolerance 0.5 and 90.4 minutes score.
  if (!step.predict()) {
    r.within = std::fabs(*value - step.target) <= step.tolerance;
    if (step.also) {
      const std::optional<double> second = quantityOf(step.also->quantity, o);
      const std::string unit = quantityUnit(step.also->quantity);
      if (second) r.alsoText = quantityLabel(step.also->quantity) + " " + formatValue(step.also->quantity, *second) + (unit.empty() ? "" : " " + unit);
      r.within = r.within && step.also->holds(o);
    }
    return r;
  }
  // A prediction that is not a number returns without scoring; otherwise, e.g. 7.5 against 7.669
  // with tolerance 0.2 is within.
  if (!isNumeric(prediction)) return r;
  r.within = std::fabs(leadingNumber(prediction) - *value) <= step.tolerance;
  return r;
}

// Choice steps and unitless quantities show the prediction as typed; others get the step's unit
// appended.
std::string predictionText(const LessonStep& step, const std::string& prediction) {
  if (step.choice() || step.unit.empty()) return prediction;
  return prediction + " " + step.unit;
}

}  // namespace q7
