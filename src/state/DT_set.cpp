/*
 * Reads the clock into the state's date and time parts. It first writes them as fixed text and
 * then splits that text, so both go through the same parsing as typed input.
 */
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/NumberText.h"
#include "state/helpers.h"

namespace q7 {


void splitDateTimeText(std::string_view text, std::string_view separators,
                       std::array<std::int16_t, 4>& parts) {
  size_t pos = 0;
  for (int k = 1; k <= 3; ++k) {
    std::string_view part;
    if (pos <= text.size()) {
      // The third part takes the rest of the text without looking for a separator.
      const size_t sep = k < 3 ? text.find_first_of(separators, pos) : std::string_view::npos;
      part = sep == std::string_view::npos ? text.substr(pos) : text.substr(pos, sep - pos);
      // Setting pos past the end marks the text used up, so any later part reads an empty view and
      // becomes 0.
      pos = sep == std::string_view::npos ? text.size() + 1 : sep + 1;
    }
    // Only indices 1..3 are written; index 0 keeps its value.
    parts[static_cast<size_t>(k)] = static_cast<std::int16_t>(std::lround(leadingNumber(part)));
  }
}

void DT_set(SimState& s, const Clock& clock) {
  const LocalDateTime now = clock.now();
  char date[32];
  char time[32];
  std::snprintf(date, sizeof date, "%04d/%02d/%02d", now.year, now.month, now.day);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  splitDateTimeText(date, "/-", s.date_parts);
  splitDateTimeText(time, ":", s.time_parts);
}

}  // namespace q7
