#pragma once
#include <cstdint>
#include <string_view>

#include "state/SimState.h"
#include "state/time.h"

namespace q7 {

/// Whether a burn point may be armed: not while a reached burn waits for
/// its further-stage window.
inline bool burnArmable(const SimState& s) { return s.stage_state == kStageFirst || s.stage_state == kStageFurther; }

/// Whether the present leg began at a burn (reached or started): its points
/// are turned by plane_offset in the 2D view and the blue marker's longitude
/// is taken back by the Earth's turn at the burn.
inline bool legAfterBurn(const SimState& s) {
  return s.stage_state == kStageBurnReached || s.stage_state == kStageFurther;
}

/// The Earth's turn since the launch at sim_time, deg, 0 <= angle < 360.
double earthAngleAt(const SimState& s);

/// A longitude (deg) taken back by a turn, folded once by 360 below −360 and
/// once more below −180 (−180 itself stays).
double foldWestward(double lon);


/// Arcsine in radians, -π/2..π/2; arguments beyond ±1 (rounding) give the end value.
double Asin(double x);

/// Arccosine in radians, 0..π; arguments beyond ±1 (rounding) give the end value.
double Acos(double x);

/// Latitude and longitude in degrees of a point (km) in an Earth-centred frame
/// with +y to the north pole, +z to longitude 0 and +x to longitude 90 east.
/// The longitude lies in -180 < lon <= 180.
void XYZ2LATLON(double x, double y, double z, double& lat, double& lon);

/// Flight azimuth (deg, counter-clockwise from east) of an orbit of inclination
/// inc (deg) at latitude lat_ahead: 0..180 while the latitude grows or stays
/// (lat_ahead - lat_now >= 0), 180..360 while it falls.
void azimuthset2(double lat_ahead, double lat_now, double inc, double& az);

/// Julian date (days) of a Gregorian date and clock time; with zone 1 the time
/// is taken as UTC+9 and turned into UT. Resolution of a minute.
double GD2JD(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t hour,
             std::int16_t minute, std::int16_t zone);

/// Splits a text such as "2021/09/14" (separators "/" or "-") or "13:05:42"
/// (separator ":") into three parts, each the leading number of its text
/// rounded to an integer, 0 when there is none.
void splitDateTimeText(std::string_view text, std::string_view separators,
                       std::array<std::int16_t, 4>& parts);

/// Reads the clock into date_parts (year, month, day) and time_parts (hour,
/// minute, second). The parts go through the text split in a fixed
/// "yyyy/MM/dd" and "HH:mm:ss" form, whatever the desktop's date format.
void DT_set(SimState& s, const Clock& clock);

}  // namespace q7
