#pragma once
#include <functional>

#include "elements/launch.h"
#include "elements/stage2.h"
#include "globe/sunlight.h"
#include "platform/Dialogs.h"
#include "state/SimState.h"
#include "state/time.h"
#include "trace/flight.h"
#include "trace/orbit.h"
#include "trace/tick.h"

namespace q7 {

/// The flight: the one place that knows the order of a launch, a tick, the
/// burn test and the hand-over to a further stage. It works on the
/// application's state, hands every point of the path to a sink (the trace
/// window draws it; without a sink nothing is drawn) and tells its feed what
/// happens. Windows, q7orbit, benchmarks and tests all fly it.
///
/// A launch runs: launch() (the first stage from the checked entries), then,
/// once the views are ready for the path, openFirstLeg(). Each timer event
/// then calls advance(); at a burn point the caller shows the tick and calls
/// reachBurn(), then furtherStageOK() or cancelFurtherStage().
class Flight {
 public:
  /// One point of the path, as the views place it.
  using PointSink = std::function<void(const OrbitPlot&)>;

  explicit Flight(SimState& s) : s_(s) {}
  Flight(const Flight&) = delete;
  Flight& operator=(const Flight&) = delete;

  SimState& state() { return s_; }
  const SimState& state() const { return s_; }
  FlightFeed& feed() { return feed_; }
  /// Ticks per timer event; ×1 at every opening.
  TimeWarp warp;

  /// Where the path's points go; an empty sink draws nothing.
  void setPointSink(PointSink sink) { sink_ = std::move(sink); }

  /// A flight is open: its first leg started and it has not ended.
  bool isOpen() const { return open_; }
  /// 1 for the first stage, 2 and more for the further stages.
  int stage() const { return stage_; }

  /// The first stage from the entries stored in the state, which passed the
  /// first-stage check: elements, the Earth's turn, the target-apogee speed
  /// when `qvChecked`. Open orbits are reported through `dialogs`. `at` is
  /// the launch's moment (UTC): the flight's time counts from it until the
  /// next launch, through every further stage.
  FirstStage launch(Dialogs& dialogs, bool qvChecked, SkyTime at);

  /// How a leg's orbit turned out.
  struct Leg {
    bool ellipse = false;   ///< a closed orbit: its orbit equation was drawn
    bool collided = false;  ///< the orbit meets the Earth: no flight
  };
  /// After launch(): the orbit equation to the sink (an ellipse), then the
  /// flight opens unless the orbit meets the Earth.
  Leg openFirstLeg();

  /// What one tick came to.
  enum class Outcome { Flying, Collided, BurnReached };
  struct Step {
    Outcome outcome = Outcome::Flying;
    double lat = 0, lon = 0;  ///< sub-satellite point of the last tick, deg
  };
  /// One tick: integrate, advance the clock, place the point, the flight
  /// values, publish the sample, then the burn test. A collision closes the
  /// flight; a burn point reached leaves the state as it was for drawing.
  Step tick();
  /// One timer event: `warp` ticks, stopping at a collision or a burn point.
  Step advance();
  /// The satellite at a step's sub-satellite point, at its present distance
  /// from the centre, stands out of the Earth's shadow at the flight's
  /// moment (the Sun from the flight's own SunClock: cheap but for a new
  /// simulated day). Asked once a timer event, for the markers.
  bool inSunlight(const Step& step);

  /// Arms a fire point ("IADFN"[index]); false (nothing changes) while a
  /// reached burn waits for its further stage.
  bool arm(int index);

  /// The burn point reached at the last tick: the further-stage window's
  /// texts of the present state; then the swept angle is taken into the
  /// plane's offset and the feed hears of it.
  Stage2Texts reachBurn();
  /// The further stage with the burn in launch_speed, launch_azimuth and
  /// launch_elevation (as read from its window).
  struct FurtherLeg {
    FurtherStage texts;
    Leg leg;
  };
  FurtherLeg furtherStageOK(Dialogs& dialogs, bool bqChecked);
  /// The further stage was not fired: the flight goes on as before.
  void cancelFurtherStage();

  /// The moment (UTC) the flight's time counts from: the launch's. The
  /// flight's own moment is that plus the simulated time, so a further
  /// stage burns at the moment its flight reached.
  SkyTime startMoment() const { return start_; }
  SkyTime moment() const { return later(start_, s_.sim_time); }
  /// The moment (UTC) the present leg began: the launch, or the burn of
  /// the further stage now flying; its standard sets carry it as their epoch.
  SkyTime legStartMoment() const { return later(start_, s_.leg_start_time); }

  /// The satellite view and the 3D zoom, which the path's points also reach.
  void setSatViewOpen(bool open) { s_.satview_open = open ? 1 : 0; }
  void setZoomOpen(bool open) { s_.zoom_open = open ? 1 : 0; }

  /// Ends the open flight (its window closed, the program quits).
  void close();

 private:
  /// The orbit equation of the present leg, the Earth turned by rho (deg);
  /// false when it meets the Earth.
  bool orbitEquation(double rho);
  Leg openLeg(double rho, int stage);
  bool burnDue();
  void place(double& lat, double& lon, int colour, double rho);

  SimState& s_;
  FlightFeed feed_;
  PointSink sink_;
  bool open_ = false;
  int stage_ = 1;
  SkyTime start_;
  SunClock sun_;
};

}  // namespace q7
