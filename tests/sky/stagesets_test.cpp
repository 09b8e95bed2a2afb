// The one rule for a stage's standard sets, as the trace window and q7orbit use it.
#include "sky/stagesets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/FlightRig.h"

namespace q7 {
namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A stage from 300 km up on the equator, flying level to the north at
/// `speed` (the Earth's turn adds 0.465 km/s to the east), and the
/// request for its sets in a folder of its own.
struct Case {
  const char* what;
  double speed;                    ///< km/s
  int year;                        ///< of the epoch (14 September, 04:05:42 UTC)
  StageOrbit orbit;
  int stage;
  const char* numberSetting;       ///< satellite_number, nullptr for unset
  bool tle, omm;                   ///< written
  const char* noticeStart;         ///< the one notice begins so ("" for none)
  const char* noticeEnd;           ///< and ends so
  const char* number;              ///< catalogue number in the OMM, "" when none is written
};

class StageSets : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    folder = std::filesystem::path(::testing::TempDir()) /
             ("q7_stagesets_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "config");
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    savedConfig = saved != nullptr ? saved : "";
    hadConfig = saved != nullptr;
    // No settings of the machine's user: only what a case sets.
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    ::unsetenv("Q7SAT_SATELLITE_NAME");
    ::unsetenv("Q7SAT_SATELLITE_NUMBER");
  }
  void TearDown() override {
    ::unsetenv("Q7SAT_SATELLITE_NUMBER");
    if (hadConfig) {
      ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  std::string savedConfig;
  bool hadConfig = false;
};

TEST_P(StageSets, WhatIsWrittenAndWhatIsTold) {
  const Case c = GetParam();
  if (c.numberSetting != nullptr) ::setenv("Q7SAT_SATELLITE_NUMBER", c.numberSetting, 1);
  test::FlightRig rig;
  rig.launch(0, 0, 300, c.speed, 0, 0);
  StageSetsRequest r;
  r.stage = c.stage;
  r.epoch = {c.year, 9, 14, 4, 5, 42, 0};
  r.orbit = c.orbit;
  r.folder = folder.string();
  r.tleFile = standardTleFileName(c.stage);
  r.ommFile = ommFileName(c.stage);
  const StageSetsOutcome out = writeStageSets(rig.s, r);

  EXPECT_EQ(out.tleWritten, c.tle) << c.what;
  EXPECT_EQ(out.ommWritten, c.omm) << c.what;
  EXPECT_EQ(out.refused, !c.tle && !c.omm) << c.what;
  EXPECT_EQ(std::filesystem::exists(folder / r.tleFile), c.tle) << c.what;
  EXPECT_EQ(std::filesystem::exists(folder / r.ommFile), c.omm) << c.what;
  EXPECT_TRUE(out.failure.empty()) << c.what << ": " << out.failure;
  if (*c.noticeStart == 0) {
    EXPECT_TRUE(out.notices.empty()) << c.what << ": " << out.notices.front();
  } else {
    ASSERT_EQ(out.notices.size(), 1u) << c.what;
    const std::string& n = out.notices[0];
    EXPECT_EQ(n.rfind(c.noticeStart, 0), 0u) << c.what << ": " << n;
    const std::string end = c.noticeEnd;
    EXPECT_TRUE(n.size() >= end.size() && n.compare(n.size() - end.size(), end.size(), end) == 0)
        << c.what << ": " << n;
  }
  if (c.omm) {
    EXPECT_NE(fileText(folder / r.ommFile).find(std::string("<NORAD_CAT_ID>") + c.number + "</NORAD_CAT_ID>"),
              std::string::npos)
        << c.what;
  }
}

// With the turn, 7.81 km/s at 300 km: a closed orbit up to some 610 km; 10.86 km/s: a
// period of some 13 days (vis-viva: a = 1 / (2/r − v²/μ) ≈ 2.4·10⁵ km);
// 11.5 km/s: beyond the escape speed at 300 km (10.93 km/s).
INSTANTIATE_TEST_SUITE_P(
    Cases, StageSets,
    ::testing::Values(
        Case{"closed orbit", 7.8, 2021, StageOrbit::Closed, 1, nullptr, true, true, "", "", "99991"},
        Case{"period over two days", 10.85, 2021, StageOrbit::Closed, 1, nullptr, false, false, "周期が2日を超える",
             "Q7SAT_1.tle と Q7SAT_1.omm.xml は保存しません。", ""},
        Case{"open orbit", 11.5, 2021, StageOrbit::Open, 1, nullptr, false, false, "閉じた軌道ではないため、",
             "Q7SAT_1.tle と Q7SAT_1.omm.xml は保存しません。", ""},
        Case{"meets the Earth", 7.8, 2021, StageOrbit::MeetsTheEarth, 2, nullptr, false, false,
             "地球に衝突する軌道のため、", "Q7SAT_2.tle と Q7SAT_2.omm.xml は保存しません。", ""},
        Case{"epoch past 2056", 7.8, 2057, StageOrbit::Closed, 1, nullptr, false, true, "元期の年 2057 は",
             "Q7SAT_1.tle は保存しません（OMM には書けます）。", "99991"},
        Case{"unusable number setting", 7.8, 2021, StageOrbit::Closed, 1, "123456", true, true,
             "設定 satellite_number: ", "その設定の代わりに既定の値を使います。", "99991"},
        Case{"further stage: the same satellite", 7.8, 2021, StageOrbit::Closed, 2, nullptr, true, true, "", "",
             "99991"},
        Case{"further stage with a number set", 7.8, 2021, StageOrbit::Closed, 2, "90007", true, true, "", "",
             "90007"}),
    [](const ::testing::TestParamInfo<Case>& i) {
      std::string name = i.param.what;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(StageSetsNamed, AChosenNameAndNumberWinAndAPresetFollowsTheName) {
  test::FlightRig rig;
  rig.launch(0, 0, 300, 7.8, 0, 0);
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "q7_stagesets_named";
  std::filesystem::create_directories(folder);
  StageSetsRequest r;
  r.epoch = {2021, 9, 14, 4, 5, 42, 0};
  r.id = SatelliteId{"SATO", 1203};
  r.preset = "低軌道";
  r.ommFile = (folder / "only.omm.xml").string();
  const StageSetsOutcome out = writeStageSets(rig.s, r);
  EXPECT_TRUE(out.notices.empty());
  EXPECT_FALSE(out.tleWritten);
  ASSERT_TRUE(out.ommWritten);
  const std::string omm = fileText(r.ommFile);
  EXPECT_NE(omm.find("<OBJECT_NAME>SATO 低軌道</OBJECT_NAME>"), std::string::npos) << omm;
  EXPECT_NE(omm.find("<NORAD_CAT_ID>1203</NORAD_CAT_ID>"), std::string::npos);

  // A folder that is not there: the failure names the file and why.
  r.ommFile = (folder / "missing" / "x.omm.xml").string();
  const StageSetsOutcome failed = writeStageSets(rig.s, r);
  EXPECT_FALSE(failed.ommWritten);
  EXPECT_EQ(failed.failure.rfind(r.ommFile + " に軌道要素を保存できませんでした。(", 0), 0u) << failed.failure;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace q7
