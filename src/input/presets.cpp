#include "input/presets.h"

#include <cstdint>
#include <cstdio>

#include "input/para_chk.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace q7 {

void readPresets(SimState& s, const std::string& path) {
  FieldReader r(path, kPresetsMaxBytes);
  readPresets(s, r);
}

void readPresets(SimState& s, FieldReader& r) {
  int row = 1;
  while (!r.atEnd() && row <= kMaxPresets) {
    auto& fields = s.presets[static_cast<size_t>(row)];
    for (auto& f : fields) f = r.next();
    if (!fields[0].empty()) ++row;
  }
  for (int k = row; k <= kMaxPresets; ++k) s.presets[static_cast<size_t>(k)] = {};
  s.preset_count = static_cast<std::int16_t>(row - 1);
}

std::string presetTooltip(const SimState& s) {
  return "衛星軌道設定ﾊﾟﾗﾒｰﾀｰ(" + plainNumber(s.preset_count) + "件)";
}

ParameterEntries choosePreset(const SimState& s, int item, ParameterEntries current) {
  if (item < 0 || item >= s.preset_count) return current;
  const auto& f = s.presets[static_cast<size_t>(item) + 1];
  const auto put = [&f](size_t field, std::string& box, const char* pattern) {
    if (f[field].empty()) return;
    // The box's pattern where it shows the number whole; a number it would
    // round (a saved 123.456 km, -0.5°) is shown in its shortest exact form,
    // so that the launch is the one saved.
    const double v = leadingNumber(f[field]);
    box = formatNumber(v, pattern);
    if (leadingNumber(box) != v) box = plainNumber(v);
  };
  put(1, current.latitude[0], "##0");
  put(2, current.latitude[1], "##0");
  put(3, current.latitude[2], "##0");
  put(4, current.longitude[0], "##0");
  put(5, current.longitude[1], "##0");
  put(6, current.longitude[2], "##0");
  put(7, current.altitude, "#####0.0");
  put(8, current.velocity, "##0.000");
  put(9, current.azimuth, "##0.0");
  put(10, current.elevation, "##0.0");
  return current;
}

std::string launchPresetRow(const std::string& name, const SimState& s, const ParameterEntries& e,
                            std::string& problem) {
  // The triples as typed, not the combined angle: the chooser fills the three
  // boxes, and their reading gives the same angle only from the same three.
  std::array<double, 4> lat{};
  std::array<double, 4> lon{};
  readDms(e.latitude, 90, lat);
  readDms(e.longitude, 180, lon);
  return presetRow(name, {lat[1], lat[2], lat[3]}, {lon[1], lon[2], lon[3]}, s.site_alt, s.launch_speed,
                   s.launch_azimuth, s.launch_elevation, problem);
}

std::string presetUpdateNotice(const std::string& presetsPath) {
  const auto slash = presetsPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : presetsPath.substr(0, slash + 1);
  std::string shipped;
  std::string used;
  if (readBytes(folder + "orbit_pa.shipped.csv", shipped, kPresetsMaxBytes) != FileError::None) return {};
  const bool readable = readBytes(presetsPath, used, kPresetsMaxBytes) == FileError::None;
  if (readable && used == shipped) return {};
  // What an interrupted copy leaves: nothing, NUL bytes, or the shipped file
  // cut off within a line. No teacher saves that.
  const bool damaged = readable && (used.empty() || used.find('\0') != std::string::npos ||
                                    (used.size() < shipped.size() && shipped.compare(0, used.size(), used) == 0 &&
                                     used.back() != '\n'));
  // FNV-1a of the waiting file: told once per shipped version.
  std::uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : shipped) hash = (hash ^ c) * 1099511628211ULL;
  char mark[24];
  std::snprintf(mark, sizeof mark, "%016llx", static_cast<unsigned long long>(hash));
  const std::string seenPath = folder + "orbit_pa.shipped.seen";
  std::string seen;
  if (readBytes(seenPath, seen, 64) == FileError::None && seen == mark) return {};
  writeBytes(seenPath, mark);
  if (damaged) {
    return "orbit_pa.csv が壊れています（空か、途中で切れています）。\r\n"
           "届いたままのプリセットが orbit_pa.shipped.csv にあります。orbit_pa.csv を消して、"
           "orbit_pa.shipped.csv を orbit_pa.csv という名前にしてください。";
  }
  return "新しいプリセットファイル orbit_pa.shipped.csv が届いています。\r\n"
         "編集された orbit_pa.csv はそのまま使います。新しいプリセットを使うときは、"
         "orbit_pa.shipped.csv の行を orbit_pa.csv に写してください。";
}

std::string presetRow(const std::string& name, const std::array<double, 3>& lat, const std::array<double, 3>& lon,
                      double alt, double speed, double azimuth, double elevation, std::string& problem) {
  problem.clear();
  // The reader drops blanks around a field and ends an unquoted field at a
  // comma or a line end; a quoted one runs to the next quote.
  std::string n = name;
  while (!n.empty() && (n.front() == ' ' || n.front() == '\t')) n.erase(n.begin());
  while (!n.empty() && (n.back() == ' ' || n.back() == '\t')) n.pop_back();
  if (n.empty()) {
    problem = "プリセットの名前がありません。";
    return {};
  }
  if (n.find_first_of("\r\n") != std::string::npos) {
    problem = "プリセットの名前に改行は使えません。";
    return {};
  }
  const bool comma = n.find(',') != std::string::npos;
  const bool quote = n.find('"') != std::string::npos;
  if (comma && quote) {
    problem = "プリセットの名前に「,」と「\"」を一緒に使うことはできません。";
    return {};
  }
  if (quote && n.front() == '"') {
    problem = "プリセットの名前を「\"」で始めることはできません。";
    return {};
  }
  std::string row = comma ? "\"" + n + "\"" : n;
  for (double v : {lat[0], lat[1], lat[2], lon[0], lon[1], lon[2], alt, speed, azimuth, elevation}) {
    row += "," + plainNumber(v);
  }
  return row;
}

}  // namespace q7
