// q7orbit's three outputs of one launch (text, --csv, --json): every column
// and key holds the quantity its name says, in each format, so that a swap
// in one format shows even where the others are right.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sky/elementsets.h"
#include "support/Shell.h"

namespace q7 {
namespace {

std::string q7orbit(const std::string& args) {
  const auto [out, status] = test::shell(std::string(Q7_ORBIT_PATH) + " " + args + " 2>/dev/null");
  EXPECT_EQ(status, 0) << args;
  return out;
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> v;
  std::istringstream in(line);
  for (std::string f; std::getline(in, f, ',');) v.push_back(f);
  if (!line.empty() && line.back() == ',') v.emplace_back();
  return v;
}

/// The --csv output as column name → cell.
std::map<std::string, std::string> csvRow(const std::string& out) {
  std::istringstream in(out);
  std::string header, row;
  std::getline(in, header);
  std::getline(in, row);
  const std::vector<std::string> names = split(header);
  const std::vector<std::string> cells = split(row);
  EXPECT_EQ(names.size(), cells.size()) << header << "\n" << row;
  std::map<std::string, std::string> m;
  for (size_t k = 0; k < names.size() && k < cells.size(); ++k) m[names[k]] = cells[k];
  return m;
}

/// The number after "key": in a JSON text (NAN when the key is missing).
double jsonNumber(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return NAN;
  return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

/// The text after "key":" up to the closing quote.
std::string jsonText(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\":\"");
  if (at == std::string::npos) return "(missing)";
  const size_t from = at + key.size() + 4;
  return json.substr(from, json.find('"', from) - from);
}

/// The text after "label" up to the end of its word.
std::string shown(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return "(missing)";
  const size_t from = at + label.size();
  return text.substr(from, text.find_first_of(" \n", from) - from);
}

TEST(Q7orbitFormats, EveryColumnAndKeyIsTheQuantityItNames) {
  // An oblique launch off the equator (b and L thousands of km apart, the
  // three angles well apart), and the default launch from the ground (the
  // Earth's turn added).
  const char* const launches[] = {"--lat 20:30:00 --lon 100 --alt 400 --speed 8.9 --azimuth 100 --elevation 2", ""};
  const double mu = 398600.528335;  // km³/s², the program's gravity
  for (const char* launch : launches) {
    const std::string text = q7orbit(launch);
    std::map<std::string, std::string> csv = csvRow(q7orbit(std::string(launch) + " --csv"));
    const std::string json = q7orbit(std::string(launch) + " --json");
    ASSERT_EQ(csv["outcome"], "ellipse") << launch;

    // The numbers, to all their digits: the same in both formats, and each
    // the textbook relation of e and a.
    const double e = std::strtod(csv["eccentricity"].c_str(), nullptr);
    const double a = std::strtod(csv["semi_major_km"].c_str(), nullptr);
    ASSERT_GT(e, 0.05) << launch;
    struct Quantity {
      const char* key;
      double expected;
      double tolerance;
    };
    const Quantity numbers[] = {
        {"eccentricity", e, 0},
        {"semi_major_km", a, 0},
        {"semi_minor_km", a * std::sqrt(1 - e * e), 1e-9 * a},
        {"semi_latus_km", a * (1 - e * e), 1e-9 * a},
        {"apogee_km", a * (1 + e), 1e-9 * a},
        {"period_s", 2 * M_PI * std::sqrt(a * a * a / mu), 1e-6},
    };
    for (const Quantity& q : numbers) {
      const double c = std::strtod(csv[q.key].c_str(), nullptr);
      EXPECT_NEAR(c, q.expected, q.tolerance) << launch << " --csv " << q.key;
      EXPECT_NEAR(jsonNumber(json, q.key), q.expected, q.tolerance) << launch << " --json " << q.key;
    }
    // The angles and speeds have no relation to e and a: each format's
    // number is the one the text shows under the quantity's name (to the
    // digits shown), and the two formats agree to all digits.
    struct Shown {
      const char* key;
      const char* label;
      double half;  // half the last digit shown
    };
    const Shown angles[] = {{"inclination_deg", "傾斜角= ", 0.05},
                            {"node_deg", "昇交点= ", 0.05},
                            {"angle_deg", "近点角= ", 0.05},
                            {"speed_km_s", "初速度= ", 0.0005}};
    for (const Shown& s : angles) {
      const double t = std::strtod(shown(text, s.label).c_str(), nullptr);
      const double c = std::strtod(csv[s.key].c_str(), nullptr);
      EXPECT_NEAR(c, t, s.half * 1.0001) << launch << " --csv " << s.key;
      EXPECT_EQ(jsonNumber(json, s.key), c) << launch << " --json " << s.key;
    }
    const double turn = std::strtod(shown(text, "自転= ").c_str() + 1, nullptr);  // "(0.332)"
    EXPECT_NEAR(std::strtod(csv["earth_turn_km_s"].c_str(), nullptr), turn, 0.0005 * 1.0001) << launch;

    // The texts: each format carries the text shown under its name.
    struct Text {
      const char* key;
      const char* label;
    };
    const Text texts[] = {{"txtE", "離心率= "},   {"txtA", "長半径= "},   {"txtB", "短半径= "},
                          {"txtL", "半直弦= "},   {"txtQ", "遠距離= "},   {"txtPeriod", "周期= "},
                          {"txtINC", "傾斜角= "}, {"txtLAN", "昇交点= "}, {"txtPER", "近点角= "},
                          {"txtIV", "初速度= "},  {"txtRV", "自転= "}};
    for (const Text& t : texts) {
      EXPECT_EQ(csv[t.key], shown(text, t.label)) << launch << " --csv " << t.key;
      EXPECT_EQ(jsonText(json, t.key), shown(text, t.label)) << launch << " --json " << t.key;
    }
    // And each text is its number rounded to the digit shown.
    EXPECT_NEAR(std::strtod(csv["txtB"].c_str(), nullptr), std::strtod(csv["semi_minor_km"].c_str(), nullptr), 0.05)
        << launch;
    EXPECT_NEAR(std::strtod(csv["txtL"].c_str(), nullptr), std::strtod(csv["semi_latus_km"].c_str(), nullptr), 0.05)
        << launch;
  }
}

TEST(Q7orbitFormats, TheStandardElementsInJsonAreThoseOfTheSetsWritten) {
  // One run writes the two-line set and the OMM and prints the same
  // elements in its JSON: each key holds the field of its name, to the
  // digits the files carry.
  const std::string dir = ::testing::TempDir() + "q7formats_" + std::to_string(::getpid());
  const std::string tle = dir + ".tle";
  const std::string omm = dir + ".omm.xml";
  std::remove(tle.c_str());
  std::remove(omm.c_str());
  const std::string json = q7orbit("--lat 20:30:00 --lon 100 --alt 400 --speed 8.9 --azimuth 100 --elevation 2 "
                                   "--epoch 2021-09-14T04:05:00Z --json --tle " + tle + " --omm " + omm);
  const size_t at = json.find("\"standard\":{");
  ASSERT_NE(at, std::string::npos) << json;
  const std::string standard = json.substr(at);
  ASSERT_EQ(jsonText(standard, "epoch"), "2021-09-14T04:05:00.000Z");
  for (const std::string& path : {tle, omm}) {
    std::string text;
    {
      FILE* f = std::fopen(path.c_str(), "rb");
      ASSERT_NE(f, nullptr) << path;
      char buf[4096];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
      std::fclose(f);
    }
    const ElementSetFile read = readElementSets(text);
    ASSERT_EQ(read.sets.size(), 1U) << path;
    const MeanElements& m = read.sets[0];
    // 2021-09-14 is JD 2459471.5; 04:05 is 14700 s into it.
    EXPECT_EQ(m.epochJd, 2459471.5) << path;
    EXPECT_NEAR(m.epochJdFraction, 14700.0 / 86400, 1e-8) << path;
    struct Field {
      const char* key;
      double value;
      double half;  // half the last digit of a two-line set
    };
    const Field fields[] = {{"inclination_deg", m.inclination, 5e-5},  {"raan_deg", m.raan, 5e-5},
                            {"arg_perigee_deg", m.argPerigee, 5e-5},   {"mean_anomaly_deg", m.meanAnomaly, 5e-5},
                            {"eccentricity", m.eccentricity, 5e-8},    {"mean_motion_rev_day", m.meanMotion, 5e-9}};
    for (const Field& f : fields) {
      EXPECT_NEAR(jsonNumber(standard, f.key), f.value, f.half * 1.0001) << path << " " << f.key;
    }
  }
  std::remove(tle.c_str());
  std::remove(omm.c_str());
}

}  // namespace
}  // namespace q7
