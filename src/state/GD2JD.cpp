/*
 * Julian date from a calendar date and time, with the Gregorian century correction applied through
 * C.
 */
#include <cmath>

#include "state/helpers.h"

namespace q7 {

double GD2JD(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t hour,
             std::int16_t minute, std::int16_t zone) {
  double Y = year;
  double M = month;
  // January and February count as months 13 and 14 of the year before, so the leap day falls at
  // the counted year's end.
  if (month <= 2) {
    Y = year - 1;
    M = month + 12;
  }
  const double C = std::floor(Y / 100);
  double J = std::floor(Y * 365.25) - C + std::floor(C / 4);
  J = J + std::floor(30.6001 * (M + 1)) + day + hour / 24.0 + minute / 1440.0 + 1720996.5;
  if (zone == 1) J = J - 9.0 / 24;
  return J;
}

}  // namespace q7
