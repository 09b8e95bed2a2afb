// q7orbit: the orbits of Q7 SAT without windows, for worksheets, answer keys
// and scripts. It runs the program's own computation: the same checks and
// messages, the same elements and texts, the same integrator.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "elements/elements.h"
#include "elements/flattening.h"
#include "sky/elementsets.h"
#include "elements/launch.h"
#include "sky/sky.h"
#include "sky/standard.h"
#include "sky/stagesets.h"
#include "input/para_chk.h"
#include "input/presets.h"
#include "lesson/check.h"
#include "lesson/results.h"
#include "platform/CsvText.h"
#include "platform/NumberText.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "state/helpers.h"
#include "state/init.h"
#include "state/start.h"
#include "trace/flight_run.h"
#include "trace/orbit.h"
#include "trace/tick.h"
#include "q7orbit.h"

namespace q7 {

int fail(const std::string& message) {
  std::cerr << message << "\n";
  return 2;
}

std::string jsonString(const std::string& text) {
  std::string s = text;
  size_t badLine = 0;
  if (!validUtf8(s)) {
    if (auto converted = toUtf8(s, badLine)) {
      s = std::move(*converted);
    } else {
      std::string fixed;
      size_t at = 0;
      // Each round keeps the valid prefix up to the first bad byte, adds U+FFFD (EF BF BD in
      // UTF-8), and drops only that one byte. For "ab\xFFc", `at` is 2, so fixed becomes "ab" plus
      // U+FFFD and s becomes "c". The next check passes, and the rest is appended below.
      while (!validUtf8(s, &at)) {
        fixed.append(s, 0, at);
        fixed += "\xEF\xBF\xBD";
        s.erase(0, at + 1);
      }
      s = fixed + s;
    }
  }
  std::string out = "\"";
  for (char c : s) {
    // The backslash is added before the character itself is appended, so `"` comes out as `\"`.
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace q7

namespace {

using namespace q7;

// Printed by --help, followed by the English text. It is also printed alone after an unknown
// option.
const char* const kHelpJa =
    "使い方: q7orbit [オプション]\n"
    "第一段の打上げから軌道要素を計算し、軌道画面と同じ表示で出力します。\n"
    "\n"
    "  --lat 度          打上げ地点の緯度（35 または 35:30:00、-90～90）\n"
    "  --lon 度          打上げ地点の経度（137 または 137:30:00、-180～180）\n"
    "  --alt km          高度（0～50000、0 は地上から）\n"
    "  --speed km/s      第一段の速度（0 を除く正値）\n"
    "  --azimuth 度      方位角（東が 0、北が 90、0～360）\n"
    "  --elevation 度    仰角（0～90）\n"
    "  --json            JSON で出力（全桁の数値と表示テキスト）\n"
    "  --csv             CSV で出力（見出し行と1行）\n"
    "  --batch ファイル  プリセットファイル（orbit_pa.csv の形式）の全プリセットを計算\n"
    "  --tle ファイル    標準の2行軌道要素（TLE）を書き出す\n"
    "  --omm ファイル    CCSDS OMM（XML）を書き出す\n"
    "  --epoch 日時      元期を指定（例 2021-09-14T04:05:00Z、2021-09-14T04:05:00.250Z、\n"
    "                    省略時は現在の UTC）\n"
    "  --name 名前       --tle、--omm の衛星の名前（24 文字まで、既定 Q7 SAT #1）\n"
    "  --number 番号     --tle、--omm の衛星番号（1～99999、既定 99991）\n"
    "  --propagate ファイル  TLE（名前行あり・なし）または OMM（XML、CSV）の各衛星を\n"
    "                    SGP4 で計算し、衛星番号、元期からの分、TEME の位置（km）と\n"
    "                    速度（km/s）、エラーコードを CSV で出力（SGP4 が止まった時刻は\n"
    "                    位置なしでエラーコードの行）\n"
    "  --minutes 開始:終了:間隔  --propagate の時刻（分、既定 0:1440:120）\n"
    "  --track 秒        プログラムと同じ数値積分で飛行し、1更新（7.18 秒）ごとに\n"
    "                    時間、緯度、経度、高度、速度を CSV で出力（7180000 秒まで）\n"
    "  --j2              地球の扁平（J2）を入れる：軌道面と近地点が回る。表示に回転の\n"
    "                    速さ（°/日）を加え（CSV では node_deg_day、perigee_deg_day の列）、\n"
    "                    --track と標準の軌道要素もそれに従う\n"
    "  --help            この説明\n"
    "\n"
    "先生向け（最初のオプションとして）:\n"
    "  --check-lessons フォルダ [--presets ファイル]\n"
    "                    レッスンファイルをすべて読み、打上げを飛ばして答えと比べる\n"
    "                    （プリセットは既定で orbit_pa.csv）。問題があれば終了状態 1\n"
    "  --summarize 結果ファイル…\n"
    "                    生徒の結果ファイル（lesson_*.csv）を1つの表（CSV）にして標準出力へ\n"
    "  --passes ファイル --observer 緯度:経度[:高さ km] [--from 日時] [--days 日数]\n"
    "           [--min-elevation 度] [--visible-only] [--json | --csv]\n"
    "                    軌道要素ファイルの衛星が観測地の空を通る時刻（出る・最高・沈む）、\n"
    "                    方位と仰角、肉眼で見えるか（衛星に日が当たり、空が暗い）。\n"
    "                    既定は現在から 1 日、最低仰角 10°。表は日本時間、CSV と JSON は UTC\n"
    "\n"
    "省略した値はパラメータ画面の既定値です。入力が不正なときはプログラムと同じ\n"
    "メッセージを標準エラーに出し、終了状態 2 で終わります。\n"
    "--batch と組み合わせられるのは --json か --csv だけです。--track の出力は\n"
    "それだけの CSV で、--json、--csv とは組み合わせられません。値が「--」で始まる\n"
    "ファイル名は ./--名前 のように書きます。ファイルや標準出力に書けなかったときは\n"
    "終了状態 1 です。\n";

const char* const kHelpEn =
    "Usage: q7orbit [options]\n"
    "Computes the orbit of a first-stage launch and prints it as the orbit window shows it.\n"
    "  --lat, --lon (decimal degrees or D:M:S), --alt km, --speed km/s,\n"
    "  --azimuth deg (from east, anticlockwise), --elevation deg;\n"
    "  --json | --csv; --batch PRESETS.csv; --tle FILE; --omm FILE;\n"
    "  --epoch YYYY-MM-DDThh:mm:ssZ; --name NAME (up to 24 characters) and --number N\n"
    "  (1..99999) of the TLE/OMM satellite; --track SECONDS (CSV: time, lat, lon, alt, speed);\n"
    "  --j2: the Earth's flattening turns the plane and the perigee (the rates in deg/day are\n"
    "  printed, in CSV as node_deg_day and perigee_deg_day; --track and the standard sets\n"
    "  follow them);\n"
    "  --propagate FILE [--minutes START:STOP:STEP]: SGP4 for each satellite of a TLE or\n"
    "  OMM (XML, CSV) file, CSV of catalogue number, minutes since epoch, TEME position km,\n"
    "  velocity km/s and error code (a row without position where SGP4 stops).\n"
    "  q7orbit --check-lessons DIR [--presets FILE]: reads every lesson file and flies\n"
    "  its launches against the answers (exit status 1 on a fault).\n"
    "  q7orbit --summarize RESULTS.csv...: one class table (CSV) on standard output.\n"
    "  q7orbit --passes FILE --observer LAT:LON[:HEIGHT_KM] [--from UTC] [--days N]\n"
    "  [--min-elevation DEG] [--visible-only] [--json | --csv]: rise, highest point and set\n"
    "  of each satellite of FILE over the observer (ISO 8601 UTC in CSV and JSON), and\n"
    "  whether each pass can be seen with the eye.\n"
    "Values left out take the first-stage window's defaults. Bad input: the program's\n"
    "own Japanese message on stderr, exit status 2. --batch combines only with --json or\n"
    "--csv; --track prints its own CSV and combines with neither. A file or standard\n"
    "output that cannot be written: exit status 1.\n";

/// km/s, the speed of light.
constexpr double kMaxSpeed = 299792.458;

/// Collects the messages the computation shows.
class Messages : public Dialogs {
 public:
  // Keeps only the text of each message and drops the icon and the title. compute reads these
  // texts back as the entry's error or as the launch's messages.
  void message(const std::string& text, MsgIcon, const std::string&) override { texts.push_back(text); }
  // With no one to ask, every prompt gets an empty answer and every question a no.
  std::string input(const std::string&, const std::string&) override { return {}; }
  bool confirm(const std::string&, const std::string&) override { return false; }
  std::string saveFileName(const std::string&, const std::string&, const std::string&) override { return {}; }
  void beep() override {}
  std::vector<std::string> texts;
};

// The six launch values are optional, so a value left out keeps the parameter window's default
// entry. For the string fields, empty means "not given".
struct Options {
  std::optional<std::string> lat, lon, alt, speed, azimuth, elevation;
  bool json = false;
  bool csv = false;
  bool j2 = false;
  std::string batch, tle, omm, epoch, propagate, minutes, name, number;
  std::optional<double> track;
};

/// A batch file holds many presets, but never more than this.
constexpr size_t kBatchMaxBytes = 16u << 20;
/// --track prints at most as many rows as --propagate (one a 7.18-s tick).
constexpr long kTrackMaxRows = 1000000;
// 1000000 rows of 7.18 s each gives 7180000 seconds, the limit named in the help text.
constexpr double kTrackMaxSeconds = static_cast<double>(kTrackMaxRows) * 7.18;

/// Propagates every satellite of an element-set file with SGP4: one CSV row
/// per time, and where SGP4 stops a row with its error code.
int propagateFile(const std::string& path, const std::string& minutes) {
  // The defaults 0:1440:120 give rows at 0, 120, …, 1440 minutes, which is 13 rows for each
  // satellite.
  double start = 0, stop = 1440, step = 120;
  if (!minutes.empty()) {
    std::vector<std::string> parts;
    std::stringstream in(minutes);
    for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
    // Each of the three parts must be a number, and a finite one.
    const auto finite = [](const std::string& t) { return isNumeric(t) && std::isfinite(leadingNumber(t)); };
    if (parts.size() != 3 || !finite(parts[0]) || !finite(parts[1]) || !finite(parts[2])) {
      return fail("時間(--minutes)が不正です。開始:終了:間隔（分）で指定してください。");
    }
    start = leadingNumber(parts[0]);
    stop = leadingNumber(parts[1]);
    step = leadingNumber(parts[2]);
  }
  // A step that never reaches the end, or more rows than anyone reads.
  if (step == 0 || (stop - start) / step < 0 || (stop - start) / step > 1e6) {
    return fail("時間(--minutes)が不正です。間隔は終了へ向かう向きで、行は 1000000 行までです。");
  }
  ElementSetFile file;
  const FileError e = readElementSetFile(path, file);
  if (e != FileError::None) {
    return fail(fileFailureText(path + " を読めません。", e));
  }
  // Faults marked as notes are printed but leave the status at 0. Any other fault makes the exit
  // status 1, even though the readable sets are still propagated.
  bool faulty = false;
  for (const ElementSetFault& f : file.faults) {
    std::cerr << path << ":" << f.line << ": " << f.reason << "\n";
    faulty = faulty || !f.note;
  }
  // When no set can be read, the faults listed above are the only output.
  if (file.sets.empty()) {
    std::cerr << path << " に読める軌道要素がありません。\n";
    return 1;
  }
  std::cout << "catalog_number,minutes,x_km,y_km,z_km,vx_km_s,vy_km_s,vz_km_s,error\n";
  // The small epsilon lets a quotient that falls just under a whole number through rounding still
  // count its last time. The rows then run for k = 0 to count, both ends included.
  const long count = std::lround(std::floor((stop - start) / step + 1e-9));
  char row[256];
  for (const MeanElements& m : file.sets) {
    Sgp4 sgp4(m);
    for (long k = 0; k <= count; ++k) {
      const double t = start + static_cast<double>(k) * step;
      std::array<double, 3> r{}, v{};
      // An error from SGP4's setup is reported at the first time, like a propagation error.
      const int error = sgp4.initError() != 0 ? sgp4.initError() : sgp4.propagate(t, r, v);
      if (error != 0) {
        // The position and velocity columns are left empty. The break then ends this satellite, so
        // later times get no rows.
        std::snprintf(row, sizeof row, "%ld,%.8f,,,,,,,%d\n", m.catalogNumber, t, error);
        std::cout << row;
        break;
      }
      std::snprintf(row, sizeof row, "%ld,%.8f,%.8f,%.8f,%.8f,%.9f,%.9f,%.9f,0\n", m.catalogNumber, t, r[0], r[1],
                    r[2], v[0], v[1], v[2]);
      std::cout << row;
    }
  }
  return faulty ? 1 : 0;
}

/// "35", "-35.5" or "35:30:00" as the three boxes of degrees, minutes, seconds.
std::array<std::string, 3> dms(const std::string& text) {
  // Minutes and seconds default to "0". "35" gives {"35","0","0"} and "35:30" gives
  // {"35","30","0"}. A fourth part makes every box empty, and the entry check then refuses it.
  std::array<std::string, 3> parts = {"", "0", "0"};
  std::stringstream in(text);
  std::string part;
  size_t i = 0;
  while (std::getline(in, part, ':')) {
    if (i == 3) return {"", "", ""};  // refused by the check
    parts[i++] = part;
  }
  return parts;
}

std::string csvField(const std::string& s) { return csvCell(s); }

// NaN and infinities print as null, a valid JSON literal. The CSV uses the same text.
std::string full(double v) { return std::isfinite(v) ? plainNumber(v) : "null"; }

/// One launch computed as the OK of the first-stage window computes it.
struct Result {
  bool valid = false;
  // Empty when the check refused the entry without showing a message.
  std::string error;    // the entry's message when not valid
  std::string outcome;  // ellipse, hyperbola, parabola, impact
  std::vector<std::string> messages;
  // A copy of the base state that the entry check and the launch then change. The base itself is
  // never touched, so each batch preset starts from the same state.
  SimState s;
  FirstStage first;
  ElementTexts texts;
};

// Works in two stages, each with its own message collector. First para_chk checks the entries; on
// refusal the first message it showed becomes the error. Then the launch is flown, and the first
// leg decides the outcome. Only the launch's messages reach the output.
Result compute(const SimState& base, const ParameterEntries& entries, SkyTime at) {
  Result r;
  r.s = base;
  Messages check;
  if (para_chk(r.s, entries, check) != 0) {
    r.error = check.texts.empty() ? "" : check.texts.front();
    return r;
  }
  r.valid = true;
  Messages shown;
  // The launch as the first-stage OK flies it; the state is left ready for
  // the first tick.
  Flight flight(r.s);
  r.first = flight.launch(shown, false, at);
  const Flight::Leg leg = flight.openFirstLeg();
  // A collision gives "impact" whatever the shape of the orbit, and adds the message that the
  // trace window would show.
  if (leg.collided) {
    r.outcome = "impact";
    shown.texts.push_back("地球に衝突しました。");
  } else if (leg.ellipse) {
    r.outcome = "ellipse";
  } else {
    // Only an eccentricity of exactly 1 counts as a parabola; any other open orbit is a hyperbola.
    r.outcome = r.s.eccentricity == 1 ? "parabola" : "hyperbola";
  }
  r.messages = shown.texts;
  r.texts = elementTexts(r.s);
  return r;
}

// The same labels and texts as the orbit window. In a batch, each preset is headed by its name in
// brackets.
void printText(const Result& r, const std::string& name) {
  if (!name.empty()) std::cout << "[" << name << "]\n";
  for (const std::string& m : r.messages) std::cout << m << "\n";
  const ElementTexts& t = r.texts;
  std::cout << "離心率= " << t.txtE << "\n"
            << "長半径= " << t.txtA << " km\n"
            << "短半径= " << t.txtB << " km\n"
            << "半直弦= " << t.txtL << " km\n"
            << "遠距離= " << t.txtQ << " km\n"
            << "周期= " << t.txtPeriod << " 秒 (" << t.txtP[0] << " 時 " << t.txtP[1] << " 分 " << t.txtP[2]
            << " 秒)\n"
            << "傾斜角= " << t.txtINC << " 度\n"
            << "昇交点= " << t.txtLAN << " 度\n"
            << "近点角= " << t.txtPER << " 度\n"
            << "初速度= " << r.first.txtIV << " km/s\n"
            << "自転= " << r.first.txtRV << " km/s\n";
  const DriftTexts drift = driftTexts(r.s);
  // When driftTexts returns a node text, its perigee text is printed with it. This happens only
  // for legs that feel the flattening.
  if (!drift.node.empty()) std::cout << drift.node << "\n" << drift.perigee << "\n";
}

// 25 columns. Their order must match the field list in printCsvRow one for one; inserting a column
// in one place only shifts every later value under the wrong heading.
const char* const kCsvHeader =
    "name,outcome,eccentricity,semi_major_km,semi_minor_km,semi_latus_km,apogee_km,period_s,inclination_deg,"
    "node_deg,angle_deg,speed_km_s,earth_turn_km_s,txtE,txtA,txtB,txtL,txtQ,txtPeriod,txtP,txtINC,txtLAN,"
    "txtPER,txtIV,txtRV";

/// With --j2 two columns more: the plane's and the perigee's turn (°/day),
/// empty for an orbit that does not close.
const char* const kCsvJ2Columns = ",node_deg_day,perigee_deg_day";

std::string csvHeader(bool j2) { return std::string(kCsvHeader) + (j2 ? kCsvJ2Columns : ""); }

void printCsvRow(const Result& r, const std::string& name, bool j2) {
  const SimState& s = r.s;
  const ElementTexts& t = r.texts;
  // The Earth's turning speed is read from the launch's speed text, skipping its first character,
  // and only for a launch from the ground (site_alt 0). Any other launch reports 0.
  const double turn = s.site_alt == 0 ? leadingNumber(r.first.txtRV.substr(1)) : 0;
  std::vector<std::string> f = {csvField(name), r.outcome, full(s.eccentricity), full(s.semi_major),
                                full(s.semi_minor), full(s.semi_latus), full(s.apogee_radius), full(s.period),
                                full(s.inclination), full(s.node_lon), full(s.perigee_arg), full(s.launch_speed),
                                full(turn), t.txtE, t.txtA, t.txtB, t.txtL, t.txtQ, t.txtPeriod,
                                t.txtP[0] + ":" + t.txtP[1] + ":" + t.txtP[2], t.txtINC, t.txtLAN, t.txtPER,
                                r.first.txtIV, r.first.txtRV};
  if (j2) {
    // The rates are per second, so multiplying by 86400 gives degrees per day. For a leg that does
    // not feel the flattening, both cells stay empty so the row keeps its column count.
    const bool turns = legFeelsFlattening(s);
    f.push_back(turns ? full(s.node_rate * 86400) : "");
    f.push_back(turns ? full(s.perigee_rate * 86400) : "");
  }
  // Cells are joined with commas. Only the name goes through csvCell.
  for (size_t i = 0; i < f.size(); ++i) std::cout << (i ? "," : "") << f[i];
  std::cout << "\n";
}

// One JSON object per launch, with full-precision numbers and the window's texts. The batch passes
// no fit, so the "standard" object is then left out.
std::string json(const Result& r, const std::string& name, const std::optional<FittedStandardSet>& fitted) {
  const SimState& s = r.s;
  const ElementTexts& t = r.texts;
  std::ostringstream o;
  o << "{";
  if (!name.empty()) o << "\"name\":" << jsonString(name) << ",";
  o << "\"outcome\":" << jsonString(r.outcome) << ",\"messages\":[";
  for (size_t i = 0; i < r.messages.size(); ++i) o << (i ? "," : "") << jsonString(r.messages[i]);
  o << "],\"eccentricity\":" << full(s.eccentricity) << ",\"semi_major_km\":" << full(s.semi_major)
    << ",\"semi_minor_km\":" << full(s.semi_minor) << ",\"semi_latus_km\":" << full(s.semi_latus)
    << ",\"apogee_km\":" << full(s.apogee_radius) << ",\"period_s\":" << full(s.period)
    << ",\"inclination_deg\":" << full(s.inclination) << ",\"node_deg\":" << full(s.node_lon)
    << ",\"angle_deg\":" << full(s.perigee_arg) << ",\"start_anomaly_deg\":" << full(s.start_anomaly)
    << ",\"start_radius_km\":" << full(s.start_radius) << ",\"speed_km_s\":" << full(s.launch_speed)
    << ",\"earth_radius_km\":" << full(s.earth_radius) << ",\"sidereal_day_s\":" << full(s.sidereal_day)
    << ",\"texts\":{\"txtE\":" << jsonString(t.txtE) << ",\"txtA\":" << jsonString(t.txtA)
    << ",\"txtB\":" << jsonString(t.txtB) << ",\"txtL\":" << jsonString(t.txtL) << ",\"txtQ\":" << jsonString(t.txtQ)
    << ",\"txtPeriod\":" << jsonString(t.txtPeriod) << ",\"txtP\":[" << jsonString(t.txtP[0]) << ","
    << jsonString(t.txtP[1]) << "," << jsonString(t.txtP[2]) << "],\"txtINC\":" << jsonString(t.txtINC)
    << ",\"txtLAN\":" << jsonString(t.txtLAN) << ",\"txtPER\":" << jsonString(t.txtPER)
    << ",\"txtIV\":" << jsonString(r.first.txtIV) << ",\"txtRV\":" << jsonString(r.first.txtRV) << "}";
  if (legFeelsFlattening(s)) {
    o << ",\"j2\":{\"node_deg_day\":" << full(s.node_rate * 86400)
      << ",\"perigee_deg_day\":" << full(s.perigee_rate * 86400) << "}";
  }
  // A refused fit still reports why it was refused, its SGP4 error code and its miss distance, in
  // place of the elements.
  if (fitted && !fitted->usable) {
    o << ",\"standard\":{\"refusal\":" << jsonString(fitted->refusal) << ",\"sgp4_error\":" << fitted->sgp4Error
      << ",\"fit_miss_km\":" << full(fitted->missKm) << "}";
  } else if (fitted) {
    const StandardElements& e = fitted->elements;
    // 40 bytes hold the 24-character epoch text, such as 2021-09-14T04:05:00.250Z, with room to
    // spare.
    char epoch[40];
    std::snprintf(epoch, sizeof epoch, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", e.epoch.year, e.epoch.month,
                  e.epoch.day, e.epoch.hour, e.epoch.minute, e.epoch.second, e.epoch.millisecond);
    o << ",\"standard\":{\"epoch\":" << jsonString(epoch) << ",\"gmst_deg\":" << full(e.gmst)
      << ",\"raan_deg\":" << full(e.raan) << ",\"arg_perigee_deg\":" << full(e.argPerigee)
      << ",\"mean_anomaly_deg\":" << full(e.meanAnomaly) << ",\"mean_motion_rev_day\":" << full(e.meanMotion)
      << ",\"eccentricity\":" << full(e.eccentricity) << ",\"inclination_deg\":" << full(e.inclination)
      << ",\"fit_miss_km\":" << full(fitted->missKm) << "}";
  }
  o << "}";
  return o.str();
}


/// q7orbit --check-lessons DIR [--presets FILE]: the teacher's check of a
/// lessons folder; 0 when every lesson can be used as it stands.
int checkLessonsCommand(int argc, char** argv) {
  // The folder is required. The only option after it is --presets with its file, and any other
  // word is refused.
  if (argc < 3) return fail("使い方: q7orbit --check-lessons フォルダ [--presets ファイル]");
  const std::string folder = argv[2];
  // A relative name, so it is looked up in the working directory.
  std::string presets = "orbit_pa.csv";
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--presets" && i + 1 < argc) {
      presets = argv[++i];
    } else {
      return fail("不明なオプションです: " + a);
    }
  }
  auto base = std::make_unique<SimState>();
  startState(*base);
  // Loads the presets into the base state that every lesson is checked against.
  readPresets(*base, presets);
  const LessonCheck c = checkLessonFolder(folder, *base);
  for (const std::string& line : c.lines) std::cout << line << "\n";
  return c.ok ? 0 : 1;
}

/// q7orbit --summarize FILE...: the class table of students' results files
/// on standard output; files that are not results files are named on
/// standard error (status 1).
int summarizeCommand(int argc, char** argv) {
  // Each unreadable file is named with its reason and skipped; the others are still summarized.
  if (argc < 3) return fail("使い方: q7orbit --summarize 結果ファイル…");
  std::vector<ResultsFile> files;
  std::vector<std::string> errors;
  for (int i = 2; i < argc; ++i) {
    ResultsFile f;
    f.name = argv[i];
    const FileError e = readBytes(f.name, f.bytes, kResultsMaxBytes);
    if (e != FileError::None) {
      errors.push_back(f.name + ": 読めません（" +
                       std::string(e == FileError::NotFound           ? "ファイルが見つかりません"
                                   : e == FileError::PermissionDenied ? "読む権限がありません"
                                                                      : "1 MB を超えているか、ファイルではありません") +
                       "）");
      continue;
    }
    files.push_back(std::move(f));
  }
  // The table's lines end in CR LF. The errors gathered so far go to summarizeResults, and
  // whatever the list holds afterwards goes to standard error after the table.
  for (const std::string& line : summarizeResults(files, errors)) std::cout << line << "\r\n";
  for (const std::string& e : errors) std::cerr << e << "\n";
  return errors.empty() ? 0 : 1;
}

}  // namespace

/// Whether a word on the command line is an option rather than a value.
/// Negative numbers ("-20") are values.
static bool isOption(const std::string& word) { return word.size() > 2 && word[0] == '-' && word[1] == '-'; }

static int run(int argc, char** argv) {
  // These two commands count only as the first word, and they parse the rest of the line
  // themselves.
  if (argc >= 2 && std::strcmp(argv[1], "--check-lessons") == 0) return checkLessonsCommand(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--summarize") == 0) return summarizeCommand(argc, argv);
  {
    // --passes may appear anywhere, but a --help anywhere wins, so that --passes --help prints the
    // help text instead.
    bool help = false, passes = false;
    for (int i = 1; i < argc; ++i) {
      help = help || std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
      passes = passes || std::strcmp(argv[i], "--passes") == 0;
    }
    if (passes && !help) return passesCommand(argc, argv);
  }
  Options o;
  // Each option is mapped to its field. An option given twice keeps its last value.
  const std::map<std::string, std::optional<std::string>*> values = {
      {"--lat", &o.lat},       {"--lon", &o.lon},         {"--alt", &o.alt},
      {"--speed", &o.speed},   {"--azimuth", &o.azimuth}, {"--elevation", &o.elevation}};
  const std::map<std::string, std::string*> texts = {
      {"--batch", &o.batch}, {"--tle", &o.tle},           {"--omm", &o.omm},
      {"--epoch", &o.epoch}, {"--propagate", &o.propagate}, {"--minutes", &o.minutes},
      {"--name", &o.name},   {"--number", &o.number}};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kHelpJa << "\n" << kHelpEn;
      return 0;
    }
    if (a == "--json") {
      o.json = true;
      continue;
    }
    if (a == "--csv") {
      o.csv = true;
      continue;
    }
    if (a == "--j2") {
      o.j2 = true;
      continue;
    }
    // Any word that is not a known option is refused here, including a value with no option before
    // it.
    if (values.count(a) == 0 && texts.count(a) == 0 && a != "--track") {
      std::cerr << "不明なオプションです: " << a << "\n\n" << kHelpJa;
      return 2;
    }
    // A value never starts with "--": "--tle --json" lacks the file name.
    if (i + 1 >= argc || isOption(argv[i + 1]) || std::string(argv[i + 1]).empty()) {
      return fail(a + " の値がありません。");
    }
    const std::string value = argv[++i];
    if (values.count(a) != 0) {
      *values.at(a) = value;
    } else if (texts.count(a) != 0) {
      *texts.at(a) = value;
    } else {
      // The check is written as !(x >= 0) so that it catches NaN as well as negative values.
      if (!isNumeric(value) || !(leadingNumber(value) >= 0) || !std::isfinite(leadingNumber(value))) {
        return fail("時間(--track)が不正です。");
      }
      // For example, 7180001 seconds is refused, while 7180000 is allowed.
      if (leadingNumber(value) > kTrackMaxSeconds) {
        return fail("時間(--track)が不正です。" + plainNumber(kTrackMaxSeconds) + " 秒（" +
                    std::to_string(kTrackMaxRows) + " 行）までです。");
      }
      o.track = leadingNumber(value);
    }
  }
  if (o.json && o.csv) return fail("--json と --csv は同時に指定できません。");
  // One stream holds one table.
  if (o.track && o.json) return fail("--json と --track は同時に指定できません。");
  if (o.track && o.csv) return fail("--csv と --track は同時に指定できません。");
  // --minutes has no meaning without a file to propagate.
  if (!o.minutes.empty() && o.propagate.empty()) return fail("--minutes は --propagate と一緒に指定します。");
  // Every launch option is refused alongside --propagate; only --minutes goes with it.
  if (!o.propagate.empty()) {
    // Propagation reads satellites from the file and launches nothing.
    const std::pair<bool, const char*> alone[] = {
        {!o.batch.empty(), "--batch"},    {!o.tle.empty(), "--tle"},        {!o.omm.empty(), "--omm"},
        {!o.epoch.empty(), "--epoch"},    {o.track.has_value(), "--track"}, {o.lat.has_value(), "--lat"},
        {o.lon.has_value(), "--lon"},     {o.alt.has_value(), "--alt"},     {o.speed.has_value(), "--speed"},
        {o.azimuth.has_value(), "--azimuth"}, {o.elevation.has_value(), "--elevation"}, {o.json, "--json"},
        {o.csv, "--csv"},                 {!o.name.empty(), "--name"},      {!o.number.empty(), "--number"},
        {o.j2, "--j2"}};
    for (const auto& [given, name] : alone) {
      if (given) return fail(std::string("--propagate と ") + name + " は同時に指定できません。");
    }
    return propagateFile(o.propagate, o.minutes);
  }
  // --json, --csv and --j2 are the options that can go with a batch. Each preset brings its own
  // launch values and its own name.
  if (!o.batch.empty()) {
    // A batch computes the presets' own launches and writes no files.
    const std::pair<bool, const char*> alone[] = {
        {!o.tle.empty(), "--tle"},        {!o.omm.empty(), "--omm"},      {!o.epoch.empty(), "--epoch"},
        {o.track.has_value(), "--track"}, {o.lat.has_value(), "--lat"},   {o.lon.has_value(), "--lon"},
        {o.alt.has_value(), "--alt"},     {o.speed.has_value(), "--speed"}, {o.azimuth.has_value(), "--azimuth"},
        {o.elevation.has_value(), "--elevation"}, {!o.name.empty(), "--name"}, {!o.number.empty(), "--number"}};
    for (const auto& [given, name] : alone) {
      if (given) return fail(std::string("--batch と ") + name + " は同時に指定できません。");
    }
  }

