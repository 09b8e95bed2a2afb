// q7orbit --passes: when the satellites of an element-set file pass over an
// observer, and which passes can be seen with the eye.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "sky/elementsets.h"
#include "sky/sky.h"
#include "sky/standard.h"
#include "platform/CsvText.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "sky/passes.h"
#include "sky/passtexts.h"
#include "state/helpers.h"
#include "q7orbit.h"

namespace q7 {

namespace {

// Succeeds only when isNumeric accepts the text and the value read from it is finite; when the
// value is infinite or NaN, out has already been overwritten before false is returned.
bool number(const std::string& text, double& out) {
  if (!isNumeric(text)) return false;
  out = leadingNumber(text);
  return std::isfinite(out);
}

/// "35.68:139.77" or "35.68:139.77:0.04" (deg, deg, km).
bool parseObserver(const std::string& text, Observer& o) {
  // The text is split on every colon, so "35.68:139.77:0.04" gives three parts and "35.68" gives
  // one, which is rejected; a trailing colon adds no empty part.
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
  if (parts.size() < 2 || parts.size() > 3) return false;
  // The height is reset first so that a two-part observer gets 0 km rather than whatever the
  // Observer held before.
  o.height = 0;
  // Short-circuit evaluation parses the height only when a third part exists, and stops at the
  // first part that fails.
  return number(parts[0], o.lat) && number(parts[1], o.lon) && (parts.size() < 3 || number(parts[2], o.height));
}

// Pairs one pass with the element set it belongs to; set points into sets.sets, so rows stay valid
// only while that vector is alive and unchanged.
struct Row {
  const MeanElements* set = nullptr;
  Pass pass;
};

// Formats with a fixed number of decimals, for example fixed(35.68, 4) gives "35.6800"; snprintf
// truncates to the 32-byte buffer instead of overflowing it.
std::string fixed(double v, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, v);
  return text;
}

}  // namespace

