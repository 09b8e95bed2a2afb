#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/Dialogs.h"

namespace q7 {

/// Reads the view point window's longitude triple. When it is valid writes
/// the signed decimal longitude and the degrees, minutes and seconds as read
/// (deg) and sets bad to 0; otherwise shows "経度が不正です。", sets bad to 1
/// and leaves the four places as they were.
void vp_lon_chk(const std::array<std::string, 3>& boxes, double& lon, double& deg, double& min,
                double& sec, std::int16_t& bad, Dialogs& dialogs);

/// One click on the preview: 5 degrees east, wrapping by 360 when the whole
/// longitude passes 180 (only the degrees value changes).
void vp_step_east(double& lon, double& deg);

/// What "set" writes into the first-stage window's view-longitude boxes for
/// the degrees, minutes and seconds read by vp_lon_chk: texts that read back
/// as exactly the same longitude.
std::array<std::string, 3> viewLongitudeTexts(double deg, double min, double sec);

}  // namespace q7
