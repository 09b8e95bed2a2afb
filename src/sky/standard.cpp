/*
 * Turns a stage's simulated start into standard element sets and writes them as a two-line set and
 * a CCSDS OMM XML file. startVector places the start point and velocity in the TEME frame through
 * the sidereal angle, keplerElements turns that state into two-body elements, and standardElements
 * joins them with the epoch's day of year and a mean motion taken from the period.
 * standardTleLines and ommXml format those elements under a SatelliteId, taken from
 * defaultSatelliteId or from satelliteIdFromSettings after the name and number checks.
 * writeStandardSets writes the TLE first, only when its two-digit year can carry the epoch, then
 * the OMM, and stops at the first failure.
 */
#include "sky/standard.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "state/helpers.h"

namespace q7 {

namespace {

// fmod keeps the sign of its argument, so -30 gives -30, which is lifted to 330; 720 gives 0.
double wrap360(double deg) {
  double a = std::fmod(deg, 360.0);
  if (a < 0) a += 360;
  return a;
}

// snprintf truncates text longer than the 64-byte buffer instead of writing past it.
std::string printf8(const char* format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

/// An angle in "%8.4f" that never reads 360.0000.
std::string angle8(double deg) {
  // An angle such as 359.99996 is below 360 after wrapping but rounds to "360.0000" at four
  // places; it becomes 0 at the same width, so the columns do not move.
  std::string text = printf8("%8.4f", wrap360(deg));
  if (text == "360.0000") text = "  0.0000";
  return text;
}

// Blanks go after the text when `left` is true (left-justified), else before; text already as wide
// as `width` or wider comes back unchanged.
std::string pad(std::string text, size_t width, bool left) {
  if (text.size() < width) text.insert(left ? text.end() : text.begin(), width - text.size(), ' ');
  return text;
}

}  // namespace

// The range follows the two-digit reading: 2056 is written "56" and read back as 2056, while 2057
// would be written "57" and read as 1957.
std::string tleEpochRefusal(const UtcMoment& epoch, const std::string& file) {
  if (epoch.year >= 1957 && epoch.year <= 2056) return {};
  return "元期の年 " + std::to_string(epoch.year) +
         " は2行軌道要素（TLE）では書けません。TLE の年は下2桁で、1957～2056年として読まれます。" + file +
         " は保存しません（OMM には書けます）。";
}

// The longitude is the site's, less the Earth's turn up to the stage, plus GMST, which puts the
// point in TEME at the epoch. Azimuth counts from east towards north here (east takes cos, north
// takes sin), so azimuth 90 at elevation 0 flies due north.
StateVector startVector(const SimState& s, double gmstDeg) {
  const double rad = ERFA_DPI / 180;
  const double lat = s.site_lat * rad;
  const double lon = (s.site_lon - s.stage_earth_angle + gmstDeg) * rad;
  const std::array<double, 3> up = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
  const std::array<double, 3> east = {-std::sin(lon), std::cos(lon), 0};
  const std::array<double, 3> north = {-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat)};
  const double az = s.launch_azimuth * rad;
  const double el = s.launch_elevation * rad;
  const double ve = s.launch_speed * std::cos(el) * std::cos(az);
  const double vn = s.launch_speed * std::cos(el) * std::sin(az);
  const double vu = s.launch_speed * std::sin(el);
  StateVector x;
  // The position lies along the local up direction at the start radius; the velocity combines the
  // east, north and up components.
  for (size_t k = 0; k < 3; ++k) {
    x.r[k] = s.start_radius * up[k];
    x.v[k] = ve * east[k] + vn * north[k] + vu * up[k];
  }
  return x;
}

namespace {

using Vec = std::array<double, 3>;
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const Vec& a) { return std::sqrt(dot(a, a)); }

/// Angle (rad) from unit vector `from` to `to`, counted about the unit normal `n`.
double angleAbout(const Vec& from, const Vec& to, const Vec& n) {
  return std::atan2(dot(cross(from, to), n), dot(from, to));
}

}  // namespace