// Parses the options, checks the observer and start time, reads the file, searches every set, then
// prints rows in rise order as CSV, JSON or text. It returns 2 for a bad command line or an
// unreadable file, 1 when the file has no usable sets or has faulty lines, and otherwise 0.
int passesCommand(int argc, char** argv) {
  std::string file, observerText, fromText;
  double days = 1, minElevation = 10;
  bool visibleOnly = false, csv = false, json = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A value must follow, must not start with "--" and must not be empty, so "--days --csv"
    // reports a missing value instead of reading "--csv" as the day count.
    const bool hasValue = i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0 && argv[i + 1][0] != '\0';
    if (a == "--visible-only") {
      visibleOnly = true;
    } else if (a == "--csv") {
      csv = true;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--passes" || a == "--observer" || a == "--from" || a == "--days" || a == "--min-elevation") {
      if (!hasValue) return fail(a + " の値がありません。");
      // The value is consumed here, so the loop skips past it.
      const std::string v = argv[++i];
      if (a == "--passes") file = v;
      if (a == "--observer") observerText = v;
      if (a == "--from") fromText = v;
      // Days must lie in (0, 31]: "0.5" is accepted, while "0" and "32" are rejected.
      if (a == "--days" && (!number(v, days) || days <= 0 || days > 31)) {
        return fail("日数(--days)が不正です。0 より大きく 31 日までです。");
      }
      // The minimum elevation must lie in [0, 90).
      if (a == "--min-elevation" && (!number(v, minElevation) || minElevation < 0 || minElevation >= 90)) {
        return fail("最低仰角(--min-elevation)が不正です。0°以上 90°未満です。");
      }
    } else {
      // Any other argument, including a stray word, ends the command with exit status 2.
      return fail("--passes と " + a + " は同時に指定できません。");
    }
  }
  // This is checked after the loop, so the order of --csv and --json on the command line does not
  // matter.
  if (csv && json) return fail("--json と --csv は同時に指定できません。");
  if (observerText.empty()) return fail("観測地(--observer 緯度:経度[:高さ km])を指定してください。");
  Observer observer;
  if (!parseObserver(observerText, observer)) {
    return fail("観測地(--observer)が不正です。緯度:経度[:高さ km] の形で指定してください。");
  }
  // observerError returns an empty text for an acceptable observer and the message to print
  // otherwise.
  if (const std::string why = observerError(observer); !why.empty()) return fail(why);
  // The start defaults to the current time; a --from text that parseUtc rejects ends the command.
  UtcMoment fromUtc = utcOf(SystemClock().now());
  if (!fromText.empty() && !parseUtc(fromText, fromUtc)) return fail("開始時刻(--from)が不正です。");
  const SkyTime from = skyTimeOf(fromUtc);

  ElementSetFile sets;
  const FileError e = readElementSetFile(file, sets);
  // An unreadable file exits 2 with both the error number and its description.
  if (e != FileError::None) {
    std::cerr << file << " を読めません。(" << errorNumber(e) << ": " << describe(e) << ")\n";
    return 2;
  }
  // Faulty lines are reported but do not stop the run; they only turn the final exit status into
  // 1.
  for (const ElementSetFault& f : sets.faults) std::cerr << file << ":" << f.line << ": " << f.reason << "\n";
  if (sets.sets.empty()) {
    std::cerr << file << " に読める軌道要素がありません。\n";
    return 1;
  }

  // Each satellite is searched on its own: the work is shared among the cores.
  const std::vector<PassList> found = findPassesOfAll(sets.sets, observer, from, days, minElevation);

  std::vector<Row> rows;
  for (size_t k = 0; k < sets.sets.size(); ++k) {
    const MeanElements& m = sets.sets[k];
    // A catalogue's satellites that never come up are many and need no word.
    const PassOutcome told = found[k].outcome == PassOutcome::kNeverUp ? PassOutcome::kPasses : found[k].outcome;
    for (const std::string& note : passNotes(satelliteName(m), setAgeDays(m, from), told, "SGP4")) {
      std::cerr << note << "\n";
    }
    for (const Pass& p : found[k].passes) {
      if (!visibleOnly || p.visible) rows.push_back({&m, p});
    }
  }
  // The sort is stable, so passes with equal rise times keep file order, and a satellite's passes
  // keep the order in which they were found.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return secondsBetween(b.pass.rise.t, a.pass.rise.t) < 0; });

  const auto point = [](const PassPoint& p) {
    return std::make_pair(isoUtcText(p.t), fixed(p.azimuth, 1));
  };
  if (csv) {
    // The header has 17 columns; visible_from_utc and visible_to_utc are left empty when a pass is
    // not visible.
    std::cout << "catalog_number,name,rise_utc,rise_azimuth_deg,rise_direction,max_utc,max_azimuth_deg,"
                 "max_direction,max_elevation_deg,set_utc,set_azimuth_deg,set_direction,visible,"
                 "visible_from_utc,visible_to_utc,up_at_start,up_at_end\n";
    for (const Row& r : rows) {
      const auto [rise, riseAz] = point(r.pass.rise);
      const auto [top, topAz] = point(r.pass.highest);
      const auto [set, setAz] = point(r.pass.set);
      // The name goes through csvCell because it is free text that may contain commas or quotes.
      std::cout << r.set->catalogNumber << "," << csvCell(r.set->name) << "," << rise << "," << riseAz << ","
                << compassWord(r.pass.rise.azimuth) << "," << top << "," << topAz << ","
                << compassWord(r.pass.highest.azimuth) << "," << fixed(r.pass.highest.elevation, 1) << "," << set
                << "," << setAz << "," << compassWord(r.pass.set.azimuth) << "," << (r.pass.visible ? 1 : 0) << ","
                << (r.pass.visible ? isoUtcText(r.pass.visibleFrom) : "") << ","
                << (r.pass.visible ? isoUtcText(r.pass.visibleTo) : "") << "," << (r.pass.riseAtStart ? 1 : 0) << ","
                << (r.pass.setAtEnd ? 1 : 0) << "\n";
    }
  } else if (json) {
    // The first flag drives the separators: no rows prints "[]", while otherwise each object gets
    // its own line and the closing bracket goes on a new line.
    std::cout << "[";
    bool first = true;
    for (const Row& r : rows) {
      const auto pointJson = [](const PassPoint& p) {
        return "{\"utc\":" + jsonString(isoUtcText(p.t)) + ",\"azimuth_deg\":" + fixed(p.azimuth, 2) +
               ",\"elevation_deg\":" + fixed(p.elevation, 2) + ",\"direction\":" + jsonString(compassWord(p.azimuth)) +
               "}";
      };
      std::cout << (first ? "\n" : ",\n") << "{\"catalog_number\":" << r.set->catalogNumber
                << ",\"name\":" << jsonString(r.set->name)
                << ",\"rise\":" << pointJson(r.pass.rise) << ",\"max\":" << pointJson(r.pass.highest)
                << ",\"set\":" << pointJson(r.pass.set) << ",\"visible\":" << (r.pass.visible ? "true" : "false")
                << ",\"up_at_start\":" << (r.pass.riseAtStart ? "true" : "false")
                << ",\"up_at_end\":" << (r.pass.setAtEnd ? "true" : "false");
      // The visible_from and visible_to keys appear only for visible passes, rather than as empty
      // values.
      if (r.pass.visible) {
        std::cout << ",\"visible_from\":" << jsonString(isoUtcText(r.pass.visibleFrom))
                  << ",\"visible_to\":" << jsonString(isoUtcText(r.pass.visibleTo));
      }
      std::cout << "}";
      first = false;
    }
    std::cout << (first ? "]\n" : "\n]\n");
  } else {
    std::cout << "観測地 緯度 " << fixed(observer.lat, 4) << "° 経度 " << fixed(observer.lon, 4) << "° 高さ "
              << fixed(observer.height, 3) << " km、最低仰角 " << fixed(minElevation, 1) << "°、"
              << jstText(from) << "（日本時間）から " << fixed(days, 2) << " 日\n";
    if (rows.empty()) {
      std::cout << "この間に見える時刻はありません。\n";
    } else {
      // The passes window's columns, one pass a line.
      const auto line = [](const PassRow& cells) {
        std::string out;
        // Cells are joined with two spaces, with no separator before the first cell.
        for (const std::string& c : cells) out += (out.empty() ? "" : "  ") + c;
        std::cout << out << "\n";
      };
      line(passHeaders());
      for (const Row& r : rows) line(passRowTexts(satelliteName(*r.set), r.pass));
    }
  }
  // Exits 1 whenever the file had faulty lines, even though passes were printed.
  return sets.faults.empty() ? 0 : 1;
}

}  // namespace q7
