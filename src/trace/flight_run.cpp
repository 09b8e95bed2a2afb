/*
 * Flies one launch over the shared SimState: launch() resets the start moment and builds the first
 * stage, and openLeg() draws a closed orbit's equation before starting the leg. tick() integrates,
 * advances the clock, places and publishes the point, then tests for a burn; advance() repeats it.
 * Every point goes through place() to the optional sink, and the feed hears each opening, orbit
 * decision, burn and closing.
 */
#include "trace/flight_run.h"

#include <cmath>

#include "elements/flattening.h"
#include "state/helpers.h"

namespace q7 {

FirstStage Flight::launch(Dialogs& dialogs, bool qvChecked, SkyTime at) {
  // Any flight still open is closed first, so the feed hears of its end before the new launch.
  close();
  start_ = at;
  return firstStage(s_, dialogs, qvChecked);
}

void Flight::place(double& lat, double& lon, int colour, double rho) {
  // The range flag only says whether the coverage marker follows; the views
  // decide that themselves.
  const OrbitPlot plot = orbit(s_, lat, lon, colour, rho, false);
  if (sink_) sink_(plot);
}

bool Flight::orbitEquation(double rho) {
  const double rad = s_.pi / 180;
  // Angles 0 to 360 inclusive give 361 points, so the drawn curve closes on itself.
  for (int angle = 0; angle <= 360; ++angle) {
    s_.orbit_angle = angle;
    // The first point that meets the Earth stops the drawing; the points before it stay drawn.
    if (orbitEquationPoint(s_)) return false;
    double p = s_.sat_radius * std::sin(angle * rad);
    double q = s_.sat_radius * std::cos(angle * rad);
    place(p, q, 9, rho);
  }
  return true;
}

Flight::Leg Flight::openLeg(double rho, int stage) {
  Leg leg;
  leg.ellipse = s_.eccentricity < 1;
  // Only an ellipse (eccentricity below 1) has its equation drawn; an open orbit goes straight to
  // startLeg.
  if (leg.ellipse && !orbitEquation(rho)) {
    leg.collided = true;
    close();
    feed_.orbitDecided(s_, stage, true);
    return leg;
  }
  startLeg(s_);
  stage_ = stage;
  // Only the first stage resets prev_radius, the warp to ×1 and the open flag; further stages keep
  // them.
  if (stage == 1) {
    s_.prev_radius = s_.start_radius;
    warp = TimeWarp{};
    open_ = true;
    feed_.started();
  } else {
    furtherStageStarted(s_);
  }
  feed_.orbitDecided(s_, stage, false);
  return leg;
}

Flight::Leg Flight::openFirstLeg() { return openLeg(0, 1); }

Flight::Step Flight::tick() {
  Step step;
  // A collision returns before the clock moves, so no point or sample is published for it.
  if (integrate(s_)) {
    step.outcome = Outcome::Collided;
    close();
    return step;
  }
  advanceClock(s_);
  advanceDrift(s_);
  step.lat = s_.plane_y;
  step.lon = s_.plane_x;
  place(step.lat, step.lon, 12, s_.earth_angle);
  flightValues(s_);
  feed_.publish(sampleOf(s_, step.lat, step.lon, stage_));
  // The burn is tested after publishing, so the burn tick's sample is already out.
  if (burnDue()) step.outcome = Outcome::BurnReached;
  return step;
}

Flight::Step Flight::advance() {
  Step step;
  // A factor of 0 runs no tick and returns a default Flying step at 0, 0.
  const int ticks = warp.factor();
  for (int i = 0; i < ticks; ++i) {
    step = tick();
    if (step.outcome != Outcome::Flying) break;
  }
  return step;
}

bool Flight::inSunlight(const Step& step) {
  return sunlitAt(step.lat, step.lon, s_.sat_radius, sun_.at(moment()));
}

bool Flight::burnDue() {
  if (s_.fire_point.empty() || !burnArmable(s_)) return false;
  if (!burnConditionHolds(s_)) {
    // A failed test refreshes the previous values that the next tick's test compares against.
    refreshPrevious(s_);
    return false;
  }
  return true;
}

bool Flight::arm(int index) {
  if (!burnArmable(s_) || index < 0 || index > 4) return false;
  s_.fire_point = std::string(1, "IADFN"[index]);
  return true;
}

Stage2Texts Flight::reachBurn() {
  // The texts are read before triggerBurn changes the state.
  Stage2Texts texts = stage2Texts(s_);
  triggerBurn(s_);
  feed_.burnReached();
  return texts;
}

Flight::FurtherLeg Flight::furtherStageOK(Dialogs& dialogs, bool bqChecked) {
  FurtherLeg out;
  out.texts = furtherStage(s_, dialogs, bqChecked);
  // The next leg opens with the Earth turned by the present earth_angle.
  out.leg = openLeg(s_.earth_angle, stage_ + 1);
  return out;
}

void Flight::cancelFurtherStage() { furtherStageCancelled(s_); }

void Flight::close() {
  if (!open_) return;
  open_ = false;
  feed_.closed();
}

}  // namespace q7
