/*
 * Reads satellite mean element sets from text into an ElementSetFile of sets, the source line of
 * each, and per-line faults. Three layouts are accepted: two-line sets with optional name lines,
 * OMM XML blocks, and OMM tables separated by commas or semicolons. readAll picks the layout from
 * the first non-blank text. TLE pairs go through twoLines, while XML blocks and table rows are
 * gathered into a field map for fromOmm, so both OMM forms share one set of rules. A Walk reports
 * progress into an ElementSetProgress and ends a read between lines or blocks when its stop flag
 * is set.
 */
#include "sky/elementsets.h"

#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/TextFile.h"
#include "sky/standard.h"
#include "state/helpers.h"

namespace q7 {

namespace {

// Strips spaces, tabs, CR and LF from both ends; every fixed-column TLE field and padded OMM value
// goes through it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

/// A whole field as a finite number ("+" and a bare leading "." allowed).
bool number(std::string_view s, double& out) {
  s = trim(s);
  bool negative = false;
  // std::from_chars refuses a leading '+', so the sign is taken off by hand and applied
  // afterwards: "+1.5" and "-1.5" both parse as 1.5.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // A second sign is refused here, because from_chars would otherwise read "--1" as -1 once the
  // first '-' is stripped.
  if (s.empty() || s.front() == '+' || s.front() == '-') return false;
  std::string text;
  // A bare leading point gets a 0 before it: ".5" becomes "0.5", and "-.5" gives -0.5.
  if (s.front() == '.') text = "0";
  text.append(s);
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole field must be consumed, so "1.5x" fails; infinities and NaN are refused.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  out = negative ? -v : v;
  return true;
}

bool integer(std::string_view s, long& out) {
  s = trim(s);
  // Empty is refused; unlike number, a leading '+' fails because from_chars does not take one.
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

/// "-11606-4" = -0.11606e-4: sign, digits with the point before them, signed exponent.
bool impliedPoint(std::string_view s, double& out) {
  s = trim(s);
  if (s.empty()) return false;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // At least one mantissa digit plus the two-character exponent are needed.
  if (s.size() < 3) return false;
  const char sign = s[s.size() - 2];
  const char digit = s[s.size() - 1];
  if ((sign != '-' && sign != '+') || digit < '0' || digit > '9') return false;
  // Blanks between the mantissa and the exponent are tolerated, as in a space-padded field.
  const std::string_view mantissa = trim(s.substr(0, s.size() - 2));
  if (mantissa.empty()) return false;
  for (char c : mantissa) {
    if (c < '0' || c > '9') return false;
  }
  // For "-11606-4", the sign leaves "11606-4". Sign '-' and digit '4' give e = -4, and the
  // mantissa reads as .11606, so the result is -0.11606 × 10^-4.
  double m = 0;
  if (!number("." + std::string(mantissa), m)) return false;
  const int e = (sign == '-' ? -1 : 1) * (digit - '0');
  out = (negative ? -m : m) * std::pow(10.0, e);
  return true;
}

/// Catalogue number of five characters, the first possibly a letter (A = 10,
/// skipping I and O) for numbers from 100000.
bool catalogue(std::string_view s, long& out) {
  s = trim(s);
  if (s.empty() || s.size() > 5) return false;
  const char c = s.front();
  if (c >= 'A' && c <= 'Z' && c != 'I' && c != 'O' && s.size() == 5) {
    int value = c - 'A' + 10;
    if (c > 'I') --value;
    if (c > 'O') --value;
    long rest = 0;
    if (!integer(s.substr(1), rest) || rest < 0) return false;
    out = value * 10000L + rest;
    return true;
  }
  // Otherwise the field is a plain non-negative integer of up to five characters.
  return integer(s, out) && out >= 0;
}


// Gregorian rule; it bounds the day-of-year ranges of both epoch forms.
bool leapYear(long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

/// The check digit of column 69 against the sum of the line's first 68
/// columns: "" when it matches or is not there, else the note.
std::string checkDigitNote(std::string_view line, char which) {
  // Column 69 is index 68. A short line or a non-digit there, such as the teaching layout's '?',
  // gives no note.
  if (line.size() < 69 || line[68] < '0' || line[68] > '9') return {};
  const int computed = tleCheckDigit(std::string(line.substr(0, 68)));
  if (line[68] - '0' == computed) return {};
  // The note names the line and shows both digits; the set is still loaded.
  return std::string("「") + which + " 」の行のチェックディジットが合いません（" + line[68] + "、計算では " +
         std::to_string(computed) + "）。打ち間違いがないか確かめてください（そのまま読み込みました）。";
}

/// The teaching layout's lines ("?" for the check digit): the node in them
/// is a longitude on the turning Earth and the mean anomaly 0, so SGP4 of
/// them would put the satellite far from its flight.
bool learningFormat(std::string_view l1, std::string_view l2) {
  // readTle tests this before parsing, so such files get the kLearningFormat explanation instead
  // of a set.
  return l1.size() >= 69 && l2.size() >= 69 && l1[68] == '?' && l2[68] == '?';
}

constexpr const char* kLearningFormat =
    "Q7 SAT の学習用の形式（TLE_Q7_1.txt など。チェックディジットが「?」）で、昇交点が回転する地球上の経度なので、"
    "衛星の位置を計算できません。同じ飛行の標準形式のファイル（Q7SAT_1.tle、Q7SAT_1.omm.xml など）を開いてください。";

/// Reads the two lines of one set; "" or the reason it cannot.
std::string twoLines(std::string_view l1, std::string_view l2, MeanElements& m) {
  // Lines shorter than these minima are refused; anything past column 69 is cut off before the
  // columns are read.
  if (l1.size() < 64) return "「1 」で始まる行が短すぎます。";
  if (l2.size() < 63) return "「2 」で始まる行が短すぎます。";
  if (l1.size() > 69) l1 = l1.substr(0, 69);
  if (l2.size() > 69) l2 = l2.substr(0, 69);
  long number1 = 0, number2 = 0;
  // Columns 3–7 of both lines hold the catalogue number, and the two must agree.
  if (!catalogue(l1.substr(2, 5), number1) || !catalogue(l2.substr(2, 5), number2)) return "衛星番号が読めません。";
  if (number1 != number2) return "「1 」の行と「2 」の行の衛星番号が違います。";
  m.catalogNumber = number1;
  long year = 0;
  double day = 0;
  // Columns 19–20 hold a two-digit year, and columns 21–32 the day of the year with its fraction.
  if (!integer(l1.substr(18, 2), year) || year < 0 || !number(l1.substr(20, 12), day)) return "元期が読めません。";
  // The year is widened as in tleEpochJd. Year 20 (2020, leap) accepts day 366.5, while year 21
  // rejects it.
  if (day < 1 || day >= (leapYear(year < 57 ? 2000 + year : 1900 + year) ? 367 : 366)) return "元期が読めません。";
  tleEpochJd(static_cast<int>(year), day, m.epochJd, m.epochJdFraction);
  if (!number(l1.substr(33, 10), m.meanMotionDot)) return "平均運動の変化率が読めません。";
  // The second derivative and B* use the implied-point form; the first derivative carries its own
  // point.
  if (!impliedPoint(l1.substr(44, 8), m.meanMotionDdot)) return "平均運動の2階変化率が読めません。";
  if (!impliedPoint(l1.substr(53, 8), m.bstar)) return "抗力項（B*）が読めません。";
  double ecc = 0;
  // Digits only, with an implied leading point: "0006703" reads as 0.0006703.
  const std::string_view eccText = trim(l2.substr(26, 7));
  for (char c : eccText) {
    if (c < '0' || c > '9') return "離心率が読めません。";
  }
  if (eccText.empty() || !number("." + std::string(eccText), ecc)) return "離心率が読めません。";
  m.eccentricity = ecc;
  if (!number(l2.substr(8, 8), m.inclination) || !number(l2.substr(17, 8), m.raan) ||
      !number(l2.substr(34, 8), m.argPerigee) || !number(l2.substr(43, 8), m.meanAnomaly)) {
    return "角度が読めません。";
  }
  // Mean motion must be positive.
  if (!number(l2.substr(52, 11), m.meanMotion) || m.meanMotion <= 0) return "平均運動が読めません。";
  return {};
}

/// "2020-06-24T12:00:00.000000", "2020-176T12:00:00" (day of the year) or
/// without the time.
bool ommEpoch(std::string_view s, double& jd, double& fraction) {
  s = trim(s);
  // A trailing 'Z' is accepted and ignored.
  if (!s.empty() && s.back() == 'Z') s.remove_suffix(1);
  const size_t t = s.find('T');
  const std::string_view date = s.substr(0, t);
  long y = 0, mo = 0, d = 0;
  long long days = 0;
  // The calendar form checks the day against its month, allowing 29 February only in leap years.
  if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
    if (!integer(date.substr(0, 4), y) || !integer(date.substr(5, 2), mo) || !integer(date.substr(8, 2), d)) return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12 || d < 1 || d > lengths[mo - 1] + (mo == 2 && leapYear(y) ? 1 : 0)) return false;
    days = daysFromCivil(y, static_cast<int>(mo), static_cast<int>(d));
  } else if (date.size() == 8 && date[4] == '-') {
    if (!integer(date.substr(0, 4), y) || !integer(date.substr(5, 3), d)) return false;
    if (d < 1 || d > (leapYear(y) ? 366 : 365)) return false;
    days = daysFromCivil(y, 1, 1) + d - 1;
  } else {
    return false;
  }
  if (y < 1900 || y > 2200) return false;
  double seconds = 0;
  if (t != std::string_view::npos) {
    const std::string_view time = s.substr(t + 1);
    // A time needs at least "hh:mm:ss"; seconds may carry a fraction and range up to below 61.
    if (time.size() < 8 || time[2] != ':' || time[5] != ':') return false;
    long h = 0, mi = 0;
    double sec = 0;
    if (!integer(time.substr(0, 2), h) || !integer(time.substr(3, 2), mi) || !number(time.substr(6), sec)) return false;
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec >= 61) return false;
    seconds = h * 3600.0 + mi * 60.0 + sec;
  }
  // "2020-176T12:00:00" gives daysFromCivil(2020, 1, 1) + 175 whole days and fraction 43200 /
  // 86400 = 0.5.
  jd = 2440587.5 + static_cast<double>(days);
  fraction = seconds / 86400.0;
  return true;
}

/// Fills an element set from named OMM fields; "" or the reason it cannot.
std::string fromOmm(const std::map<std::string, std::string, std::less<>>& f, MeanElements& m) {
  // Keys match exactly, so table headers are upper-cased before they reach here; XML tags are used
  // as written.
  const auto get = [&f](const char* key) -> const std::string* {
    const auto it = f.find(key);
    return it == f.end() ? nullptr : &it->second;
  };
  // OBJECT_NAME is optional, while EPOCH and the six fields below are required.
  if (const std::string* name = get("OBJECT_NAME")) m.name = std::string(trim(*name));
  const std::string* epoch = get("EPOCH");
  if (epoch == nullptr || !ommEpoch(*epoch, m.epochJd, m.epochJdFraction)) return "EPOCH が読めません。";
  const std::pair<const char*, double*> fields[] = {
      {"MEAN_MOTION", &m.meanMotion},       {"ECCENTRICITY", &m.eccentricity}, {"INCLINATION", &m.inclination},
      {"RA_OF_ASC_NODE", &m.raan},          {"ARG_OF_PERICENTER", &m.argPerigee},
      {"MEAN_ANOMALY", &m.meanAnomaly}};
  for (const auto& [key, value] : fields) {
    const std::string* text = get(key);
    if (text == nullptr || !number(*text, *value)) return std::string(key) + " が読めません。";
  }
  // The range checks come after parsing: mean motion above 0 and eccentricity in [0, 1).
  if (m.meanMotion <= 0) return "MEAN_MOTION が読めません。";
  if (m.eccentricity < 0 || m.eccentricity >= 1) return "ECCENTRICITY が読めません。";
  const std::pair<const char*, double*> optional[] = {
      {"BSTAR", &m.bstar}, {"MEAN_MOTION_DOT", &m.meanMotionDot}, {"MEAN_MOTION_DDOT", &m.meanMotionDdot}};
  // The drag terms may be absent or blank and then stay as they are in m; present text must parse.
  for (const auto& [key, value] : optional) {
    const std::string* text = get(key);
    if (text != nullptr && !trim(*text).empty() && !number(*text, *value)) return std::string(key) + " が読めません。";
  }
  const std::string* number = get("NORAD_CAT_ID");
  // Only a plain non-negative integer is accepted here, not catalogue's letter form.
  if (number == nullptr || !integer(*number, m.catalogNumber) || m.catalogNumber < 0) return "NORAD_CAT_ID が読めません。";
  return {};
}

// Only ASCII letters change; other bytes, UTF-8 included, pass through.
std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Splits on LF and drops one CR before it, and a final newline adds no empty line: "a\r\nb\n"
// gives {"a", "b"}. The views point into text.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

/// Where a read has come to in its text, for a window that follows it.
class Walk {
 public:
  // Offsets are measured from text's start, so each pointer given to at must lie within text.
  Walk(std::string_view text, ElementSetProgress* progress) : base_(text.data()), progress_(progress) {
    if (progress_ != nullptr) progress_->total = text.size();
  }
  /// Reached `where` in the text; false when the read is to stop.
  bool at(const char* where) const {
    if (progress_ == nullptr) return true;
    // Relaxed ordering is enough because done is only a figure and stop only a request, polled
    // once per line, row or block.
    progress_->done.store(static_cast<size_t>(where - base_), std::memory_order_relaxed);
    if (!progress_->stop.load(std::memory_order_relaxed)) return true;
    // stopped keeps end from reporting a stopped read as complete.
    progress_->stopped = true;
    return false;
  }
  /// The read went through the whole text.
  void end() const {
    if (progress_ != nullptr && !progress_->stopped) progress_->done = progress_->total.load();
  }

