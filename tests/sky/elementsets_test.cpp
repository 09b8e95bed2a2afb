#include "sky/elementsets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sky/standard.h"

namespace q7 {
namespace {

const char* const kIss1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
const char* const kIss2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

TEST(ElementSets, TwoLineSetFields) {
  const ElementSetFile f = readElementSets(std::string("ISS (ZARYA)\r\n") + kIss1 + "\r\n" + kIss2 + "\r\n");
  ASSERT_EQ(f.sets.size(), 1U);
  EXPECT_TRUE(f.faults.empty());
  const MeanElements& m = f.sets[0];
  EXPECT_EQ(m.name, "ISS (ZARYA)");
  EXPECT_EQ(m.catalogNumber, 25544);
  // 2008-01-01 0h is JD 2451544.5 + 2922 (eight years, two of them leap)
  // = 2454466.5; day 264.51782528 is 263 days and 0.51782528 later.
  EXPECT_DOUBLE_EQ(m.epochJd, 2454466.5 + 263);
  EXPECT_NEAR(m.epochJdFraction, 0.51782528, 1e-12);
  EXPECT_DOUBLE_EQ(m.inclination, 51.6416);
  EXPECT_DOUBLE_EQ(m.raan, 247.4627);
  EXPECT_DOUBLE_EQ(m.eccentricity, 0.0006703);
  EXPECT_DOUBLE_EQ(m.argPerigee, 130.5360);
  EXPECT_DOUBLE_EQ(m.meanAnomaly, 325.0288);
  EXPECT_DOUBLE_EQ(m.meanMotion, 15.72125391);
  EXPECT_DOUBLE_EQ(m.meanMotionDot, -0.00002182);
  EXPECT_DOUBLE_EQ(m.bstar, -0.11606e-4);
}

TEST(ElementSets, FormsAndFaultsByLine) {
  struct Case {
    std::string text;
    std::vector<long> numbers;
    std::vector<std::string> names;
    std::vector<std::pair<int, std::string>> faults;
  };
  const std::string iss = std::string(kIss1) + "\n" + kIss2 + "\n";
  std::string alpha5 = iss;
  // Catalogue numbers from 100000 start with a letter: A = 10, so A0001 = 100001.
  for (size_t at = alpha5.find("25544"); at != std::string::npos; at = alpha5.find("25544")) {
    alpha5.replace(at, 5, "A0001");
  }
  std::string badEcc = iss;
  badEcc.replace(badEcc.find("0006703"), 7, "00x6703");
  const Case cases[] = {
      {iss + iss, {25544, 25544}, {"", ""}, {}},
      {"0 ISS\n" + iss, {25544}, {"ISS"}, {}},
      {"# comment\n" + iss, {25544}, {""}, {}},
      {alpha5, {100001}, {""}, {}},
      {"A\n" + badEcc + "B\n" + iss, {25544}, {"B"}, {{2, "離心率が読めません。"}}},
      {"A\n" + std::string(kIss1) + "\nB\n" + iss, {25544}, {"B"}, {{2, "続く「2 」の行がありません。"}}},
      {"", {}, {}, {{1, "軌道要素がありません。"}}},
      {"OBJECT_NAME,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,ARG_OF_PERICENTER,MEAN_ANOMALY,"
       "NORAD_CAT_ID,BSTAR\n"
       "\"SAT, ONE\",2008-09-20T12:25:40.104192,15.72125391,.0006703,51.6416,247.4627,130.5360,325.0288,25544,"
       "-.11606E-4\n"
       "TWO,2008-264T12:25:40,15.7,.0006703,51.6416,247.4627,130.5360,325.0288,25545,0\n"
       "BAD,2008-02-30T00:00:00,15.7,.0006703,51.6416,247.4627,130.5360,325.0288,25546,0\n"
       "SHORT,2008-09-20T00:00:00\n",
       {25544, 25545},
       {"SAT, ONE", "TWO"},
       {{4, "EPOCH が読めません。"}, {5, "項目の数が見出しと違います。"}}},
  };
  for (const Case& c : cases) {
    const ElementSetFile f = readElementSets(c.text);
    ASSERT_EQ(f.sets.size(), c.numbers.size()) << c.text;
    for (size_t k = 0; k < f.sets.size(); ++k) {
      EXPECT_EQ(f.sets[k].catalogNumber, c.numbers[k]) << c.text;
      EXPECT_EQ(f.sets[k].name, c.names[k]) << c.text;
    }
    ASSERT_EQ(f.faults.size(), c.faults.size()) << c.text;
    for (size_t k = 0; k < f.faults.size(); ++k) {
      EXPECT_EQ(f.faults[k].line, c.faults[k].first) << c.text;
      EXPECT_EQ(f.faults[k].reason, c.faults[k].second) << c.text;
    }
  }
}

TEST(ElementSets, TheProgramsOwnOmmReadsBack) {
  StandardElements e;
  e.epoch = {2021, 9, 14, 4, 5, 0, 250};
  e.epochYearDay = dayOfYear(e.epoch);
  e.inclination = 44.206;
  e.raan = 120.5;
  e.eccentricity = 0.7080128;
  e.argPerigee = 55.3498;
  e.meanAnomaly = 10.25;
  e.meanMotion = 2.68919166;
  const std::string xml = ommXml(e, 1);
  const ElementSetFile f = readElementSets(xml + xml);
  ASSERT_EQ(f.sets.size(), 2U);
  const MeanElements& m = f.sets[0];
  EXPECT_EQ(m.name, "Q7 SAT #1");
  EXPECT_EQ(m.catalogNumber, 99991);
  // 2021-09-14 is JD 2459471.5; 04:05:00.25 is 14700.25 s into it.
  EXPECT_DOUBLE_EQ(m.epochJd, 2459471.5);
  EXPECT_NEAR(m.epochJdFraction, 14700.25 / 86400, 1e-12);
  EXPECT_DOUBLE_EQ(m.meanMotion, 2.68919166);
  EXPECT_DOUBLE_EQ(m.eccentricity, 0.7080128);
  EXPECT_DOUBLE_EQ(m.meanAnomaly, 10.25);
  // The same set as a two-line set reads to the same elements.
  const std::vector<std::string> lines = standardTleLines(e, 1);
  const ElementSetFile t = readElementSets(lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
  ASSERT_EQ(t.sets.size(), 1U);
  EXPECT_NEAR(t.sets[0].epochJd + t.sets[0].epochJdFraction, m.epochJd + m.epochJdFraction, 1e-8);
  EXPECT_DOUBLE_EQ(t.sets[0].raan, 120.5);
}

}  // namespace
}  // namespace q7
