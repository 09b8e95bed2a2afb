// The flight flown through the windows is the flight the core flies: the
// windows add drawing, never a step of their own.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "input/frmParameter2.h"
#include "state/init.h"
#include "support/AppFixture.h"
#include "support/FlightRig.h"

namespace q7 {
namespace {

/// One flight of the table: a launch, then optionally a further stage of
/// `burnSpeed` added at a fire point, the rest at a warp factor.
struct FlightCase {
  const char* name;
  const char* speed;  ///< first-stage speed box, km/s
  const char* azimuth;
  int fireIndex;       ///< optStage2 index ("IADFN"), −1 for none
  const char* burnSpeed;
  int warp;
  int events;  ///< timer events after the launch (and again after the burn)
};

/// Sample fields compared bit for bit (the same doubles, not close ones).
void expectSameSamples(const std::vector<FlightSample>& a, const std::vector<FlightSample>& b, const char* name) {
  ASSERT_EQ(a.size(), b.size()) << name;
  for (size_t i = 0; i < a.size(); ++i) {
    const FlightSample& x = a[i];
    const FlightSample& y = b[i];
    const double xs[] = {x.time, x.x, x.y, x.vx, x.vy, x.lat, x.lon, x.radius, x.speed, x.flightPathAngle,
                         x.flightAzimuth, x.total, x.momentum};
    const double ys[] = {y.time, y.x, y.y, y.vx, y.vy, y.lat, y.lon, y.radius, y.speed, y.flightPathAngle,
                         y.flightAzimuth, y.total, y.momentum};
    ASSERT_EQ(std::memcmp(xs, ys, sizeof xs), 0) << name << ": tick " << i + 1;
    ASSERT_EQ(x.stage, y.stage) << name << ": tick " << i + 1;
  }
}

class FlightThroughWindows : public test::AppFixture {
 protected:
  bool withInstruments() const override { return true; }
};

TEST_F(FlightThroughWindows, SamplesAreTheCoresBitForBit) {
  const FlightCase cases[] = {
      {"default launch", "10", "30", -1, "", 1, 300},
      {"burn at the immediate point", "10", "30", 0, "10.6", 1, 200},
      {"burn at the ascending node", "10", "30", 1, "6", 1, 200},
      {"burn at the descending node", "10", "30", 2, "5", 1, 200},
      {"burn at the apogee, nearly circular", "10", "30", 3, "3.2", 1, 200},
      {"burn at the perigee", "10", "30", 4, "10.5", 1, 200},
      {"open orbit", "12", "30", -1, "", 1, 200},
      {"collision at the launch", "5", "30", -1, "", 1, 10},
      {"warp x50", "10", "75", 3, "3.2", 50, 40},
      {"burn into the Earth", "10", "30", 3, "0.8", 1, 50},
  };
  std::vector<FlightSample> seen;
  app.flight().feed().onSample([&seen](const FlightSample& f) { seen.push_back(f); });
  for (const FlightCase& c : cases) {
    seen.clear();
    ParameterEntries e = initTexts(app.state()).parameter;
    e.velocity = c.speed;
    e.azimuth = c.azimuth;
    p().setEntries(e);
    launch();
    const bool flies = app.hasTraceWindow() && t().isVisible();
    if (flies) {
      countdown();
      instruments->setWarp(c.warp);
      if (c.fireIndex >= 0) t().optStage2[static_cast<size_t>(c.fireIndex)]->click();
      for (int i = 0; i < c.events && app.hasTraceWindow() && !app.hasParameter2Window(); ++i) t().tmrTrace_Timer();
      if (c.fireIndex >= 0) {
        ASSERT_TRUE(app.hasParameter2Window()) << c.name;
        app.parameter2Window().txtVelocityN->setText(c.burnSpeed);
        app.parameter2Window().cmdOK->click();
        settle();
        ticks(c.events);
      }
      if (app.hasTraceWindow()) t().cmdClose->click();
      settle();
    }

    test::FlightRig rig;
    rig.flight.warp.set(c.warp);
    const Flight::Leg leg = rig.launch(e);
    EXPECT_EQ(leg.collided, !flies) << c.name;
    if (!leg.collided) {
      rig.flight.warp.set(c.warp);
      if (c.fireIndex >= 0) {
        ASSERT_TRUE(rig.flyTo("IADFN"[c.fireIndex], c.events * c.warp)) << c.name;
        if (!rig.burn(false, false, nullptr, nullptr, c.burnSpeed).collided) {
          for (int i = 0; i < c.events && rig.flight.isOpen(); ++i) rig.flight.advance();
        }
      } else {
        for (int i = 0; i < c.events && rig.flight.isOpen(); ++i) rig.flight.advance();
      }
    }
    EXPECT_FALSE(seen.empty() && !leg.collided) << c.name;
    expectSameSamples(seen, rig.samples, c.name);
  }
}

TEST_F(FlightThroughWindows, SavingAPresetDuringAFlightLeavesTheFlightAlone) {
  // After an apogee burn, the first-stage boxes say something else entirely;
  // saving them as a preset reads them, and must not touch the flight.
  const std::filesystem::path presets = folder / "orbit_pa.csv";
  std::filesystem::copy_file(std::string(Q7_DATA_DIR) + "/orbit_pa.csv", presets);
  app.presetsPath = presets.string();
  app.reloadPresets();
  std::vector<FlightSample> seen;
  app.flight().feed().onSample([&seen](const FlightSample& f) { seen.push_back(f); });

  const auto flyToTheBurnAndBeyond = [this](bool save) {
    launch();
    countdown();
    t().optStage2[3]->click();
    for (int i = 0; i < 5000 && !app.hasParameter2Window(); ++i) t().tmrTrace_Timer();
    ASSERT_TRUE(app.hasParameter2Window());
    app.parameter2Window().txtVelocityN->setText("3.2");  // near the circular 3.17 km/s there
    app.parameter2Window().cmdOK->click();
    settle();
    ticks(20);
    if (save) {
      p().txtLatitude[0]->setText("-33");
      p().txtLongitude[0]->setText("-70");
      p().txtAltitude->setText("500");
      p().txtVelocity->setText("7.6");
      p().txtAzimuth->setText("200");
      dialogs.answers = {"飛行中の保存"};
      instruments->saveLaunchAsPreset();
      ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
    }
  };

  const ParameterEntries typed = p().entries();
  flyToTheBurnAndBeyond(false);
  seen.clear();
  ticks(100);
  const std::vector<FlightSample> untouched = seen;
  t().cmdClose->click();
  settle();
  p().setEntries(typed);

  flyToTheBurnAndBeyond(true);
  seen.clear();
  ticks(100);
  ASSERT_EQ(untouched.size(), 100U);
  expectSameSamples(seen, untouched, "after saving a preset");
  std::ifstream f(presets, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("飛行中の保存,-33,0,0,-70,0,0,500,7.6,200,0"), std::string::npos) << "the boxes were saved";
}

}  // namespace
}  // namespace q7

