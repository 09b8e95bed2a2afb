#include "sky/elementsets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "elements/tle.h"
#include "input/presets.h"
#include "sky/standard.h"
#include "support/FakeServices.h"
#include "support/FlightRig.h"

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
  // Catalogue numbers from 100000 start with a letter: A = 10, so A0001 =
  // 100001. The letter counts 0 in the check digit: 19 less than 25544's
  // digits, so 7 becomes 8 on both lines.
  const std::string alpha5 = "1 A0001U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2928\n"
                             "2 A0001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563538\n";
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
      // Headers in lower case, parted by semicolons; a table without EPOCH
      // says so rather than taking its lines for names.
      {"object_name;epoch;mean_motion;eccentricity;inclination;ra_of_asc_node;arg_of_pericenter;mean_anomaly;"
       "norad_cat_id\n"
       "ONE;2008-09-20T12:25:40;15.7;.0006703;51.6416;247.4627;130.5360;325.0288;25544\n",
       {25544},
       {"ONE"},
       {}},
      {"OBJECT_NAME,MEAN_MOTION,ECCENTRICITY,NORAD_CAT_ID\nONE,15.7,.0006703,25544\n",
       {},
       {},
       {{2, "EPOCH が読めません。"}}},
      {"\n[{\"OBJECT_NAME\":\"ISS\",\"EPOCH\":\"2008-09-20T12:25:40\",\"MEAN_MOTION\":15.7}]\n",
       {},
       {},
       {{2, "JSON の軌道要素は読めません。TLE か OMM（XML、CSV）の形式で保存してください。"}}},
      // CCSDS XML may give the units of a value as an attribute.
      {"<ndm><omm id=\"CCSDS_OMM_VERS\" version=\"2.0\"><body><segment><metadata><OBJECT_NAME>U</OBJECT_NAME>"
       "</metadata><data><COMMENT>units given</COMMENT><meanElements><EPOCH>2008-09-20T12:25:40</EPOCH>"
       "<MEAN_MOTION units=\"rev/day\">15.7</MEAN_MOTION><ECCENTRICITY>.0006703</ECCENTRICITY>"
       "<INCLINATION units=\"deg\">51.6416</INCLINATION><RA_OF_ASC_NODE\tunits=\"deg\">247.4627</RA_OF_ASC_NODE>"
       "<ARG_OF_PERICENTER units=\"deg\">130.5360</ARG_OF_PERICENTER>"
       "<MEAN_ANOMALY units=\"deg\">325.0288</MEAN_ANOMALY></meanElements><tleParameters>"
       "<NORAD_CAT_ID>25544</NORAD_CAT_ID><BSTAR units=\"1/ER\">-.11606E-4</BSTAR></tleParameters></data>"
       "</segment></body></omm></ndm>\n",
       {25544},
       {"U"},
       {}},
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

TEST(ElementSets, TheTeachingLayoutIsRefusedWithTheStandardFilesNamed) {
  // The program's own teaching file (TLE作成): its node is a longitude on
  // the turning Earth, so SGP4 of it would put the satellite thousands of
  // km from the flight. It is refused, pointing to the standard files
  // written beside it; a line with a true check digit still reads.
  test::FlightRig rig;
  readPresets(rig.s, std::string(Q7_DATA_DIR) + "/orbit_pa.csv");
  rig.launch(rig.preset("宇宙ステーション型(傾斜角51.6°)"));
  setEpoch(rig.s, test::FixedClock({2021, 9, 14, 13, 5, 42, 9 * 3600}));
  std::string text;
  for (const std::string& line : tleLines(rig.s, 1)) text += line + "\n";
  ASSERT_EQ(text[text.find("\n1 ") + 69], '?') << text;
  const ElementSetFile f = readElementSets(text + kIss1 + "\n" + kIss2 + "\n");
  ASSERT_EQ(f.sets.size(), 1U);
  EXPECT_EQ(f.sets[0].catalogNumber, 25544);
  ASSERT_EQ(f.faults.size(), 1U);
  EXPECT_EQ(f.faults[0].line, 2) << "the line of 「1 」";
  EXPECT_FALSE(f.faults[0].note);
  EXPECT_NE(f.faults[0].reason.find("Q7SAT_1.tle"), std::string::npos) << f.faults[0].reason;
}

TEST(ElementSets, AReadSaysHowFarItHasComeAndStopsWhenAsked) {
  // Three OMM blocks on lines 2, 4 and 6 (the second broken), then the same
  // sets as two-line sets: the faults keep their lines, a read goes through
  // the whole text, and one asked to stop ends before its first entry.
  const std::string omm = "<omm><body><segment><metadata><OBJECT_NAME>%s</OBJECT_NAME></metadata><data>"
                          "<meanElements><EPOCH>%s</EPOCH><MEAN_MOTION>15.7</MEAN_MOTION>"
                          "<ECCENTRICITY>.0006703</ECCENTRICITY><INCLINATION>51.6</INCLINATION>"
                          "<RA_OF_ASC_NODE>247.4</RA_OF_ASC_NODE><ARG_OF_PERICENTER>130.5</ARG_OF_PERICENTER>"
                          "<MEAN_ANOMALY>325.0</MEAN_ANOMALY></meanElements><tleParameters>"
                          "<NORAD_CAT_ID>1</NORAD_CAT_ID></tleParameters></data></segment></body></omm>";
  const auto block = [&](const char* name, const char* epoch) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, omm.c_str(), name, epoch);
    return std::string(buf);
  };
  const std::string xml = "<ndm>\n" + block("A", "2008-09-20T12:25:40") + "\n\n" + block("B", "bad") + "\n\n" +
                          block("C", "2008-09-20T12:25:40") + "\n</ndm>\n";
  const std::string tle = std::string(kIss1) + "\n" + kIss2 + "\n" + kIss1 + "\n" + kIss2 + "\n";
  for (const std::string& text : {xml, tle}) {
    ElementSetProgress whole;
    const ElementSetFile f = readElementSets(text, &whole);
    EXPECT_EQ(f.sets.size(), 2U);
    EXPECT_EQ(whole.total, text.size());
    EXPECT_GT(whole.done, text.size() / 2);
    EXPECT_FALSE(whole.stopped);
    ElementSetProgress stopped;
    stopped.stop = true;
    EXPECT_TRUE(readElementSets(text, &stopped).sets.empty());
    EXPECT_TRUE(stopped.stopped);
  }
  const ElementSetFile f = readElementSets(xml);
  ASSERT_EQ(f.faults.size(), 1U);
  EXPECT_EQ(f.faults[0].line, 4);
  EXPECT_EQ(f.lines, (std::vector<int>{2, 6}));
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
