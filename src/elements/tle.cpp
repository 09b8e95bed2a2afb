/*
 * Writes a two-line element set of the current orbit. setEpoch reads the clock into a UT Julian
 * date and the start of the year. tleLines formats the elements around that epoch into a name line
 * and two fixed-width lines. writeTle does both in order and writes the three lines to the stage's
 * file.
 */
#include "elements/tle.h"

#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace q7 {

void setEpoch(SimState& s, const Clock& clock) {
  const LocalDateTime now = clock.now();
  DT_set(s, clock);
  // The UTC offset in days, subtracted to turn local time into UT; an offset of +9 h is 0.375
  // days.
  const double offsetDays = now.utcOffsetSeconds / 86400.0;
  s.jd_year_start = GD2JD(s.date_parts[1], 1, 1, 0, 0, 0);
  // Seconds are taken as 0, so the epoch is the clock minute.
  s.jd_now = GD2JD(s.date_parts[1], s.date_parts[2], s.date_parts[3], s.time_parts[1], s.time_parts[2], 0) -
             offsetDays;
}

std::vector<std::string> tleLines(const SimState& s, int stage) {
  const bool first = stage == 1;
  const std::string name = first ? "Q7 SAT #1" : "Q7 SAT #2";
  const std::string number = first ? "99991" : "99992";
  std::string line1 = "1 " + number + "U 99999A   ";
  // The year as years since 2000, two digits.
  line1 += formatNumber(s.date_parts[1] - 2000, "00");
  // Day of the year counted from 1, with the fraction of the day after the point.
  line1 += formatNumber(s.jd_now - s.jd_year_start + 1, "000.00000000");
  line1 += "  .00000000 000000-0 000000-4 0 9999?";
  std::string line2 = "2 " + number + " ";
  line2 += formatNumber(s.inclination, "000.0000 ");
  line2 += formatNumber(s.node_lon, "000.0000 ");
  // Eccentricity as seven digits with an implied leading point: 0.0012345 gives 0012345.
  line2 += formatNumber(s.eccentricity * 1e7, "0000000 ");
  line2 += formatNumber(s.perigee_arg, "000.0000 ");
  // The mean anomaly is written as 0.
  line2 += formatNumber(0, "000.0000 ");
  // Revolutions per day from the period in seconds; 5400 s gives 16.
  line2 += formatNumber(86400 / s.period, "00.00000000");
  line2 += "00000?";
  return {name, line1, line2};
}

std::string tleFileName(int stage) { return stage == 1 ? "TLE_Q7_1.txt" : "TLE_Q7_2.txt"; }

FileError writeTle(SimState& s, const Clock& clock, int stage, const std::string& folder) {
  setEpoch(s, clock);
  // An empty folder leaves a bare name relative to the working directory.
  const std::string path = folder.empty() ? tleFileName(stage) : folder + "/" + tleFileName(stage);
  return writeLines(path, tleLines(s, stage));
}

}  // namespace q7
