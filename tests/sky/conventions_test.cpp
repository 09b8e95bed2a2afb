// The conventions of the element-set formats at their boundaries: the
// two-digit year's pivot, day 1 of the year and the last day of leap and
// common years, the assumed decimal points and the signed exponents of the
// two-line set, and the 24-column name line; each read back as a number.
//
// Julian dates of 1 January 0h worked out apart from the program, as
// Python's date(y, 1, 1).toordinal() + 1721424.5:
//   1957 2435839.5   1999 2451179.5   2000 2451544.5   2021 2459215.5
//   2056 2471998.5   1900 2415020.5
#include <gtest/gtest.h>

#include <cmath>
#include <ios>
#include <iterator>
#include <string>
#include <vector>

#include "sky/elementsets.h"
#include "sky/standard.h"

namespace q7 {
namespace {

const char* const kLine1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
const char* const kLine2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

/// The set with `field` put in at `column` (from 0) of line `which`.
ElementSetFile readWith(int which, size_t column, const std::string& field) {
  std::string l1 = kLine1;
  std::string l2 = kLine2;
  (which == 1 ? l1 : l2).replace(column, field.size(), field);
  return readElementSets(l1 + "\n" + l2 + "\n");
}

/// One epoch case: the set read with its epoch as a Julian date split in
/// whole days and the rest, or (jd 0) refused for `refusal` alone.
struct EpochCase {
  const char* epoch;
  double jd;
  double fraction;
};

void expectEpoch(const ElementSetFile& f, const EpochCase& c, const char* refusal) {
  SCOPED_TRACE(c.epoch);
  if (c.jd == 0) {
    EXPECT_TRUE(f.sets.empty());
    ASSERT_EQ(f.faults.size(), 1U);
    EXPECT_EQ(f.faults[0].reason, refusal);
    return;
  }
  ASSERT_EQ(f.sets.size(), 1U);
  EXPECT_EQ(f.sets[0].epochJd, c.jd) << std::fixed << f.sets[0].epochJd << " for " << c.jd;
  EXPECT_NEAR(f.sets[0].epochJdFraction, c.fraction, 1e-12);
}

TEST(TwoLineConventions, TheTwoDigitYearPivotsAt57AndTheDayCountsFromOne) {
  // The epoch in columns 19-32.
  const EpochCase cases[] = {
      {"57001.00000000", 2435839.5, 0},        // 1957, Sputnik's year
      {"57277.50000000", 2435839.5 + 276, 0.5},  // 4 October 1957 (31+28+31+30+31+30+31+31+30 + 4 = 277)
      {"56001.00000000", 2471998.5, 0},        // 2056, not 1956
      {"99001.00000000", 2451179.5, 0},        // 1999
      {"00001.00000000", 2451544.5, 0},        // 2000
      {"21001.00000000", 2459215.5, 0},        // day 1 is 1 January at 0h
      {"21001.25000000", 2459215.5, 0.25},
      {"21000.99930556", 0, 0},                // no day 0
      {"21365.99999999", 2459215.5 + 364, 0.99999999},  // 2021's last day
      {"21366.00000000", 0, 0},                // a common year has no day 366
      {"56366.50000000", 2471998.5 + 365, 0.5},  // 2056 is a leap year
      {"57366.50000000", 0, 0},                // 1957 is not: the leap test reads 57 as 1957 too
      {"00366.50000000", 2451544.5 + 365, 0.5},  // 2000 is (divisible by 400)
      {"99366.00000000", 0, 0},
  };
  for (const EpochCase& c : cases) expectEpoch(readWith(1, 18, c.epoch), c, "元期が読めません。");
  // The same pivot where the Julian date is asked for directly.
  double jd = 0, fraction = 0;
  tleEpochJd(57, 1.0, jd, fraction);
  EXPECT_EQ(jd, 2435839.5);
  tleEpochJd(56, 1.0, jd, fraction);
  EXPECT_EQ(jd, 2471998.5);
}

TEST(TwoLineConventions, AssumedPointsAndSignedExponents) {
  struct Case {
    int line;
    size_t column;
    const char* field;
    double MeanElements::*member;
    double value;  // by hand from the field
  };
  const Case cases[] = {
      // B* (columns 54-61): sign, five digits after an assumed point, signed exponent.
      {1, 53, "-11606-4", &MeanElements::bstar, -0.11606e-4},
      {1, 53, " 11606-4", &MeanElements::bstar, 0.11606e-4},
      {1, 53, "+11606-4", &MeanElements::bstar, 0.11606e-4},
      {1, 53, " 12345+1", &MeanElements::bstar, 1.2345},
      {1, 53, " 50000-9", &MeanElements::bstar, 0.5e-9},
      {1, 53, "-10000+0", &MeanElements::bstar, -0.1},
      {1, 53, " 00000+0", &MeanElements::bstar, 0},
      // The second derivative of the mean motion (columns 45-52), the same form.
      {1, 44, " 12345-5", &MeanElements::meanMotionDdot, 0.12345e-5},
      {1, 44, "-12345+2", &MeanElements::meanMotionDdot, -12.345},
      // Its first derivative (columns 34-43) has its point written.
      {1, 33, "-.00002182", &MeanElements::meanMotionDot, -0.00002182},
      {1, 33, " .12345678", &MeanElements::meanMotionDot, 0.12345678},
      {1, 33, "+.00000001", &MeanElements::meanMotionDot, 1e-8},
      // The eccentricity (columns 27-33): seven digits after an assumed point.
      {2, 26, "0000001", &MeanElements::eccentricity, 1e-7},
      {2, 26, "1000000", &MeanElements::eccentricity, 0.1},
      {2, 26, "9999999", &MeanElements::eccentricity, 0.9999999},
  };
  for (const Case& c : cases) {
    const ElementSetFile f = readWith(c.line, c.column, c.field);
    ASSERT_EQ(f.sets.size(), 1U) << c.field;
    EXPECT_NEAR(f.sets[0].*c.member, c.value, 1e-15 + 1e-12 * std::abs(c.value)) << c.field;
  }
  struct Bad {
    int line;
    size_t column;
    const char* field;
    const char* reason;
  };
  const Bad bad[] = {
      {1, 53, " 12345 4", "抗力項（B*）が読めません。"},    // no exponent sign
      {1, 53, " 1234x-4", "抗力項（B*）が読めません。"},
      {1, 44, " 12345-x", "平均運動の2階変化率が読めません。"},
      {2, 26, "-000001", "離心率が読めません。"},           // no sign: the point comes first
      {2, 26, "0.00067", "離心率が読めません。"},           // nor a written point
  };
  for (const Bad& b : bad) {
    const ElementSetFile f = readWith(b.line, b.column, b.field);
    EXPECT_TRUE(f.sets.empty()) << b.field;
    ASSERT_EQ(f.faults.size(), 1U) << b.field;
    EXPECT_EQ(f.faults[0].reason, b.reason) << b.field;
  }
}

TEST(TwoLineConventions, TheNameLineIsTwentyFourColumnsTrimmed) {
  struct Case {
    std::string line;
    std::string name;
  };
  const Case cases[] = {
      {"ISS (ZARYA)             ", "ISS (ZARYA)"},                  // padded to 24 columns
      {"ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVWX"},     // all 24 used: kept whole
      {"0 ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVWX"},   // "0 " before it
      {"0 SPUTNIK 1\r", "SPUTNIK 1"},
  };
  for (const Case& c : cases) {
    const ElementSetFile f = readElementSets(c.line + "\n" + kLine1 + "\n" + kLine2 + "\n");
    ASSERT_EQ(f.sets.size(), 1U) << c.line;
    EXPECT_EQ(f.sets[0].name, c.name) << c.line;
  }
}

TEST(TwoLineConventions, WhatTheProgramWritesAtEitherEndOfTheCenturyReadsBackToItsDate) {
  // The first and the last moment a two-line set can carry.
  const UtcMoment ends[] = {{1957, 1, 1, 0, 0, 0, 0}, {1957, 10, 4, 12, 0, 0, 0}, {2056, 12, 31, 18, 0, 0, 0},
                            {2000, 12, 31, 6, 0, 0, 0}};
  const double jd[] = {2435839.5, 2435839.5 + 276, 2471998.5 + 365, 2451544.5 + 365};
  const double fraction[] = {0, 0.5, 0.75, 0.25};
  for (size_t k = 0; k < std::size(ends); ++k) {
    StandardElements e;
    e.epoch = ends[k];
    e.epochYearDay = dayOfYear(e.epoch);
    e.inclination = 51.6;
    e.eccentricity = 0.001;
    e.meanMotion = 15.5;
    const std::vector<std::string> lines = standardTleLines(e, 1);
    const ElementSetFile f = readElementSets(lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
    ASSERT_EQ(f.sets.size(), 1U) << lines[1];
    EXPECT_EQ(f.sets[0].epochJd, jd[k]) << lines[1];
    EXPECT_NEAR(f.sets[0].epochJdFraction, fraction[k], 1e-8) << lines[1];
  }
}

TEST(OmmConventions, DayOfTheYearAndTheLeapYearsOfTheCalendar) {
  const EpochCase cases[] = {
      {"2000-001T00:00:00", 2451544.5, 0},        // day 1 is 1 January
      {"2000-366T12:00:00", 2451544.5 + 365, 0.5},  // 2000 is a leap year
      {"2021-366T00:00:00", 0, 0},
      {"2021-000T00:00:00", 0, 0},
      {"1900-001T00:00:00", 2415020.5, 0},
      {"1900-366T00:00:00", 0, 0},                // 1900 is not (divisible by 100)
      {"2000-02-29T00:00:00", 2451544.5 + 59, 0},
      {"1900-02-29T00:00:00", 0, 0},
      {"2021-12-31T23:59:59.5", 2459215.5 + 364, 86399.5 / 86400},
  };
  for (const EpochCase& c : cases) {
    const std::string text = std::string("OBJECT_NAME,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
                                         "ARG_OF_PERICENTER,MEAN_ANOMALY,NORAD_CAT_ID,BSTAR\n"
                                         "X,") +
                             c.epoch + ",15.5,.001,51.6,0,0,0,1,0\n";
    expectEpoch(readElementSets(text), c, "EPOCH が読めません。");
  }
}

TEST(ElementSetForms, EveryFieldReadsBackFromBothFormsTheProgramWrites) {
  // Values told apart from one another and written exactly in either form
  // (four decimals for the angles, seven for the eccentricity, eight for the
  // mean motion), so a field read into its neighbour shows.
  StandardElements e;
  e.epoch = {2021, 9, 14, 4, 5, 0, 0};
  e.epochYearDay = dayOfYear(e.epoch);
  e.inclination = 44.2061;
  e.raan = 120.5;
  e.eccentricity = 0.7080128;
  e.argPerigee = 55.3498;
  e.meanAnomaly = 10.25;
  e.meanMotion = 2.68919166;
  const SatelliteId id{"TWIN TEST", 4242};
  const std::vector<std::string> tle = standardTleLines(e, id);
  const std::string forms[] = {tle[0] + "\n" + tle[1] + "\n" + tle[2] + "\n", ommXml(e, id)};
  for (const std::string& text : forms) {
    const ElementSetFile f = readElementSets(text);
    ASSERT_EQ(f.sets.size(), 1U) << text;
    const MeanElements& m = f.sets[0];
    const std::string form = text.substr(0, 20);
    EXPECT_EQ(m.name, "TWIN TEST") << form;
    EXPECT_EQ(m.catalogNumber, 4242) << form;
    // 2021-09-14 is JD 2459471.5; 04:05 is 14700 s into it.
    EXPECT_EQ(m.epochJd, 2459471.5) << form;
    EXPECT_NEAR(m.epochJdFraction, 14700.0 / 86400, 1e-8) << form;
    EXPECT_NEAR(m.inclination, 44.2061, 1e-12) << form;
    EXPECT_NEAR(m.raan, 120.5, 1e-12) << form;
    EXPECT_NEAR(m.eccentricity, 0.7080128, 1e-15) << form;
    EXPECT_NEAR(m.argPerigee, 55.3498, 1e-12) << form;
    EXPECT_NEAR(m.meanAnomaly, 10.25, 1e-12) << form;
    EXPECT_NEAR(m.meanMotion, 2.68919166, 1e-12) << form;
    EXPECT_EQ(m.bstar, 0) << form;
  }
}

}  // namespace
}  // namespace q7
