// The student's own satellite over an observer: the flight flown ahead as
// the program flies it, and the standard set the program wrote for it.
#include "sky/flightpasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "sky/sky.h"
#include "sky/stagesets.h"
#include "support/FlightRig.h"

namespace q7 {
namespace {

class OwnSatellite : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::path(::testing::TempDir()) / ("q7_ownpasses_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "config");
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(OwnSatellite, TheFlightsPassesAreThoseOfTheSetItWroteWithinTheFit) {
  // From Tanegashima, 400 km up, level to the east at 7.67 km/s (the
  // manual's example), flown twenty minutes before the class asks.
  test::FlightRig rig;
  ASSERT_FALSE(rig.launch(30.4, 130.97, 400, 7.67, 0, 0).collided);
  for (int k = 0; k < 170; ++k) ASSERT_TRUE(rig.tick());
  StageSetsRequest request;
  request.epoch = utcOf(rig.at);
  request.id = SatelliteId{"MY SAT", 90123};
  request.folder = folder.string();
  request.tleFile = standardTleFileName(1);
  request.ommFile = ommFileName(1);
  const StageSetsOutcome written = writeStageSets(rig.s, request);
  ASSERT_TRUE(written.ommWritten);
  const SkyTime now = rig.flight.moment();
  const std::optional<MeanElements> set = writtenStageSet(folder.string(), 1, rig.at, now);
  ASSERT_TRUE(set.has_value());
  EXPECT_EQ(set->name, "MY SAT");
  EXPECT_EQ(set->catalogNumber, 90123);
  // A launch after the one that wrote the files finds none of its own.
  EXPECT_FALSE(writtenStageSet(folder.string(), 1, later(now, 1), later(now, 60)).has_value());
  EXPECT_FALSE(writtenStageSet(folder.string(), 2, rig.at, now).has_value());

  const auto path = std::make_shared<const FlownPath>(flyAhead(rig.s, now, 0.1));
  EXPECT_FALSE(path->ended);
  // The first point is the next tick's, one 7.18-s tick on.
  EXPECT_NEAR(secondsBetween(now, path->from), 7.18, 1e-9);
  const PassTarget flown = passTargetOf(path);
  std::array<double, 3> r{};
  EXPECT_FALSE(flown.position(now, r));
  EXPECT_FALSE(flown.position(later(now, 0.11 * 86400), r));
  // An observer right under the track 40 minutes on, still within the revolution
  // the set was fitted to: both find the pass, a few seconds apart (the fit
  // misses the flight by at most 20 km: under 3 s of its 7.7 km/s, and 3°
  // seen from 400 km below; here 0.7 s and 0.6°).
  ASSERT_TRUE(flown.position(later(path->from, 2400), r));
  Observer under;
  double height = 0;
  geodeticOf(r, under.lat, under.lon, height);
  const PassList byFlight = findPasses(flown, under, path->from, 0.1, 10);
  const PassList bySet = findPasses(passTargetOf(*set), under, path->from, 0.1, 10);
  ASSERT_FALSE(byFlight.passes.empty());
  ASSERT_FALSE(bySet.passes.empty());
  const Pass& a = byFlight.passes.front();
  const Pass& b = bySet.passes.front();
  // Overhead where the flight's own point says, to the interpolation's few milliseconds.
  EXPECT_NEAR(secondsBetween(a.highest.t, later(path->from, 2400)), 0, 0.05);
  EXPECT_GT(a.highest.elevation, 89.9);
  EXPECT_NEAR(secondsBetween(a.rise.t, b.rise.t), 0, 3);
  EXPECT_NEAR(secondsBetween(a.set.t, b.set.t), 0, 3);
  EXPECT_NEAR(a.highest.elevation, b.highest.elevation, 3);
}

}  // namespace
}  // namespace q7
