#pragma once
#include <cmath>
#include <string>

namespace q7 {

// Dates and times: the clock's local reading, UTC, Julian dates and the
// day counts they are built on, each conversion written once here.

/// A local date and time as the system clock gives it.
struct LocalDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  /// Offset of local time from UTC in seconds (east positive).
  int utcOffsetSeconds = 0;
  int millisecond = 0;  ///< 0..999, the part of the second the clock gives
};

/// The clock the program reads; tests substitute a fixed one.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime now() const = 0;
};

/// The machine's clock in its local time zone.
class SystemClock : public Clock {
 public:
  LocalDateTime now() const override;
};

/// Days from 1970-01-01 of a Gregorian date (proleptic), any year.
long long daysFromCivil(long long y, int m, int d);
/// The Gregorian date of a day count from 1970-01-01 (its inverse).
void civilFromDays(long long days, int& y, int& m, int& d);

/// A moment in UTC, to the millisecond. second is 60 only inside a leap second.
struct UtcMoment {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

/// The clock's local time turned into UTC with the clock's own offset.
UtcMoment utcOf(const LocalDateTime& local);

/// Reads "YYYY-MM-DDThh:mm:ss[.fff]Z" (the Z may be left out); false when
/// the text is not such a moment. Years far from today are taken (the table
/// of leap seconds only guesses them); 23:59:60 only on a day that ends with
/// a leap second.
bool parseUtc(const std::string& text, UtcMoment& out);

/// Day of the year from the UTC fields, 1.0 at 1 January 00:00: every day
/// counts 86400 s, so a moment of a leap-second day keeps its clock reading.
double dayOfYear(const UtcMoment& t);

/// Julian date (UTC fields, days of 86400 s) as two parts for ERFA.
void julianDateOf(const UtcMoment& t, double& d1, double& d2);

/// A moment as a Julian date (UTC) in two parts, so that milliseconds
/// survive: whole days ending in .5, and the rest in days (0..1).
struct SkyTime {
  double jd = 0;
  double fraction = 0;
};

/// Seconds from a to b.
inline double secondsBetween(SkyTime a, SkyTime b) { return ((b.jd - a.jd) + (b.fraction - a.fraction)) * 86400; }

/// The same moment `seconds` later.
inline SkyTime later(SkyTime t, double seconds) {
  t.fraction += seconds / 86400;
  const double whole = std::floor(t.fraction);
  t.jd += whole;
  t.fraction -= whole;
  return t;
}

/// The moment of a UTC reading.
SkyTime skyTimeOf(const UtcMoment& t);
/// The UTC reading of a moment, to the nearest millisecond (days of 86400 s,
/// as skyTimeOf counts them).
UtcMoment utcOf(SkyTime t);

/// Greenwich mean sidereal angle (rad, 0..2π) by the 1982 formula, UT1 as
/// a Julian date: the angle SGP4's own frame is defined by.
double gmst1982(double jdUt1);

/// "20210914-130542": a reading as file names carry it.
std::string fileStamp(const LocalDateTime& t);

}  // namespace q7
