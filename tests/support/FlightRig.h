#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/para_chk.h"
#include "input/para_chk2.h"
#include "input/presets.h"
#include "state/init.h"
#include "state/start.h"
#include "support/RecordingDialogs.h"
#include "trace/flight_run.h"

namespace q7::test {

/// A flight as the windows fly it, without the windows: the program's own
/// Flight on a state of its own, with a recording dialogs service. Every
/// test that flies uses this one rig.
class FlightRig {
 public:
  FlightRig() {
    startState(s);
    flight.feed().onSample([this](const FlightSample& f) { samples.push_back(f); });
  }
  FlightRig(const FlightRig&) = delete;
  FlightRig& operator=(const FlightRig&) = delete;

  /// The first stage from launch values as the first-stage check stores
  /// them (deg, km, km/s), then its first leg.
  Flight::Leg launch(double lat, double lon, double alt, double speed, double azimuth, double elevation,
                     bool qvChecked = false) {
    s.site_lat = lat;
    s.site_lon = lon;
    s.site_alt = alt;
    s.launch_speed = speed;
    s.launch_azimuth = azimuth;
    s.launch_elevation = elevation;
    flight.launch(dialogs, qvChecked, at);
    return flight.openFirstLeg();
  }

  /// The first-stage OK with the boxes as typed; they must pass the check.
  Flight::Leg launch(const ParameterEntries& e, bool qvChecked = false) {
    EXPECT_EQ(para_chk(s, e, dialogs), 0);
    flight.launch(dialogs, qvChecked, at);
    return flight.openFirstLeg();
  }

  /// The boxes a preset of the presets file (read with readPresets) fills.
  ParameterEntries preset(const std::string& name) {
    for (int k = 1; k <= s.preset_count; ++k) {
      if (s.presets[static_cast<size_t>(k)][0] == name) return choosePreset(s, k - 1, initTexts(s).parameter);
    }
    ADD_FAILURE() << "no preset " << name;
    return initTexts(s).parameter;
  }

  /// One tick; false after a collision. `lat`, `lon` hold its sub-satellite point.
  bool tick() {
    last = flight.tick();
    lat = last.lat;
    lon = last.lon;
    return last.outcome != Flight::Outcome::Collided;
  }

  /// Arms the fire point ("I", "A", "D", "F" or "N") and flies to it; true
  /// when it was reached within maxTicks (the burn is then taken).
  bool flyTo(char point, int maxTicks = 20000) {
    const std::string points = "IADFN";
    if (!flight.arm(static_cast<int>(points.find(point)))) return false;
    for (int i = 0; i < maxTicks; ++i) {
      if (!tick()) return false;
      if (last.outcome == Flight::Outcome::BurnReached) {
        flight.reachBurn();
        return true;
      }
    }
    return false;
  }

  /// OK of the further-stage window with its boxes as the window fills
  /// them (the present azimuth and elevation) unless given.
  Flight::Leg burn(bool circle, bool bq, const char* target = nullptr, const char* azimuth = nullptr,
                   const char* speed = "0.000") {
    const Stage2Texts now = stage2Texts(s);
    if (bq) {
      EXPECT_TRUE(stage2TargetApogeeAnswer(s, target, dialogs));
    }
    const Stage2Entries e{speed, azimuth != nullptr ? azimuth : now.azimuthN, now.elevationN};
    EXPECT_EQ(para_chk2(s, e, circle, bq, dialogs), 0);
    return flight.furtherStageOK(dialogs, bq).leg;
  }

  /// The launch's moment: 2021-09-14 04:05:42 UTC.
  SkyTime at{2459471.5, (4 * 3600 + 5 * 60 + 42) / 86400.0};
  SimState s;
  RecordingDialogs dialogs;
  Flight flight{s};
  Flight::Step last;
  double lat = 0, lon = 0;
  /// Every sample the feed published, in order.
  std::vector<FlightSample> samples;
};

}  // namespace q7::test
