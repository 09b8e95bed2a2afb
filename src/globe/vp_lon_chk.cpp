/*
 * Checks the view point's longitude boxes, turns the degrees back into box texts, and steps the
 * longitude east.
 */
#include "globe/vp_lon_chk.h"

#include "input/para_chk.h"
#include "platform/NumberText.h"

namespace q7 {

void vp_lon_chk(const std::array<std::string, 3>& boxes, double& lon, double& deg, double& min,
                double& sec, std::int16_t& bad, Dialogs& dialogs) {
  bad = 0;
  std::array<double, 4> parts{};
  if (!readDms(boxes, 180, parts)) {
    dialogs.message("経度が不正です。", MsgIcon::Error, "error");
    bad = 1;
    return;
  }
  lon = parts[0];
  deg = parts[1];
  min = parts[2];
  sec = parts[3];
}

std::array<std::string, 3> viewLongitudeTexts(double deg, double min, double sec) {
  return {plainNumber(deg), plainNumber(min), plainNumber(sec)};
}

void vp_step_east(double& lon, double& deg) {
  lon += 5;
  deg += 5;
  // e.g. lon 178 becomes 183, then -177; deg moves by the same amounts, and min and sec are
  // untouched.
  if (lon > 180) {
    lon -= 360;
    deg -= 360;
  }
}

}  // namespace q7
