// The numeric test, leading-number reading and number patterns.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The first line is the text read, the rest a display pattern.
  const auto nl = input.find('\n');
  const std::string text = input.substr(0, nl);
  const std::string pattern = nl == std::string::npos ? "##0.000" : input.substr(nl + 1, 40);
  const bool numeric = q7::isNumeric(text);
  const double value = q7::leadingNumber(text);
  if (std::isnan(value)) std::abort();  // a reading is a number or ±inf, never NaN
  if (numeric && q7::leadingNumber(q7::toHalfWidthNumber(text)) != value) std::abort();
  const std::string shown = q7::formatNumber(value, pattern);
  (void)q7::plainNumber(value);
  // Whatever a pattern of digits shows reads back as a number.
  if (std::isfinite(value) && pattern == "##0.000" && !q7::isNumeric(shown)) std::abort();
  return 0;
}
