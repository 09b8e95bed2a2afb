/*
 * Converts between the clock's local reading, UTC fields, day counts from 1970-01-01 and two-part
 * Julian dates, and gives the sidereal angle. The date conversions go through daysFromCivil and
 * civilFromDays. Days always count 86400 s, so a second of 60 matters only when parseUtc checks
 * it.
 */
#include "state/time.h"

#include <erfa.h>

#include <cstdio>
#include <ctime>
#include <regex>

namespace q7 {

LocalDateTime SystemClock::now() const {
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  const std::time_t t = now.tv_sec;
  std::tm local{};
  // localtime_r and tm_gmtoff come from POSIX rather than standard C++; the millisecond is the
  // clock's nanoseconds truncated.
  localtime_r(&t, &local);
  LocalDateTime d;
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.second = local.tm_sec;
  d.utcOffsetSeconds = static_cast<int>(local.tm_gmtoff);
  d.millisecond = static_cast<int>(now.tv_nsec / 1000000);
  return d;
}

long long daysFromCivil(long long y, int m, int d) {
  // The year is counted from March so that the leap day ends it, and era is the 400-year cycle of
  // 146097 days, floored for negative years. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe
  // 135080, and 4·146097 + 135080 − 719468 = 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  // Subtracting 146096 before dividing floors the era for days before 0000-03-01, because C++
  // division truncates towards zero.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

namespace {

double secondsOfDay(const UtcMoment& t) {
  return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
}

}  // namespace

UtcMoment utcOf(const LocalDateTime& local) {
  const long long local_s = daysFromCivil(local.year, local.month, local.day) * 86400LL + local.hour * 3600LL +
                            local.minute * 60LL + local.second;
  const long long utc_s = local_s - local.utcOffsetSeconds;
  // Floor division by hand: local 1970-01-01 08:00 at offset +9 h gives utc_s −3600, so day 0 with
  // rest −3600 becomes day −1 with 82800 s, which is 1969-12-31 23:00.
  long long days = utc_s / 86400;
  long long rest = utc_s % 86400;
  if (rest < 0) {
    rest += 86400;
    days -= 1;
  }
  UtcMoment out;
  civilFromDays(days, out.year, out.month, out.day);
  out.hour = static_cast<int>(rest / 3600);
  out.minute = static_cast<int>(rest / 60 % 60);
  out.second = static_cast<int>(rest % 60);
  out.millisecond = local.millisecond;
  return out;
}

bool parseUtc(const std::string& text, UtcMoment& out) {
  static const std::regex form(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d{1,3})?Z?)");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return false;
  UtcMoment t{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])};
  if (m[7].matched) {
    std::string digits = m[7].str().substr(1);
    // The fraction is padded to three digits, so .5 becomes 500 ms.
    digits.resize(3, '0');
    t.millisecond = std::stoi(digits);
  }
  if (t.hour > 23 || t.minute > 59 || t.second > 60) return false;
  double d1 = 0;
  double d2 = 0;
  // ERFA answers +1 for a year its leap-second table can only guess (before
  // 1960, or some years after its release): a warning, not a fault. +2 is a
  // second 60 on a day without a leap second.
  const int status = eraDtf2d("UTC", t.year, t.month, t.day, t.hour, t.minute, t.second, &d1, &d2);
  // A negative status is a field ERFA rejects, such as month 13 or 31 April. The Julian date it
  // computes is not used.
  if (status < 0 || (status & 2) != 0) return false;
  out = t;
  return true;
}

double dayOfYear(const UtcMoment& t) {
  // 1 February 12:00 gives 31 + 1 + 0.5 = 32.5.
  return static_cast<double>(daysFromCivil(t.year, t.month, t.day) - daysFromCivil(t.year, 1, 1)) + 1 +
         secondsOfDay(t) / 86400;
}

void julianDateOf(const UtcMoment& t, double& d1, double& d2) {
  // 1970-01-01 is JD 2440587.5.
  d1 = 2440587.5 + static_cast<double>(daysFromCivil(t.year, t.month, t.day));
  d2 = secondsOfDay(t) / 86400;
}

SkyTime skyTimeOf(const UtcMoment& t) {
  SkyTime out;
  julianDateOf(t, out.jd, out.fraction);
  return out;
}

UtcMoment utcOf(SkyTime t) {
  // Milliseconds from 1970-01-01 (JD 2440587.5); jd holds whole days.
  constexpr long long kDayMs = 86400000;
  // Rounding the fraction to whole milliseconds can give a full day, which the division below
  // carries into days.
  const long long ms = std::llround(t.jd - 2440587.5) * kDayMs + std::llround(t.fraction * kDayMs);
  long long days = ms / kDayMs;
  long long rest = ms % kDayMs;
  if (rest < 0) {
    rest += kDayMs;
    days -= 1;
  }
  UtcMoment out;
  civilFromDays(days, out.year, out.month, out.day);
  out.hour = static_cast<int>(rest / 3600000);
  out.minute = static_cast<int>(rest / 60000 % 60);
  out.second = static_cast<int>(rest / 1000 % 60);
  out.millisecond = static_cast<int>(rest % 1000);
  return out;
}

std::string fileStamp(const LocalDateTime& t) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return stamp;
}

double gmst1982(double jdUt1) {
  constexpr double kPi = 3.14159265358979323846;
  constexpr double kTwoPi = 2 * kPi;
  const double t = (jdUt1 - 2451545.0) / 36525.0;
  double seconds = -6.2e-6 * t * t * t + 0.093104 * t * t + (876600.0 * 3600 + 8640184.812866) * t + 67310.54841;
  // One second of sidereal time is 1/240 degree. Before about the start of 2000 the seconds are
  // negative, and fmod keeps that sign, hence the correction.
  double a = std::fmod(seconds * (kPi / 180) / 240.0, kTwoPi);
  if (a < 0) a += kTwoPi;
  return a;
}

}  // namespace q7
