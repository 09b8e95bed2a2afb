#include "input/presets.h"

#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace q7 {

void readPresets(SimState& s, const std::string& path) {
  FieldReader r(path);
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
    if (!f[field].empty()) box = formatNumber(leadingNumber(f[field]), pattern);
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

}  // namespace q7