namespace q7 {
namespace {

TEST_F(FlightThroughWindows, FlightCommandsFollowTheFlightAsItOpensAndCloses) {
  // No timer runs here: the commands change the moment the flight does.
  EXPECT_FALSE(instruments->actFaster->isEnabled());
  launch();
  EXPECT_TRUE(instruments->actFaster->isEnabled());
  EXPECT_TRUE(instruments->actSaveLog->isEnabled());
  t().cmdClose->click();
  EXPECT_FALSE(instruments->actFaster->isEnabled());
  settle();
  p().txtVelocity->setText("5");  // meets the Earth at once: no flight opens
  launch();
  EXPECT_FALSE(instruments->actFaster->isEnabled());
}

}  // namespace
}  // namespace q7

namespace q7 {
namespace {

TEST_F(FlightThroughWindows, ANewFlightStartsAFreshLogAndGraph) {
  launch();
  countdown();
  ticks(10);
  t().cmdClose->click();
  settle();
  p().txtVelocity->setText("9");
  launch();
  countdown();
  ticks(3);
  ASSERT_EQ(instruments->log().size(), 3U) << "only the new flight's ticks";
  EXPECT_EQ(instruments->log().rows().front().time, 7.18);
  EXPECT_EQ(instruments->log().rows().back().time, 3 * 7.18);
  EXPECT_EQ(instruments->history().series[FlightHistory::Altitude].buckets().size(), 3U);
}

}  // namespace
}  // namespace q7