KeplerElements keplerElements(const StateVector& x, double gm) {
  const double deg = 180 / ERFA_DPI;
  const double r = norm(x.r);
  const double v2 = dot(x.v, x.v);
  const Vec h = cross(x.r, x.v);
  const double hn = norm(h);
  const Vec w = {h[0] / hn, h[1] / hn, h[2] / hn};
  KeplerElements k;
  // Vis-viva, 1/a = 2/r − v²/gm: a circular state with v² = gm/r at r = 7000 km gives a = 7000 km.
  k.semiMajor = 1 / (2 / r - v2 / gm);
  const double rv = dot(x.r, x.v);
  Vec ev{};
  for (size_t i = 0; i < 3; ++i) ev[i] = ((v2 - gm / r) * x.r[i] - rv * x.v[i]) / gm;
  k.eccentricity = norm(ev);
  // The inclination comes from the z part of the unit angular momentum; the clamp keeps acos
  // defined when rounding pushes that part just past ±1.
  k.inclination = std::acos(std::clamp(w[2], -1.0, 1.0)) * deg;
  // The node: where the plane crosses the equator going north. In the
  // equator itself there is none; +x stands in for it.
  const Vec n = {-h[1], h[0], 0};
  const double nn = norm(n);
  Vec node = {1, 0, 0};
  // The threshold scales with |h|, so the test does not depend on the orbit's size; an equatorial
  // orbit keeps raan 0 and +x as its node.
  if (nn > 1e-12 * hn) {
    node = {n[0] / nn, n[1] / nn, 0};
    k.raan = wrap360(std::atan2(node[1], node[0]) * deg);
  }
  const Vec rhat = {x.r[0] / r, x.r[1] / r, x.r[2] / r};
  const double u = angleAbout(node, rhat, w);  // argument of latitude
  // A near-circular orbit has no perigee direction: argPerigee stays 0 and the true anomaly is the
  // argument of latitude, counted from the node.
  if (k.eccentricity > 1e-12) {
    const Vec ehat = {ev[0] / k.eccentricity, ev[1] / k.eccentricity, ev[2] / k.eccentricity};
    k.argPerigee = wrap360(angleAbout(node, ehat, w) * deg);
    k.trueAnomaly = wrap360(angleAbout(ehat, rhat, w) * deg);
  } else {
    k.trueAnomaly = wrap360(u * deg);
  }
  return k;
}

// E comes from the half-angle form through atan2, which keeps the quadrant, then M = E − e sin E.
// With e = 0, M equals ν; with ν = 180°, E and M are both 180°.
double meanAnomalyOf(double eccentricity, double trueAnomalyDeg) {
  const double nu = trueAnomalyDeg * ERFA_DPI / 180;
  const double E = 2 * std::atan2(std::sqrt(1 - eccentricity) * std::sin(nu / 2),
                                  std::sqrt(1 + eccentricity) * std::cos(nu / 2));
  return wrap360((E - eccentricity * std::sin(E)) * 180 / ERFA_DPI);
}

// GMST has to be computed before startVector, which needs it to turn the site into TEME. missKm
// keeps its -1 (not fitted). A period of 5400 s gives a mean motion of 86400 / 5400 = 16
// revolutions per day.
StandardElements standardElements(const SimState& s, const UtcMoment& epoch) {
  StandardElements e;
  e.epoch = epoch;
  double d1 = 0;
  double d2 = 0;
  julianDateOf(epoch, d1, d2);
  e.epochYearDay = dayOfYear(epoch);
  e.gmst = eraGmst82(d1, d2) * 180 / ERFA_DPI;
  const KeplerElements k = keplerElements(startVector(s, e.gmst), s.gm);
  e.inclination = k.inclination;
  e.raan = k.raan;
  e.eccentricity = k.eccentricity;
  e.argPerigee = k.argPerigee;
  e.meanAnomaly = meanAnomalyOf(k.eccentricity, k.trueAnomaly);
  e.meanMotion = 86400 / s.period;
  return e;
}

// Only the first 68 columns count, so a line that already carries its check digit gives the same
// sum. For example "1 2-" sums 1 + 2 + 1 = 4.
int tleCheckDigit(const std::string& line) {
  int sum = 0;
  for (size_t i = 0; i < line.size() && i < 68; ++i) {
    const char c = line[i];
    if (c >= '0' && c <= '9') sum += c - '0';
    if (c == '-') sum += 1;
  }
  return sum % 10;
}