  // Name and number of the standard sets: the command line, else the settings.
  std::string settingProblem;
  // A problem in the settings is fatal only when a set file is asked for and the command line does
  // not give that value itself. Otherwise the settings' defaults are kept without complaint.
  SatelliteId id = satelliteIdFromSettings(1, settingProblem);
  if (!o.name.empty()) {
    const std::string why = satelliteNameProblem(o.name);
    if (!why.empty()) return fail("--name: " + why);
    id.name = o.name;
  } else if (settingProblem.find("satellite_name") != std::string::npos && (!o.tle.empty() || !o.omm.empty())) {
    return fail(settingProblem);
  }
  if (!o.number.empty()) {
    if (!parseSatelliteNumber(o.number, id.number)) return fail("--number: 衛星番号は 1～99999 の整数です。");
  } else if (settingProblem.find("satellite_number") != std::string::npos && (!o.tle.empty() || !o.omm.empty())) {
    return fail(settingProblem);
  }

  // Without --epoch the epoch is the current UTC time, so two runs can give different standard
  // elements.
  UtcMoment epoch;
  if (!o.epoch.empty()) {
    if (!parseUtc(o.epoch, epoch)) return fail("元期(--epoch)が不正です。");
  } else {
    epoch = utcOf(SystemClock().now());
  }

