#include "sky/sgp4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sky/elementsets.h"

#include "support/VerificationSet.h"

namespace q7 {
namespace {

constexpr double kPositionTol = 1e-3;  // km
constexpr double kVelocityTol = 1e-6;  // km/s

using test::verificationFile;

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Row {
  double t;
  double r[3];
  double v[3];
};

TEST(Sgp4, MatchesTheVerificationSet) {
  // The verification set of the revised model: 33 element sets with the
  // times to compute (after column 69 of line 2) and the reference output,
  // WGS-72, as Debian's python3-sgp4 ships them.
  const std::string tlePath = verificationFile("SGP4-VER.TLE");
  const std::string outPath = verificationFile("tcppver.out");
  ASSERT_FALSE(tlePath.empty() || outPath.empty()) << "needs Debian's python3-sgp4 (apt install python3-sgp4)";
  const std::string tleText = fileText(tlePath);
  const ElementSetFile file = readElementSets(tleText);
  ASSERT_EQ(file.sets.size(), 33U);
  EXPECT_TRUE(file.faults.empty());
  std::vector<std::string> lines;
  {
    std::istringstream in(tleText);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }

  std::vector<std::pair<long, std::vector<Row>>> reference;
  {
    std::istringstream in(fileText(outPath));
    for (std::string l; std::getline(in, l);) {
      if (l.find("xx") != std::string::npos) {
        reference.push_back({std::stol(l), {}});
        continue;
      }
      std::istringstream row(l);
      Row r{};
      row >> r.t >> r.r[0] >> r.r[1] >> r.r[2] >> r.v[0] >> r.v[1] >> r.v[2];
      ASSERT_FALSE(reference.empty());
      reference.back().second.push_back(r);
    }
  }
  ASSERT_EQ(reference.size(), file.sets.size());

  // Where the reference output stops early, SGP4 stops with this code (the
  // codes python3-sgp4 gives at the next time of the same sets). Sets by
  // number and first time: 20413 comes twice.
  const std::map<std::pair<long, double>, int> stops = {
      {{22312, 54.2028672}, kSgp4MeanElements}, {{28350, 0}, kSgp4MeanElements}, {{28872, 0}, kSgp4Decayed},
      {{29141, 0}, kSgp4Decayed},               {{33333, 0}, kSgp4SemiLatus},    {{33334, 0}, kSgp4PerturbedEcc},
      {{20413, 1844000}, kSgp4Decayed}};
  double worstR = 0;
  double worstV = 0;
  for (size_t k = 0; k < file.sets.size(); ++k) {
    const MeanElements& m = file.sets[k];
    ASSERT_EQ(m.catalogNumber, reference[k].first);
    // The times asked: the epoch, then start..stop by step, and stop.
    std::istringstream times(lines[static_cast<size_t>(file.lines[k])].substr(69));
    double start = 0, stop = 0, step = 0;
    times >> start >> stop >> step;
    std::vector<double> wanted = {0};
    for (int i = 0;; ++i) {
      const double t = start + i * step;
      if (step > 0 ? t > stop + 1e-9 : t < stop - 1e-9) break;
      if (t != wanted.back()) wanted.push_back(t);
    }
    if (wanted.back() != stop) wanted.push_back(stop);

    Sgp4 sgp4(m);
    const std::vector<Row>& rows = reference[k].second;
    const auto stopping = stops.find({m.catalogNumber, start});
    if (stopping != stops.end() && stopping->second == kSgp4PerturbedEcc) {
      // Refused at the epoch itself.
      EXPECT_EQ(sgp4.initError(), kSgp4PerturbedEcc);
      continue;
    }
    EXPECT_EQ(sgp4.initError(), 0) << m.catalogNumber;
    for (const Row& row : rows) {
      std::array<double, 3> r{}, v{};
      ASSERT_EQ(sgp4.propagate(row.t, r, v), 0) << m.catalogNumber << " at " << row.t << " min";
      const double dr = std::hypot(r[0] - row.r[0], r[1] - row.r[1], r[2] - row.r[2]);
      const double dv = std::hypot(v[0] - row.v[0], v[1] - row.v[1], v[2] - row.v[2]);
      EXPECT_LE(dr, kPositionTol) << m.catalogNumber << " at " << row.t << " min";
      EXPECT_LE(dv, kVelocityTol) << m.catalogNumber << " at " << row.t << " min";
      worstR = std::max(worstR, dr);
      worstV = std::max(worstV, dv);
    }
    if (stopping == stops.end()) {
      EXPECT_EQ(rows.size(), wanted.size()) << m.catalogNumber;
    } else {
      ASSERT_LT(rows.size(), wanted.size()) << m.catalogNumber;
      std::array<double, 3> r{}, v{};
      EXPECT_EQ(sgp4.propagate(wanted[rows.size()], r, v), stopping->second)
          << m.catalogNumber << " at " << wanted[rows.size()] << " min";
    }
  }
  std::printf("worst: %.3g m, %.3g mm/s\n", worstR * 1000, worstV * 1e6);
}

TEST(Sgp4, SiderealAngleOf1982) {
  // 2000-01-01 12:00 UT1: the formula's constant term, 67310.54841 s of time
  // = 280.46061837° (Astronomical Almanac).
  EXPECT_NEAR(gmst1982(2451545.0) * 180 / M_PI, 280.46061837, 1e-8);
}

}  // namespace
}  // namespace q7
