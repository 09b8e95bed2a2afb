#pragma once
#include <string>
#include <vector>

#include "platform/FileError.h"
#include "state/SimState.h"
#include "state/helpers.h"

namespace q7 {

/// Reads the clock into date_parts and time_parts and sets jd_year_start
/// (1 January 00:00 UT of the local year) and jd_now (the clock minute in UT),
/// using the clock's own offset from UTC.
void setEpoch(SimState& s, const Clock& clock);

/// The three lines of a two-line element set of the current orbit: stage 1
/// is "Q7 SAT #1" with catalogue number 99991, a further stage "Q7 SAT #2"
/// with 99992. Needs setEpoch first.
std::vector<std::string> tleLines(const SimState& s, int stage);

/// The file a stage's element set goes to.
std::string tleFileName(int stage);

/// Sets the epoch and writes the element set into `folder` (the working
/// directory when empty), replacing the file as a whole.
FileError writeTle(SimState& s, const Clock& clock, int stage, const std::string& folder);

}  // namespace q7
