#pragma once
#include <QImage>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "platform/qt/PaintPacer.h"
#include "trace/flight.h"
#include "trace/graphAxis.h"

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
  /// (several ticks of a timer event, or several events, paint once), as
  /// soon as anything new would show: a pixel column's worth of the time
  /// axis, a value past those the scales were drawn for, a burn, a new
  /// flight. Late in a long flight at high warp a column holds many timer
  /// events, and the graph is drawn once a column rather than at every
  /// frame: the same picture, for a fraction of the work.
  void historyChanged();
  /// Whether the history as it is now would draw otherwise than the last
  /// paint showed it.
  bool newHistoryShows() const;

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
  /// The panels' places for the present size and font, worked out once.
  const std::vector<PanelPlace>& places() const;
  /// Whether the flight has gone on by a pixel column of the time axis
  /// since the last paint, or started again.
  bool columnPassed() const;
  /// The value scales of the history as it is now, as text; each scale
  /// too where asked for.
  QString scalesKey(std::vector<AxisScale>* lefts, std::vector<AxisScale>* rights) const;
  /// What the last paint showed: its time axis, the extremes its scales
  /// were drawn for, and the burns.
  struct Shown {
    bool valid = false;
    double time = 0;  ///< the time axis's end, s
    int plotWidth = 1;
    size_t burns = 0;
    std::array<double, FlightHistory::SeriesCount> lo{};
    std::array<double, FlightHistory::SeriesCount> hi{};
    QString scales;  ///< the value scales drawn (scalesKey)
  };
  Shown shown_;
  bool scalesCheckDue_ = false;
  /// What stays while the size, the texts and the value scales stay (the
  /// titles, the legends, the scales' labels and their grid lines), drawn
  /// once, and what it was drawn for.
  QImage still_;
  QString stillFor_;
  mutable std::vector<PanelPlace> places_;
  mutable QString placesFor_;

  const FlightHistory& history_;
  std::function<std::string()> warpLabel_;
  PaintPacer pacer_{*this};
};

}  // namespace q7