  SimState base;
  startState(base);
  base.flattening = o.j2;
  // Starts from the parameter window's default entries; only the options given replace them.
  ParameterEntries entries = initTexts(base).parameter;
  if (o.lat) entries.latitude = dms(*o.lat);
  if (o.lon) entries.longitude = dms(*o.lon);
  if (o.alt) entries.altitude = *o.alt;
  if (o.speed) {
    // Beyond the speed of light the numbers of the flight overflow long
    // before they mean anything.
    if (isNumeric(*o.speed) && std::fabs(leadingNumber(*o.speed)) > kMaxSpeed) {
      return fail("速度(第一段)が大きすぎます。光速（299792.458 km/s）以下にしてください。");
    }
    entries.velocity = *o.speed;
  }
  if (o.azimuth) entries.azimuth = *o.azimuth;
  if (o.elevation) entries.elevation = *o.elevation;

  if (!o.batch.empty()) {
    // 16u << 20 is 16 MiB.
    FieldReader reader(o.batch, kBatchMaxBytes);
    if (reader.error() != FileError::None) {
      return fail(fileFailureText(o.batch + " を読めません。", reader.error()));
    }
    if (o.csv) std::cout << csvHeader(o.j2) << "\n";
    if (o.json) std::cout << "[";
    int status = 0;
    int presets = 0;
    bool first = true;
    // The program lists 30 presets at a time; the batch reads on to the end.
    while (!reader.atEnd()) {
      // Each call reads the next group of presets from the same reader, until the file ends.
      readPresets(base, reader);
      for (int item = 0; item < base.preset_count; ++item) {
        const std::string name = base.presets[static_cast<size_t>(item) + 1][0];
        // Each preset is applied to fresh default entries, so values from one preset cannot leak
        // into the next. Every preset uses the same epoch.
        const Result r = compute(base, choosePreset(base, item, initTexts(base).parameter), skyTimeOf(epoch));
        // A refused preset is named with its message on standard error. It sets status 2, and the
        // rest of the batch still runs.
        if (!r.valid) {
          std::cerr << name << ": " << r.error << "\n";
          status = 2;
          continue;
        }
        if (o.json) {
          // Elements are separated by commas, with no comma before the first printed element, even
          // when refused presets came before it.
          std::cout << (first ? "\n" : ",\n") << json(r, name, std::nullopt);
        } else if (o.csv) {
          printCsvRow(r, name, o.j2);
        } else {
          printText(r, name);
          std::cout << "\n";
        }
        first = false;
      }
      presets += base.preset_count;
    }
    // The array is closed even when no preset was valid, so the output stays valid JSON.
    if (o.json) std::cout << "\n]\n";
    // An empty file gives status 1 after an empty table or array has already been printed.
    if (presets == 0) {
      std::cerr << o.batch << " にプリセットがありません。\n";
      return 1;
    }
    return status;
  }