namespace {

/// The characters of UTF-8 text, each as its bytes; false when the text is
/// not well-formed UTF-8 (overlong forms, surrogates and values past
/// U+10FFFF included).
bool utf8Characters(const std::string& text, std::vector<std::string>& chars, std::vector<char32_t>& codes) {
  chars.clear();
  codes.clear();
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t len = 0;
    char32_t c = 0;
    // The lead byte fixes the length. C0 and C1 are left out because they only begin overlong
    // two-byte forms, and F5 and above would lie past U+10FFFF.
    if (b < 0x80) {
      len = 1;
      c = b;
    } else if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      c = b & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text fails, so nothing is read past the end.
    if (i + len > text.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    // least[len] is the smallest value each length may carry: E0 80 80 decodes to 0, below 0x800,
    // so that overlong form is refused.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    chars.push_back(text.substr(i, len));
    codes.push_back(c);
    i += len;
  }
  return true;
}

// The C0 controls, DEL and the C1 range.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Works byte by byte. Multibyte UTF-8 sequences never hold these ASCII bytes, so they pass through
// unchanged.
std::string xmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Zero-pads to five digits, so 42 gives "00042".
std::string fiveDigits(long number) {
  char text[16];
  std::snprintf(text, sizeof text, "%05ld", number);
  return text;
}

}  // namespace

SatelliteId defaultSatelliteId(int stage) {
  // A further stage is the same satellite after a burn: the same number,
  // so a tracker takes its set for the newer one.
  return stage == 1 ? SatelliteId{"Q7 SAT #1", 99991} : SatelliteId{"Q7 SAT #2", 99991};
}

// The checks run in order and the first reason found is returned. Length counts characters, so 24
// kana pass although they take 72 bytes.
std::string satelliteNameProblem(const std::string& name) {
  std::vector<std::string> chars;
  std::vector<char32_t> codes;
  if (name.empty()) return "衛星の名前が空です。";
  if (!utf8Characters(name, chars, codes)) return "衛星の名前が UTF-8 の文字ではありません。";
  if (chars.size() > kSatelliteNameChars) {
    return "衛星の名前が長すぎます（" + std::to_string(kSatelliteNameChars) + " 文字まで）。";
  }
  for (char32_t c : codes) {
    if (isControl(c)) return "衛星の名前に制御文字（改行やタブなど）は使えません。";
  }
  // The ASCII blank and the ideographic blank U+3000 both count. codes cannot be empty here,
  // because an empty name has already returned.
  if (codes.front() == U' ' || codes.back() == U' ' || codes.front() == U'\u3000' || codes.back() == U'\u3000') {
    return "衛星の名前の前後に空白は置けません。";
  }
  if (name.size() >= 2 && (name[0] == '1' || name[0] == '2') && name[1] == ' ') {
    return "衛星の名前を「1 」や「2 」で始めると軌道要素の行と区別できません。";
  }
  return "";
}

// At most five ASCII digits, so 99999 is the largest. A sign, a blank or "0" fail, and "00042"
// reads as 42.
bool parseSatelliteNumber(const std::string& text, long& out) {
  if (text.empty() || text.size() > 5) return false;
  long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1) return false;
  out = n;
  return true;
}

// The room test needs space for the name, a blank and at least one preset character, so a name of
// 23 characters comes back alone. A name of 10 characters leaves 24 − 10 − 1 = 13 for the preset.
std::string nameWithPreset(const std::string& name, const std::string& preset) {
  std::vector<std::string> nameChars;
  std::vector<char32_t> nameCodes;
  std::vector<std::string> chars;
  std::vector<char32_t> codes;
  if (!utf8Characters(name, nameChars, nameCodes) || !utf8Characters(preset, chars, codes)) return name;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (isControl(codes[i])) {
      chars[i] = " ";
      codes[i] = U' ';
    }
  }
  const auto blank = [](char32_t c) { return c == U' ' || c == U'\u3000'; };
  size_t from = 0;
  size_t to = codes.size();
  while (from < to && blank(codes[from])) ++from;
  while (to > from && blank(codes[to - 1])) --to;
  // from == to when the preset is empty or holds only blanks.
  if (from == to || nameChars.size() + 2 > kSatelliteNameChars) return name;
  const size_t whole = to;
  to = std::min(to, from + (kSatelliteNameChars - nameChars.size() - 1));
  // Applies only when the preset was actually shortened.
  if (to < whole) {
    // A cut never leaves half a bracket or half a number, which would read
    // as another value ("(傾斜角5" of 51.6°): the bracket goes whole, a
    // number with its digits.
    const auto digit = [](char32_t c) { return (c >= U'0' && c <= U'9') || c == U'.' || c == U'．'; };
    size_t open = to;
    // Walks back from the cut looking for a bracket that is still open. A closing bracket met
    // first means every bracket before it is complete. With "LEO (51.6)" cut after "(5", the cut
    // moves to before "(".
    for (size_t k = to; k-- > from;) {
      if (codes[k] == U')' || codes[k] == U'）') break;
      if (codes[k] == U'(' || codes[k] == U'（') {
        open = k;
        break;
      }
    }
    // Otherwise, a cut that falls inside a number drops the whole number: "ISS 51.6" cut between
    // its 5 and 1 loses the "5" as well.
    if (open < to) {
      to = open;
    } else if (digit(codes[to]) && digit(codes[to - 1])) {
      while (to > from && digit(codes[to - 1])) --to;
    }
  }
  // A cut may leave a blank at the end, which readers would trim.
  while (to > from && blank(codes[to - 1])) --to;
  // The chosen name is kept whole, then a blank, then the kept slice of the preset.
  std::string out = name + " ";
  for (size_t i = from; i < to; ++i) out += chars[i];
  return out;
}

