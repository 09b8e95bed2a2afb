#pragma once
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>

namespace q7 {

class frmParameter;
class frmTrace;

/// Where the program's windows open: reads the desk as it stands (the free
/// area, the first-stage and trace windows, what else is open) and places a
/// window by the rules of `placement.h`.
class WindowPlacer {
 public:
  /// `freeArea`: the free area configured (when not valid, the screen's
  /// own); `first`: the first-stage window, null while there is none;
  /// `trace`: the trace window while a flight is open, else null.
  WindowPlacer(const QRect& freeArea, std::function<frmParameter*()> first, std::function<frmTrace*()> trace);

  /// Places a window before it shows (not yet showing): beside the trace
  /// window, then beside the first-stage window, else where it covers least,
  /// never over a control of the trace window nor the first-stage OK, wholly
  /// in the free area. A window with `minScale` below 1 may shrink to that
  /// share of its design size to keep clear of them; one that lives through
  /// flights (`acrossFlights`) keeps clear of where the trace window opens
  /// also before it does; one that shows what the user reads while flying
  /// (`clearOfTrace`) keeps clear of the whole trace window.
  void placeNewWindow(QWidget& window, double minScale = 1, bool acrossFlights = false,
                      bool clearOfTrace = false) const;
  /// Fits the trace window to the free area and places it beside the
  /// first-stage window `first`, as a flight opens.
  void placeTrace(frmTrace& trace, const QWidget& first) const;
  /// The free area windows open in (logical px).
  QRect freeRect() const;
  /// What the window manager adds around a window (title bar, borders).
  QSize decoration() const;

 private:
  const QRect& freeArea_;
  std::function<frmParameter*()> first_;
  std::function<frmTrace*()> trace_;
};

}  // namespace q7
