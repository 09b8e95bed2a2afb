// The one rule for a stage's standard sets, as the trace window and q7orbit use it.
#include "sky/stagesets.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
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

/// A folder of the test's own for the sets, and no settings but its own.
class StageSetsFolder : public ::testing::Test {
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

class StageSets : public StageSetsFolder, public ::testing::WithParamInterface<Case> {};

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

/// The request for a stage's sets in `folder`, its epoch at 04:mm UTC on
/// 14 September 2021 (which tells the sets apart).
StageSetsRequest requestAt(const std::filesystem::path& folder, int stage, int minute) {
  StageSetsRequest r;
  r.stage = stage;
  r.epoch = {2021, 9, 14, 4, minute, 0, 0};
  r.folder = folder.string();
  r.tleFile = standardTleFileName(stage);
  r.ommFile = ommFileName(stage);
  return r;
}

using StageSetsWriting = StageSetsFolder;

TEST_F(StageSetsWriting, InTheOrderAskedTheLatestForTheSameFilesWinning) {
  test::FlightRig rig;
  rig.launch(0, 0, 300, 7.8, 0, 0);
  // The writer is held while it tells of its first set, so that what is
  // asked meanwhile waits in its queue whatever the speed of the machine.
  std::mutex m;
  std::condition_variable cv;
  bool go = false;
  int told = 0;
  StageSetsWriter writer([&] {
    std::unique_lock<std::mutex> lock(m);
    ++told;
    cv.notify_all();
    cv.wait(lock, [&] { return go; });
  });
  EXPECT_TRUE(writer.idle());
  writer.write(rig.s, requestAt(folder, 1, 0));
  {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return told == 1; });
  }
  EXPECT_FALSE(writer.pending(folder.string(), 1));
  EXPECT_TRUE(std::filesystem::exists(folder / "Q7SAT_1.omm.xml"));
  writer.write(rig.s, requestAt(folder, 2, 10));
  writer.write(rig.s, requestAt(folder, 1, 20));  // the first set is replaced before anyone was told
  writer.write(rig.s, requestAt(folder, 2, 30));  // the set of 04:10 is replaced before it is fitted
  EXPECT_TRUE(writer.pending(folder.string(), 1));
  EXPECT_TRUE(writer.pending(folder.string(), 2));
  EXPECT_TRUE(writer.pending(folder.string(), 3)) << "every further stage writes the second stage's files";
  EXPECT_FALSE(writer.pending((folder / "elsewhere").string(), 1));
  EXPECT_FALSE(writer.idle());
  {
    const std::lock_guard<std::mutex> lock(m);
    go = true;
  }
  cv.notify_all();
  writer.finish();
  EXPECT_TRUE(writer.idle());
  EXPECT_FALSE(writer.pending(folder.string(), 1));
  EXPECT_FALSE(writer.pending(folder.string(), 2));
  const std::vector<StageSetsOutcome> outcomes = writer.take();
  ASSERT_EQ(outcomes.size(), 2u);
  ASSERT_TRUE(outcomes[0].fitted && outcomes[1].fitted);
  EXPECT_EQ(outcomes[0].fitted->elements.epoch.minute, 20);
  EXPECT_EQ(outcomes[1].fitted->elements.epoch.minute, 30);
  for (const StageSetsOutcome& out : outcomes) {
    EXPECT_TRUE(out.tleWritten && out.ommWritten && out.notices.empty() && out.failure.empty());
  }
  EXPECT_TRUE(writer.take().empty());
  {
    // Told once for each set written (the last perhaps just after finish()).
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return told >= 3; });
    EXPECT_EQ(told, 3);
  }
  EXPECT_NE(fileText(folder / "Q7SAT_1.omm.xml").find("<EPOCH>2021-09-14T04:20:00.000000</EPOCH>"), std::string::npos);
  EXPECT_NE(fileText(folder / "Q7SAT_2.omm.xml").find("<EPOCH>2021-09-14T04:30:00.000000</EPOCH>"), std::string::npos);
}

TEST_F(StageSetsWriting, AWriterGoingAwayFirstWritesWhatItWasAskedWithTheSettingsOfTheMoment) {
  test::FlightRig rig;
  rig.launch(0, 0, 300, 7.8, 0, 0);
  {
    StageSetsWriter writer;
    // The settings are those of the moment the stage is asked for, not of
    // the moment its set is written.
    ::setenv("Q7SAT_SATELLITE_NAME", "SATO", 1);
    writer.write(rig.s, requestAt(folder, 1, 0));
    ::setenv("Q7SAT_SATELLITE_NAME", "LATER", 1);
    writer.write(rig.s, requestAt(folder, 2, 10));
    ::unsetenv("Q7SAT_SATELLITE_NAME");
  }
  EXPECT_NE(fileText(folder / "Q7SAT_1.omm.xml").find("<OBJECT_NAME>SATO</OBJECT_NAME>"), std::string::npos);
  EXPECT_NE(fileText(folder / "Q7SAT_2.omm.xml").find("<OBJECT_NAME>LATER</OBJECT_NAME>"), std::string::npos);
  EXPECT_EQ(fileText(folder / "Q7SAT_2.tle").rfind("LATER\r\n1 99991U", 0), 0u);
}

TEST_F(StageSetsWriting, ACalledOffFitWritesAndTellsNothing) {
  test::FlightRig rig;
  rig.s.flattening = true;  // a week of flight to fit
  rig.launch(0, 0, 300, 7.8, 0, 0);
  const std::atomic<bool> stop{true};
  const FittedStandardSet fitted = fitStandardSet(rig.s, {2021, 9, 14, 4, 5, 42}, &stop);
  EXPECT_TRUE(fitted.stopped);
  EXPECT_FALSE(fitted.usable);
  EXPECT_TRUE(fitted.refusal.empty());
  const StageSetsOutcome out = writeStageSets(rig.s, requestAt(folder, 1, 0), &stop);
  EXPECT_TRUE(out.stopped);
  EXPECT_FALSE(out.refused || out.tleWritten || out.ommWritten);
  EXPECT_TRUE(out.notices.empty());
  EXPECT_FALSE(std::filesystem::exists(folder / "Q7SAT_1.tle"));
  EXPECT_FALSE(std::filesystem::exists(folder / "Q7SAT_1.omm.xml"));
}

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