 private:
  const char* base_;
  ElementSetProgress* progress_;
};

// Gives the 1-based line of a byte offset as one plus the newlines before it; an offset past the
// end counts the whole text.
int lineOf(std::string_view text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

void add(ElementSetFile& out, const MeanElements& m, int line) {
  // Past kMaxElementSets, sets are dropped. The limit note is added only when the last fault is
  // not already that note, so a run of dropped sets gives one note.
  if (out.sets.size() >= kMaxElementSets) {
    if (out.faults.empty() || out.faults.back().reason.find("件まで") == std::string::npos) {
      out.faults.push_back({line, "読み込めるのは " + std::to_string(kMaxElementSets) + " 件までです。"});
    }
    return;
  }
  // sets and lines grow together, so lines[i] is the source line of sets[i].
  out.sets.push_back(m);
  out.lines.push_back(line);
}

/// One satellite from its OMM fields, or the fault of its entry.
void addOmm(ElementSetFile& out, const std::map<std::string, std::string, std::less<>>& fields, int line) {
  MeanElements m;
  const std::string reason = fromOmm(fields, m);
  if (reason.empty()) {
    add(out, m, line);
  } else {
    out.faults.push_back({line, reason});
  }
}

void readXml(std::string_view text, ElementSetFile& out, const Walk& walk) {
  size_t at = 0;
  // Lines are counted on from the last block, not from the top each time.
  size_t counted = 0;
  int line = 1;
  for (;;) {
    // A stop ends the read here, keeping whatever sets and faults were found so far.
    if (!walk.at(text.data() + at)) return;
    size_t start = text.find("<omm", at);
    // "<omm" also begins "<ommx…"; a block starts with "<omm>" or "<omm ".
    while (start != std::string_view::npos && start + 4 < text.size() && text[start + 4] != '>' &&
           text[start + 4] != ' ' && text[start + 4] != '\n' && text[start + 4] != '\r' && text[start + 4] != '\t') {
      start = text.find("<omm", start + 4);
    }
    if (start == std::string_view::npos) break;
    const size_t end = text.find("</omm>", start);
    // An unclosed block runs to the end of the text and is still read.
    const std::string_view block = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    // With counted at 0, line at 1 and two newlines before the block, line becomes 3. The next
    // block then only counts from this start.
    line += lineOf(text.substr(counted), start - counted) - 1;
    counted = start;
    std::map<std::string, std::string, std::less<>> fields;
    size_t p = 0;
    while ((p = block.find('<', p)) != std::string_view::npos) {
      const size_t close = block.find('>', p);
      if (close == std::string_view::npos) break;
      const std::string_view whole = block.substr(p + 1, close - p - 1);
      p = close + 1;
      // Closing tags, declarations, comments and self-closing elements carry no value.
      if (whole.empty() || whole.front() == '/' || whole.front() == '?' || whole.front() == '!' ||
          whole.back() == '/') {
        continue;
      }
      // The element's name; attributes after it (units="deg") change nothing.
      const std::string_view tag = whole.substr(0, whole.find_first_of(" \t\r\n"));
      if (tag.empty()) continue;
      const std::string closing = "</" + std::string(tag) + ">";
      const size_t valueEnd = block.find(closing, p);
      if (valueEnd == std::string_view::npos) continue;
      const std::string_view value = block.substr(p, valueEnd - p);
      // p stays just after the container's opening tag, so its children are visited next.
      if (value.find('<') != std::string_view::npos) continue;  // a container
      std::string text(trim(value));
      // The few entities a name may hold.
      for (const auto& [entity, c] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                      {"&apos;", "'"}}) {
        // The search resumes one past the replacement, so the inserted character is not matched
        // again.
        for (size_t k = text.find(entity); k != std::string::npos; k = text.find(entity, k + 1)) {
          text.replace(k, std::string_view(entity).size(), c);
        }
      }
      // emplace keeps the first value when a tag repeats within a block.
      fields.emplace(std::string(tag), text);
      p = valueEnd + closing.size();
    }
    // Each block yields either one set or one fault at its opening line.
    addOmm(out, fields, line);
    if (end == std::string_view::npos) break;
    // Resumes past "</omm>", which is six characters.
    at = end + 6;
  }
  if (out.sets.empty() && out.faults.empty()) out.faults.push_back({1, "OMM（<omm>）がありません。"});
}

std::vector<std::string> csvFields(std::string_view line, char separator) {
  // There is always at least one field, so an empty line gives one empty field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes, a doubled quote is a literal quote and separators are kept: a,"b,""c"""
      // splits into a and b,"c".
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

void readCsv(const std::vector<std::string_view>& lines, char separator, ElementSetFile& out, const Walk& walk) {
  // The first line is the header. Its names are trimmed and upper-cased so they match fromOmm's
  // keys in any case.
  std::vector<std::string> header = csvFields(lines.front(), separator);
  for (std::string& h : header) h = upper(std::string(trim(h)));
  for (size_t i = 1; i < lines.size(); ++i) {
    if (!walk.at(lines[i].data())) return;
    if (trim(lines[i]).empty()) continue;
    const std::vector<std::string> row = csvFields(lines[i], separator);
    const int line = static_cast<int>(i) + 1;
    // A row whose field count differs from the header's is a fault and is not read.
    if (row.size() != header.size()) {
      out.faults.push_back({line, "項目の数が見出しと違います。"});
      continue;
    }
    std::map<std::string, std::string, std::less<>> fields;
    for (size_t k = 0; k < header.size(); ++k) fields.emplace(header[k], row[k]);
    addOmm(out, fields, line);
  }
}

// Walks the lines in order; name holds a pending name line and nameLine its number until a "1 "
// line uses it.
void readTle(const std::vector<std::string_view>& lines, ElementSetFile& out, const Walk& walk) {
  std::string_view name;
  int nameLine = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!walk.at(lines[i].data())) return;
    const std::string_view line = lines[i];
    const int number = static_cast<int>(i) + 1;
    // A blank or '#' line drops any pending name without a fault.
    if (trim(line).empty() || line.front() == '#') {
      name = {};
      continue;
    }
    // A "1 " line must be directly followed by a "2 " line, and the two are consumed together.
    if (line.size() >= 2 && line[0] == '1' && line[1] == ' ') {
      if (i + 1 >= lines.size() || lines[i + 1].size() < 2 || lines[i + 1][0] != '2' || lines[i + 1][1] != ' ') {
        out.faults.push_back({number, "続く「2 」の行がありません。"});
        name = {};
        continue;
      }
      MeanElements m;
      if (!name.empty()) m.name = std::string(trim(name));
      // The teaching layout is refused with its own explanation before any column is read.
      const std::string reason = learningFormat(line, lines[i + 1]) ? kLearningFormat : twoLines(line, lines[i + 1], m);
      if (reason.empty()) {
        // A set's line is its name line when a name came before it; otherwise it is its "1 " line.
        add(out, m, name.empty() ? number : nameLine);
        // Check-digit notes are recorded after the set is added, so a mismatch never drops it.
        for (const auto& [l, which, at] : {std::tuple{line, '1', number}, {lines[i + 1], '2', number + 1}}) {
          std::string note = checkDigitNote(l, which);
          if (!note.empty()) out.faults.push_back({at, std::move(note), true});
        }
      } else {
        out.faults.push_back({number, reason});
      }
      name = {};
      ++i;
      continue;
    }
    // Only a "2 " line of 60 or more columns counts as an orphan; a shorter one is taken as a
    // name.
    if (line.size() >= 2 && line[0] == '2' && line[1] == ' ' && line.size() >= 60) {
      out.faults.push_back({number, "前に「1 」の行がありません。"});
      name = {};
      continue;
    }
    // Any other line is a name, and a name still pending without elements is reported first.
    if (!name.empty()) out.faults.push_back({nameLine, "軌道要素のない名前です。"});
    name = line.size() >= 2 && line[0] == '0' && line[1] == ' ' ? line.substr(2) : line;
    nameLine = number;
  }
  // A trailing name with no elements after it is reported as well.
  if (!name.empty()) out.faults.push_back({nameLine, "軌道要素のない名前です。"});
}

}  // namespace