  Result r = compute(base, entries, skyTimeOf(epoch));
  if (!r.valid) return fail(r.error);
  // The fit, for the JSON's standard elements; the sets are written below.
  std::optional<FittedStandardSet> fitted;
  // Standard elements are fitted only for a closed orbit, and only for the JSON output.
  if (o.json && r.outcome == "ellipse") fitted = fitStandardSet(r.s, epoch);
  if (o.json) {
    std::cout << json(r, "", fitted) << "\n";
  } else if (o.csv) {
    std::cout << csvHeader(o.j2) << "\n";
    printCsvRow(r, "", o.j2);
  } else if (!o.track) {
    printText(r, "");
  }

  int status = 0;
  if (!o.tle.empty() || !o.omm.empty()) {
    StageSetsRequest request;
    request.epoch = epoch;
    // An impact maps to MeetsTheEarth even when the orbit is an ellipse, because compute checks
    // the collision first.
    request.orbit = r.outcome == "ellipse"  ? StageOrbit::Closed
                    : r.outcome == "impact" ? StageOrbit::MeetsTheEarth
                                            : StageOrbit::Open;
    request.id = id;
    request.tleFile = o.tle;
    request.ommFile = o.omm;
    const StageSetsOutcome sets = writeStageSets(r.s, request);
    for (const std::string& notice : sets.notices) std::cerr << notice << "\n";
    if (!sets.failure.empty()) std::cerr << sets.failure << "\n";
    // A notice or a failure sets status 1, even though the orbit has already been printed.
    if (!sets.notices.empty() || !sets.failure.empty()) status = 1;
  }

