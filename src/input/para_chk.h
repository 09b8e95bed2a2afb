#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/Dialogs.h"
#include "state/SimState.h"
#include "state/init.h"

namespace q7 {

/// Reads a degrees-minutes-seconds triple with limit L (90 or 180 degrees)
/// into W ([1..3] as read, [0] the signed angle). False at the first failed
/// step: a box that is not numeric, degrees outside -L..L, minutes or seconds
/// outside 0..<60, or a combined angle outside -L..L.
bool readDms(const std::array<std::string, 3>& boxes, double L, std::array<double, 4>& W);

/// Launch-site offset: column 0 of site_point becomes the launch site on the
/// surface (site_lat, site_lon) minus column 0 of origin_point, km in the
/// non-rotating frame; columns 1 and 2 hold the two turns on the way.
void site_point_set(SimState& s);

/// Checks the first-stage entries in their fixed order and stores them in the
/// state. 0 when all are valid; 1 after the message of the first entry at
/// fault (error icon, title "error"), with the entries left as typed.
std::int16_t para_chk(SimState& s, const ParameterEntries& e, Dialogs& dialogs);

/// Handles the answer of the target-apogee input box. Returns whether the
/// check box stays checked: an empty answer (Cancel) unchecks silently, a
/// positive number is kept in target_apogee (km), anything else shows
/// "遠点距離が不正です。" and unchecks.
bool targetApogeeAnswer(SimState& s, const std::string& answer, Dialogs& dialogs);

}  // namespace q7
