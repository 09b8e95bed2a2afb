/*
 * Reads the first-stage window's texts into the simulation state one field at a time and stops at
 * the first bad field with an error message. Angles arrive as degree, minute and second triples,
 * which readDms combines. Once every field passes, site_point_set turns the launch site into an
 * offset from origin_point.
 */
#include "input/para_chk.h"

#include <cmath>

#include "platform/NumberText.h"

namespace q7 {

namespace {

/// One box read as a number; false when it is not numeric.
bool readNumber(const std::string& text, double& value) {
  if (!isNumeric(text)) return false;
  value = leadingNumber(text);
  return true;
}

void reject(Dialogs& dialogs, const char* text) {
  dialogs.message(text, MsgIcon::Error, "error");
}

}  // namespace

// Example with L = 90: "-35", "30", "0" read as -35, 30 and 0 and combine to -35.5. "90", "30",
// "0" passes each box but combines to 90.5, so it fails the final test.
bool readDms(const std::array<std::string, 3>& boxes, double L, std::array<double, 4>& W) {
  if (!readNumber(boxes[0], W[1]) || W[1] < -L || W[1] > L) return false;
  if (!readNumber(boxes[1], W[2]) || W[2] < 0 || W[2] >= 60) return false;
  if (!readNumber(boxes[2], W[3]) || W[3] < 0 || W[3] >= 60) return false;
  // The sign comes from the degrees alone; minus zero counts as not negative.
  W[0] = W[1] >= 0 ? W[1] + W[2] / 60 + W[3] / 3600 : W[1] - W[2] / 60 - W[3] / 3600;
  return W[0] >= -L && W[0] <= L;
}

void site_point_set(SimState& s) {
  auto& P = s.origin_point;
  auto& T = s.site_point;
  // The first turn is about the x axis by minus the latitude, the second about the y axis by the
  // longitude. With site_lat and site_lon both 0, neither turn moves P's column 0, so the offset
  // in column 0 is zero.
  const double a = s.site_lat / -180 * s.pi;
  const double x1 = P[1][0];
  const double y1 = P[2][0] * std::cos(a) - P[3][0] * std::sin(a);
  const double z1 = P[2][0] * std::sin(a) + P[3][0] * std::cos(a);
  T[1][1] = x1;
  T[2][1] = y1;
  T[3][1] = z1;
  const double b = s.site_lon / 180 * s.pi;
  const double x2 = z1 * std::sin(b) + x1 * std::cos(b);
  const double y2 = y1;
  const double z2 = z1 * std::cos(b) - x1 * std::sin(b);
  T[1][2] = x2;
  T[2][2] = y2;
  T[3][2] = z2;
  T[1][0] = x2 - P[1][0];
  T[2][0] = y2 - P[2][0];
  T[3][0] = z2 - P[3][0];
}

std::int16_t para_chk(SimState& s, const ParameterEntries& e, Dialogs& dialogs) {
  double v = 0;
  // lat_dms and lon_dms are reused for the view point below, so after a pass they hold the view
  // point's triples, not the site's.
  if (!readDms(e.latitude, 90, s.lat_dms)) {
    reject(dialogs, "緯度(位置)が不正です。");
    return 1;
  }
  s.site_lat = s.lat_dms[0];
  if (!readDms(e.longitude, 180, s.lon_dms)) {
    reject(dialogs, "経度(位置)が不正です。");
    return 1;
  }
  s.site_lon = s.lon_dms[0];
  // The comma stores v before the range test, so an out-of-range number stays in the state even
  // when it is rejected. A non-numeric text leaves the field unchanged.
  if (!readNumber(e.altitude, v) || (s.site_alt = v, v < 0 || v > 50000)) {
    reject(dialogs, "高度(位置)が不正です。");
    return 1;
  }
  if (!readNumber(e.velocity, v) || (s.launch_speed = v, v <= 0)) {
    reject(dialogs, "速度(第一段)が不正です。");
    return 1;
  }
  if (!readNumber(e.azimuth, v) || (s.launch_azimuth = v, v < 0 || v > 360)) {
    reject(dialogs, "方位角(第一段)が不正です。");
    return 1;
  }
  if (!readNumber(e.elevation, v) || (s.launch_elevation = v, v < 0 || v > 90)) {
    reject(dialogs, "仰角(第一段)が不正です。");
    return 1;
  }
  if (!readDms(e.vlatitude, 90, s.lat_dms)) {
    reject(dialogs, "緯度(視点)が不正です。");
    return 1;
  }
  s.view_lat = s.lat_dms[0];
  if (!readDms(e.vlongitude, 180, s.lon_dms)) {
    reject(dialogs, "経度(視点)が不正です。");
    return 1;
  }
  s.view_lon = s.lon_dms[0];
  // Reached only when every field has passed.
  site_point_set(s);
  return 0;
}

bool targetApogeeAnswer(SimState& s, const std::string& answer, Dialogs& dialogs) {
  if (answer.empty()) return false;
  if (isNumeric(answer)) {
    s.target_apogee = leadingNumber(answer);
    if (s.target_apogee > 0) return true;
  }
  dialogs.message("遠点距離が不正です。", MsgIcon::Error, "error");
  return false;
}

}  // namespace q7