  // The flight continues from the state that compute left ready for the first tick. Without --json
  // or --csv, only this table is printed.
  if (o.track) {
    // The flight as the trace window runs it: one row per tick.
    SimState& s = r.s;
    Flight flight(s);
    std::cout << "time_s,latitude_deg,longitude_deg,altitude_km,speed_km_s\n";
    // Row 0 is the launch point, at the site's position and the launch speed.
    std::cout << "0," << plainNumber(s.site_lat) << "," << plainNumber(s.site_lon) << ","
              << plainNumber(s.start_radius - s.earth_radius) << "," << plainNumber(s.launch_speed) << "\n";
    // The tick that crosses the end is kept. At 7.18 s a tick, --track 20 gives rows at 0, 7.18,
    // 14.36 and 21.54.
    while (s.sim_time + 1e-9 < *o.track) {
      const Flight::Step step = flight.tick();
      // A collision ends the table early and leaves the exit status as it was.
      if (step.outcome == Flight::Outcome::Collided) {
        std::cerr << "地球に衝突しました。\n";
        break;
      }
      std::cout << plainNumber(s.sim_time) << "," << plainNumber(step.lat) << "," << plainNumber(step.lon) << ","
                << plainNumber(s.sat_radius - s.earth_radius) << "," << plainNumber(s.sat_speed) << "\n";
    }
  }
  return status;
}