// Each setting is judged on its own, so a bad name with a good number still takes the number; each
// problem is appended to `problem`.
SatelliteId satelliteIdFromSettings(int stage, std::string& problem) {
  SatelliteId id = defaultSatelliteId(stage);
  const std::string name = setting("satellite_name");
  if (!name.empty()) {
    const std::string why = satelliteNameProblem(name);
    if (why.empty()) {
      id.name = name;
    } else {
      problem += "設定 satellite_name: " + why;
    }
  }
  const std::string number = setting("satellite_number");
  if (!number.empty()) {
    long n = 0;
    if (parseSatelliteNumber(number, n)) {
      id.number = n;
    } else {
      problem += "設定 satellite_number: 衛星番号は 1～99999 の整数です。";
    }
  }
  return id;
}

// Copies bytes up to the first byte that is not printable ASCII, or 24 bytes. "ABC 衛星" becomes
// "ABC" once the trailing blank goes; "衛星" leaves nothing and falls back to "Q7 SAT 99991".
std::string tleNameLine(const SatelliteId& id) {
  std::string line;
  for (const char c : id.name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E || line.size() == kSatelliteNameChars) break;
    line.push_back(c);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line.empty() ? "Q7 SAT " + std::to_string(id.number) : line;
}

std::vector<std::string> standardTleLines(const StandardElements& e, int stage) {
  return standardTleLines(e, defaultSatelliteId(stage));
}

// Every field has a fixed width, so the columns land in place. The designator is the two-digit
// year plus "999A", left-justified to 8; "%012.8f" writes the day as 12 characters, such as
// "045.50000000". The drag terms are zero and the element set number is 999.
std::vector<std::string> standardTleLines(const StandardElements& e, const SatelliteId& id) {
  const std::string number = fiveDigits(id.number);
  char year[8];
  std::snprintf(year, sizeof year, "%02d", e.epoch.year % 100);
  const std::string designator = pad(std::string(year) + "999A", 8, true);
  std::string day = printf8("%012.8f", e.epochYearDay);
  std::string line1 = "1 " + number + "U " + designator + " " + year + day + "  .00000000  00000-0  00000-0 0  999";
  line1 += static_cast<char>('0' + tleCheckDigit(line1));
  // Written as seven digits with an implied leading point: 0.0012345 gives "0012345". The clamp
  // keeps rounding from giving a negative value or an eighth digit.
  long ecc = std::lround(e.eccentricity * 1e7);
  ecc = std::clamp(ecc, 0L, 9999999L);
  char eccText[24];
  std::snprintf(eccText, sizeof eccText, "%07ld", ecc);
  std::string motion = printf8("%11.8f", e.meanMotion);
  // A mean motion of 100 or more would take 12 characters and shift every later column, so it is
  // written as the largest value the field holds.
  if (motion.size() > 11) motion = "99.99999999";
  std::string line2 = "2 " + number + " " + angle8(e.inclination) + " " + angle8(e.raan) + " " + eccText + " " +
                      angle8(e.argPerigee) + " " + angle8(e.meanAnomaly) + " " + motion + "    0";
  line2 += static_cast<char>('0' + tleCheckDigit(line2));
  return {tleNameLine(id), line1, line2};
}

std::string ommXml(const StandardElements& e, int stage) { return ommXml(e, defaultSatelliteId(stage)); }

