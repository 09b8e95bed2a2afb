#pragma once
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/qt/PaintPacer.h"
#include "trace/flight.h"

namespace q7 {

/// Live plots of the flight over simulated time, all stages: altitude and
/// speed; kinetic, potential and total specific energy with the orbit's own
/// value; angular momentum with its reference; and the integrator's drift of
/// both from their references; with the Earth's flattening, the node and the
/// argument of perigee. Stage burns are marked dash-dot lines. The
/// scales come from valueAxis and timeAxis; the window only draws them, in
/// text no smaller than the windows' labels, 2-px curves told apart by dash
/// pattern as well as colour, filling the window at any size. It draws the
/// history it is given, which outlives the window: reopened, it shows the
/// whole flight so far.
class frmGraph : public QWidget {
  Q_OBJECT

 public:
  frmGraph(const FlightHistory& history, std::function<std::string()> warpLabel, QWidget* parent = nullptr);

  /// The history grew: the graph shows it with the screen's next frame
  /// (several ticks of a timer event, or several events, paint once).
  void historyChanged() { pacer_.request(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 public:
  /// The one-line explanation of what lies at `pos` (a panel's title, a
  /// legend entry, else the panel); empty outside the panels.
  QString toolTipAt(QPoint pos) const;

  /// Where each panel's title, legend entries and plot lie in the window
  /// (px): the one layout that drawing and tooltips share.
  struct PanelPlace {
    QRect title;
    std::vector<QRect> legend;  ///< one row each, whole; wrapped to further rows where the width ends
    QRect box;
    int maxTicks = 11;  ///< grid lines of its value axes: two label heights each
  };
  std::vector<PanelPlace> panelPlaces() const;

 private:
  const FlightHistory& history_;
  std::function<std::string()> warpLabel_;
  PaintPacer pacer_{*this};
};

}  // namespace q7