int main(int argc, char** argv) {
  // A full disk or a closed pipe: the first write that fails stops the run,
  // while errno still tells why; the last buffered text shows at the flush.
  std::cout.exceptions(std::ios::badbit);
  int status = 0;
  try {
    status = run(argc, argv);
    // errno is cleared just before the final flush, so a nonzero value read in the handler comes
    // from that flush rather than from earlier work.
    errno = 0;
    std::cout.flush();
    // If the C stream's buffer fails to flush, cout is marked bad. With badbit exceptions set,
    // that throws into the handler below.
    if (std::fflush(stdout) != 0) std::cout.setstate(std::ios::badbit);
  } catch (const std::exception&) {
    // What the library throws for a stream (not always catchable under its
    // own name, whose type differs between the library's two ABIs).
    const int err = errno;
    // Any other exception is passed on unchanged.
    if (!std::cout.bad()) throw;
    std::cout.exceptions(std::ios::goodbit);  // the flush at exit fails quietly
    std::cerr << "標準出力に書き込めませんでした。"
              << (err == ENOSPC ? std::string("（ディスクがいっぱいです。）")
                                : err != 0 ? "（" + std::string(std::strerror(err)) + "）" : std::string())
              << "\n";
    // A status already set by the run is kept; otherwise the failed write gives status 1.
    return status != 0 ? status : 1;
  }
  return status;
}