// Milliseconds are padded with "000" to six fractional digits. The creation date is the epoch
// itself, and the miss comment appears only for a fitted set (missKm ≥ 0).
std::string ommXml(const StandardElements& e, const SatelliteId& id) {
  char epoch[40];
  std::snprintf(epoch, sizeof epoch, "%04d-%02d-%02dT%02d:%02d:%02d.%03d000", e.epoch.year, e.epoch.month,
                e.epoch.day, e.epoch.hour, e.epoch.minute, e.epoch.second, e.epoch.millisecond);
  char objectId[16];
  std::snprintf(objectId, sizeof objectId, "%04d-999A", e.epoch.year);
  std::string x;
  x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  x += "<ndm xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
       "xsi:noNamespaceSchemaLocation=\"https://sanaregistry.org/r/ndmxml_unqualified/ndmxml-2.0.0-master-2.0.xsd\">\n";
  x += "<omm id=\"CCSDS_OMM_VERS\" version=\"2.0\">\n";
  x += "<header><CREATION_DATE>" + std::string(epoch) + "</CREATION_DATE><ORIGINATOR>Q7 SAT</ORIGINATOR></header>\n";
  x += "<body><segment>\n";
  x += "<metadata><OBJECT_NAME>" + xmlEscaped(id.name) + "</OBJECT_NAME><OBJECT_ID>" +
       objectId +
       "</OBJECT_ID><CENTER_NAME>EARTH</CENTER_NAME><REF_FRAME>TEME</REF_FRAME><TIME_SYSTEM>UTC</TIME_SYSTEM>"
       "<MEAN_ELEMENT_THEORY>SGP4</MEAN_ELEMENT_THEORY></metadata>\n";
  x += "<data>";
  if (e.missKm >= 0) {
    x += "<COMMENT>SGP4 で計算した位置と Q7 SAT の飛行とのずれ: 最初の1周で最大 " + printf8("%.1f", e.missKm) +
         " km</COMMENT>";
  }
  x += "<meanElements><EPOCH>" + std::string(epoch) + "</EPOCH>";
  x += "<MEAN_MOTION>" + printf8("%.8f", e.meanMotion) + "</MEAN_MOTION>";
  x += "<ECCENTRICITY>" + printf8("%.7f", e.eccentricity) + "</ECCENTRICITY>";
  x += "<INCLINATION>" + printf8("%.4f", e.inclination) + "</INCLINATION>";
  x += "<RA_OF_ASC_NODE>" + printf8("%.4f", e.raan) + "</RA_OF_ASC_NODE>";
  x += "<ARG_OF_PERICENTER>" + printf8("%.4f", e.argPerigee) + "</ARG_OF_PERICENTER>";
  x += "<MEAN_ANOMALY>" + printf8("%.4f", e.meanAnomaly) + "</MEAN_ANOMALY></meanElements>\n";
  x += "<tleParameters><EPHEMERIS_TYPE>0</EPHEMERIS_TYPE><CLASSIFICATION_TYPE>U</CLASSIFICATION_TYPE>";
  x += std::string("<NORAD_CAT_ID>") + std::to_string(id.number) + "</NORAD_CAT_ID>";
  x += "<ELEMENT_SET_NO>999</ELEMENT_SET_NO><REV_AT_EPOCH>0</REV_AT_EPOCH><BSTAR>0</BSTAR>";
  x += "<MEAN_MOTION_DOT>0</MEAN_MOTION_DOT><MEAN_MOTION_DDOT>0</MEAN_MOTION_DDOT></tleParameters></data>\n";
  x += "</segment></body>\n</omm>\n</ndm>";
  return x;
}

// Stage 1 gets the _1 names; every other value, 0 and negatives included, gets _2.
std::string standardTleFileName(int stage) { return stage == 1 ? "Q7SAT_1.tle" : "Q7SAT_2.tle"; }
std::string ommFileName(int stage) { return stage == 1 ? "Q7SAT_1.omm.xml" : "Q7SAT_2.omm.xml"; }

FileError writeStandardSets(const StandardElements& e, int stage, const std::string& tlePath,
                            const std::string& ommPath, std::string& failedPath) {
  return writeStandardSets(e, defaultSatelliteId(stage), tlePath, ommPath, failedPath);
}

// When the year is refused, err stays None and only the OMM is written; callers learn of the
// refusal from tleEpochRefusal itself. A TLE that fails to write returns before the OMM is
// touched.
FileError writeStandardSets(const StandardElements& e, const SatelliteId& id, const std::string& tlePath,
                            const std::string& ommPath, std::string& failedPath) {
  FileError err = FileError::None;
  if (tleEpochRefusal(e.epoch, tlePath).empty()) err = writeLines(tlePath, standardTleLines(e, id));
  if (err != FileError::None) {
    failedPath = tlePath;
    return err;
  }
  // One XML text; writeLines ends it with CR LF, as every file the program writes.
  err = writeLines(ommPath, {ommXml(e, id)});
  if (err != FileError::None) failedPath = ommPath;
  return err;
}

}  // namespace q7
