// The presets reader and choosing each preset read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "input/presets.h"
#include "state/start.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // State kept across runs and set up once by startState; each run then reads its presets over it.
  static q7::SimState s;
  static bool started = false;
  if (!started) {
    q7::startState(s);
    started = true;
  }
  q7::FieldReader r = q7::FieldReader::fromText(std::string(reinterpret_cast<const char*>(data), size));
  q7::readPresets(s, r);
  // Whatever the input, preset_count must stay within 0 to kMaxPresets.
  if (s.preset_count < 0 || s.preset_count > q7::kMaxPresets) std::abort();
  const q7::ParameterEntries defaults = q7::initTexts(s).parameter;
  // Items from -1 to preset_count reach one past each end of the list, so choosePreset is also
  // tried out of range.
  for (int item = -1; item <= s.preset_count; ++item) (void)q7::choosePreset(s, item, defaults);
  (void)q7::presetTooltip(s);
  return 0;
}
