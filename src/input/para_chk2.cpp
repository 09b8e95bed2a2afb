/*
 * Checks the further-stage burn against the state. Only when all of it passes does it become the
 * burn to fire, by copying it into the launch_* fields. stage2TargetApogeeAnswer checks the apogee
 * prompt's answer against the present radius.
 */
#include "input/para_chk2.h"

#include <cmath>

#include "platform/NumberText.h"

namespace q7 {

std::int16_t para_chk2(SimState& s, const Stage2Entries& e, bool circle, bool bq, Dialogs& dialogs) {
  const auto reject = [&dialogs](const char* text) {
    dialogs.message(text, MsgIcon::Error, "error");
    return std::int16_t{1};
  };
  if (circle) {
    // Circular speed sqrt(gm / r). For example, gm = 398600 and sat_radius = 6778 give about 7.67.
    s.stage2_speed = std::sqrt(s.gm / s.sat_radius);
  } else if (bq) {
    s.stage2_speed = s.sat_speed;
  } else {
    if (!isNumeric(e.velocity)) return reject("速度(第二段)が不正です。");
    s.stage2_speed = leadingNumber(e.velocity);
    // The test is written as a negation, so a NaN also fails.
    if (!(s.stage2_speed > 0)) return reject("速度(第二段)が不正です。");
  }
  if (!isNumeric(e.azimuth)) return reject("方位角(第二段)が不正です。");
  s.stage2_azimuth = leadingNumber(e.azimuth);
  if (s.stage2_azimuth < 0 || s.stage2_azimuth > 360) return reject("方位角(第二段)が不正です。");
  if (circle || bq) {
    s.stage2_elevation = 0;
  } else {
    if (!isNumeric(e.elevation)) return reject("仰角(第二段)が不正です。");
    s.stage2_elevation = leadingNumber(e.elevation);
    if (s.stage2_elevation < 0 || s.stage2_elevation > 90) return reject("仰角(第二段)が不正です。");
  }
  // Reached only after every check, so a rejected burn leaves launch_* as they were.
  s.launch_speed = s.stage2_speed;
  s.launch_azimuth = s.stage2_azimuth;
  s.launch_elevation = s.stage2_elevation;
  return 0;
}

bool stage2TargetApogeeAnswer(SimState& s, const std::string& answer, Dialogs& dialogs) {
  if (answer.empty()) return false;
  if (isNumeric(answer)) {
    s.target_apogee = leadingNumber(answer);
    // Example: with sat_radius 6778, an answer of 6500 is rejected and 42164 is kept.
    if (s.target_apogee > s.sat_radius) return true;
  }
  dialogs.message("遠点距離が不正です。", MsgIcon::Error, "error");
  return false;
}

}  // namespace q7
