#pragma once
#include <QWidget>
#include <functional>

#include "trace/flight.h"

namespace q7 {

/// Live plots of the flight over simulated time, all stages: altitude and
/// speed; kinetic, potential and total specific energy with the orbit's own
/// value; angular momentum with its reference; and the integrator's drift of
/// both from their references. Stage burns are marked dash-dot lines. The
/// scales come from valueAxis and timeAxis; the window only draws them, in
/// text no smaller than the windows' labels, 2-px curves told apart by dash
/// pattern as well as colour, filling the window at any size. It draws the
/// history it is given, which outlives the window: reopened, it shows the
/// whole flight so far.
class frmGraph : public QWidget {
  Q_OBJECT

 public:
  frmGraph(const FlightHistory& history, std::function<std::string()> warpLabel, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const FlightHistory& history_;
  std::function<std::string()> warpLabel_;
};

}  // namespace q7
