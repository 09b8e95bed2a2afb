#pragma once
#include <array>
#include <string>
#include <vector>

#include "sky/passes.h"

namespace q7 {

/// The name a satellite goes by in lists: its set's name, else its
/// catalogue number.
std::string satelliteName(const MeanElements& m);

/// The columns of a pass list, as the passes window and q7orbit's table
/// show them.
enum PassColumn {
  kPassName, kPassRise, kPassRiseDir, kPassTop, kPassTopElevation, kPassTopDir, kPassSet, kPassSetDir, kPassSeen,
  kPassColumns
};
using PassRow = std::array<std::string, kPassColumns>;

/// The columns' headers, and what each means (for a tooltip).
const PassRow& passHeaders();
const PassRow& passHeaderTips();

/// One pass as a row, in Japan Standard Time: the rise with its date
/// ("01-05 19:42", "（出ている）" when it was up at the start), the highest
/// point and the set as clock times ("（まだ）" when still up at the end),
/// 16-point directions, the highest elevation in whole degrees, and
/// 「見える 19:42～19:46」 or 「見えない」.
PassRow passRowTexts(const std::string& name, const Pass& p);

/// The degree text of the lists and the chart: "45°".
std::string passDegreesText(double v);
/// "19:42", Japan Standard Time.
std::string passClockText(SkyTime t);

/// What to tell of one satellite's search besides its passes, in order: a
/// set older than Sky::kOldDays at the start, or than Sky::kUntrustedDays
/// (`ageDays`; NaN for no set),
/// always up, never up, and a satellite that cannot be flown (`model` names
/// what flies it, "SGP4"; "" for the program's own flight, which has ended).
std::vector<std::string> passNotes(const std::string& name, double ageDays, PassOutcome outcome,
                                   const std::string& model);

/// Days from a set's epoch to a moment.
double setAgeDays(const MeanElements& m, SkyTime at);

}  // namespace q7