void tleEpochJd(int twoDigitYear, double dayOfYear, double& jd, double& fraction) {
  // Two-digit years below 57 are 20xx and others 19xx: 56 gives 2056, and 57 gives 1957.
  const int year = twoDigitYear < 57 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
  const double whole = std::floor(dayOfYear);
  // Day 1.0 is 1 January at 0h, hence the −1. Day 176.5 gives daysFromCivil(year, 1, 1) + 175
  // whole days and fraction 0.5.
  jd = 2440587.5 + static_cast<double>(daysFromCivil(year, 1, 1)) + whole - 1;
  fraction = dayOfYear - whole;
}

namespace {

ElementSetFile readAll(std::string_view text, ElementSetProgress* progress) {
  ElementSetFile out;
  // A UTF-8 byte-order mark is dropped before the layout is chosen.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF) {
    text.remove_prefix(3);
  }
  const Walk walk(text, progress);
  const std::string_view start = trim(text);
  if (start.empty()) {
    out.faults.push_back({1, "軌道要素がありません。"});
    return out;
  }
  // JSON is recognised by its first character and refused with one fault at that line.
  if (start.front() == '[' || start.front() == '{') {
    out.faults.push_back({lineOf(text, static_cast<size_t>(start.data() - text.data())),
                          "JSON の軌道要素は読めません。TLE か OMM（XML、CSV）の形式で保存してください。"});
    return out;
  }
  if (start.front() == '<') {
    readXml(text, out, walk);
    if (out.sets.empty() && out.faults.empty()) out.faults.push_back({1, "軌道要素がありません。"});
    return out;
  }
  const std::vector<std::string_view> lines = splitLines(text);
  size_t first = 0;
  while (first < lines.size() && trim(lines[first]).empty()) ++first;
  const std::string head = upper(std::string(lines[first]));
  // A table's header names OMM fields, in whatever case, parted by commas or
  // (as spreadsheets in many languages save it) by semicolons.
  const char separator = head.find(';') != std::string::npos && head.find(',') == std::string::npos ? ';' : ',';
  // A table needs the separator and one of three OMM names in its first non-blank line; any other
  // text is read as TLE.
  if (head.find(separator) != std::string::npos &&
      (head.find("EPOCH") != std::string::npos || head.find("MEAN_MOTION") != std::string::npos ||
       head.find("NORAD_CAT_ID") != std::string::npos)) {
    readCsv(std::vector<std::string_view>(lines.begin() + static_cast<long>(first), lines.end()), separator, out, walk);
    // readCsv counts from its header, so faults and set lines are shifted by the blank lines
    // skipped before it.
    for (ElementSetFault& f : out.faults) f.line += static_cast<int>(first);
    for (int& l : out.lines) l += static_cast<int>(first);
    // A header alone: said, as an empty TLE file is.
    if (out.sets.empty() && out.faults.empty()) out.faults.push_back({static_cast<int>(first) + 1, "軌道要素がありません。"});
    return out;
  }
  readTle(lines, out, walk);
  if (out.sets.empty() && out.faults.empty()) out.faults.push_back({1, "軌道要素がありません。"});
  return out;
}

}  // namespace

ElementSetFile readElementSets(std::string_view text, ElementSetProgress* progress) {
  ElementSetFile out = readAll(text, progress);
  // A fresh Walk resets total to the full text, byte-order mark included, and end then sets done
  // to it unless the read was stopped.
  Walk(text, progress).end();
  return out;
}

FileError readElementSetFile(const std::string& path, ElementSetFile& out, ElementSetProgress* progress) {
  std::string bytes;
  // The whole file is read, up to kMaxElementSetBytes. On any error, out is left untouched and the
  // error is returned.
  const FileError e = readBytes(path, bytes, kMaxElementSetBytes);
  if (e != FileError::None) return e;
  out = readElementSets(bytes, progress);
  return FileError::None;
}

}  // namespace q7
