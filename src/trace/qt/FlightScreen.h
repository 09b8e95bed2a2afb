#pragma once
#include <QAction>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <initializer_list>
#include <memory>
#include <vector>

#include "input/frmParameter2.h"
#include "platform/Dialogs.h"
#include "state/SimState.h"
#include "trace/coverage.h"
#include "trace/flight.h"
#include "trace/flight_run.h"
#include "trace/frmTrace.h"
#include "trace/orbit.h"

namespace q7 {

class frmSatView;
class frm3DZoom;
class PictureBox;
class Shape;

/// What the flight's screen asks of the application around it.
class FlightScreenHost {
 public:
  virtual void quit() = 0;
  /// Places a window before it first shows, clear of the others.
  virtual void placeFlightWindow(QWidget& window) = 0;
  /// Fits the trace window to the free area and places it beside the
  /// first-stage window, as a flight opens.
  virtual void placeTrace(frmTrace& trace) = 0;
  /// Locks (false) or frees (true) the first-stage controls a flight locks;
  /// freed, the keyboard goes back where it was when the flight began.
  virtual void setFirstStageFree(bool free) = 0;
  /// Writes a stage's element files, if its window's box asked for them.
  virtual void writeElementSet(int stage) = 0;
  /// Draws the globe and its reference markers on a surface, or only the
  /// markers, seen from (lat, lon) in degrees.
  virtual void drawGlobe(int surface, double lat, double lon) = 0;
  /// The same for the globes that turn with the flight (zoom, satellite
  /// view), drawn anew only when the turn shows.
  virtual void drawTurningGlobe(int surface, double lat, double lon) = 0;
  virtual void placeMarkers(int surface, double lat, double lon) = 0;
  /// The commands of the trace window's context menu and keys.
  virtual QList<QAction*> traceContextActions() const = 0;
  /// The velocity and gravity arrows are shown in the 2D view.
  virtual bool arrowsShown() const = 0;

 protected:
  ~FlightScreenHost() = default;
};

/// The flight's screen: the trace window, the 3D zoom, the satellite view
/// and the further-stage window, and what they show at each tick of the
/// flight. The flight itself (`Flight`) computes; this only draws what it
/// returns and wires the windows' controls to it.
class FlightScreen : public TraceHost, public FurtherStageHost {
 public:
  FlightScreen(FlightScreenHost& host, SimState& state, Flight& flight, Dialogs& dialogs);
  ~FlightScreen();
  FlightScreen(const FlightScreen&) = delete;
  FlightScreen& operator=(const FlightScreen&) = delete;

  // Windows, each built on first touch; an unloaded window starts afresh.
  frmTrace& traceWindow();
  frmSatView& satViewWindow();
  frm3DZoom& zoomWindow();
  frmParameter2& parameter2Window();
  bool hasTraceWindow() const { return trace_ != nullptr; }
  bool hasSatViewWindow() const { return satView_ != nullptr; }
  bool hasZoomWindow() const { return zoom_ != nullptr; }
  bool hasParameter2Window() const { return parameter2_ != nullptr; }
  frmTrace* trace() const { return trace_.get(); }
  frm3DZoom* zoom() const { return zoom_.get(); }
  frmSatView* satView() const { return satView_.get(); }

  /// A flight is open: the trace window is showing.
  bool flightOpen() const;
  /// The trace window's shrink box (checked while there is none).
  bool shrinkChecked() const;

  /// Opens the trace window on a launched first stage and flies its first
  /// leg up to the start button; `launcher` (the first-stage window)
  /// hands the keyboard over.
  void open(const FirstStage& first, QWidget* launcher, bool tleChecked);
  /// Closes the open flight as its close button does.
  void close();
  /// Brings the open flight's window to the front.
  void raise();
  /// Stops the trace and countdown timers (the program is ending).
  void stopTimers();

  /// Shows the satellite view or the 3D zoom: on its first showing placed
  /// clear of the others; an open or minimised one comes to the front.
  void showBesideTrace(QWidget& window);

  // TraceHost
  Flight& flight() override { return flight_; }
  Dialogs& dialogs() override { return dialogs_; }
  void traceTick() override;
  void enableFirstStageControls() override;
  void unloadFlightWindows() override;
  void quit() override;
  void showSatView() override;
  void showZoom() override;
  QList<QAction*> traceContextActions() const override;
  void traceActivated() override;

  // FurtherStageHost
  SimState& state() override { return state_; }
  void furtherStageOK(bool bqChecked, bool tleChecked) override;
  void furtherStageCancel() override;

 private:
  /// What a flight that met the Earth takes away, in the order given.
  enum class Ending { FreeFirstStage, Trace, Zoom, SatView, FurtherStage };
  /// The flight met the Earth: the message, then each step of `steps`.
  void collided(std::initializer_list<Ending> steps);
  /// Puts one point of the path on the trace window's views (and the zoom's).
  void drawPoint(const OrbitPlot& plot);
  void showElements();
  /// What a tick replaces: markers (faint in the Earth's shadow), small
  /// windows, coverage, arrows, texts.
  void showTick(const Flight::Step& step);
  void handOverToFurtherStage();
  /// The further-stage window in front with the keyboard.
  void frontFurtherStage();
  void drawCoverage(double lat, double lon);
  void unloadTrace();

  FlightScreenHost& host_;
  SimState& state_;
  Flight& flight_;
  Dialogs& dialogs_;
  std::unique_ptr<frmTrace> trace_;
  std::unique_ptr<frmSatView> satView_;
  std::unique_ptr<frm3DZoom> zoom_;
  std::unique_ptr<frmParameter2> parameter2_;
  /// Callbacks that may arrive after this object has gone hold it weakly.
  std::shared_ptr<FlightScreen*> self_ = std::make_shared<FlightScreen*>(this);

  OrbitPlot lastPlot_{};
  // Buffers kept between calls so that a tick allocates nothing.
  CoverageCircle top_{};     ///< the coverage circle around the top point, once per timer event
  CoverageCircle circle_{};
  QVector<QPointF> circlePoints_;
};

}  // namespace q7
