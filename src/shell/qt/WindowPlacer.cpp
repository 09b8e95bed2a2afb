#include "shell/qt/WindowPlacer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "input/frmParameter.h"
#include "platform/qt/ScreenFit.h"
#include "shell/placement.h"
#include "trace/frmTrace.h"

namespace q7 {

namespace {
ScreenRect screenRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
}  // namespace

WindowPlacer::WindowPlacer(const QRect& freeArea, std::function<frmParameter*()> first,
                           std::function<frmTrace*()> trace)
    : freeArea_(freeArea), first_(std::move(first)), trace_(std::move(trace)) {}

QRect WindowPlacer::freeRect() const {
  if (freeArea_.isValid()) return freeArea_;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

QSize WindowPlacer::decoration() const {
  // As the window manager drew it for the first-stage window; an allowance
  // while nothing is decorated yet.
  const frmParameter* first = first_();
  if (first != nullptr && first->isVisible()) {
    const QSize d = first->frameGeometry().size() - first->geometry().size();
    if (d.width() > 0 || d.height() > 0) return d;
  }
  return kFrameAllowance;
}

void WindowPlacer::placeNewWindow(QWidget& window, double minScale, bool acrossFlights, bool clearOfTrace) const {
  const QSize dec = decoration();
  const ScreenRect free = screenRect(freeRect());
  Desk desk;
  desk.free = free;
  frmParameter* first = first_();
  if (first != nullptr && !first->isVisible()) first = nullptr;
  if (first != nullptr) {
    desk.first = screenRect(first->frameGeometry());
    if (first->geometry() == first->frameGeometry()) {
      desk.first.w += dec.width();
      desk.first.h += dec.height();
    }
    desk.keepClear.push_back(screenRect(QRect(first->cmdOK->mapToGlobal(QPoint(0, 0)), first->cmdOK->size())));
    if (const QWidget* bar = first->findChild<QWidget*>("menuBar")) {
      desk.views.push_back(screenRect(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())));
    }
  }
  const frmTrace* trace = trace_();
  if (trace != nullptr) {
    desk.trace = screenRect(trace->frameGeometry());
    // The design area where it stands now, scrolled or not.
    const QWidget* content = trace->findChild<QWidget*>("scrollFitContent");
    const QPoint origin = (content != nullptr ? content : static_cast<const QWidget*>(trace))->mapToGlobal(QPoint());
    const auto controls = traceControls({origin.x(), origin.y(), 625, kTraceDesignHeight}, 0);
    desk.keepClear.insert(desk.keepClear.end(), controls.begin(), controls.end());
    const auto views = traceViews({origin.x(), origin.y(), 625, kTraceDesignHeight}, 0);
    desk.views.insert(desk.views.end(), views.begin(), views.end());
  } else if (acrossFlights) {
    // Where the next trace window opens, scrolled to its buttons if it must.
    const int h = std::min(kTraceDesignHeight + dec.height(), free.h);
    desk.trace = q7::placeTrace(desk.first, free, 625 + dec.width(), h);
    const int side = dec.width() / 2;
    const ScreenRect client{desk.trace.x + side, desk.trace.y + dec.height() - side, 625, h - dec.height()};
    const auto controls = traceControls(client, kTraceDesignHeight - client.h);
    desk.keepClear.insert(desk.keepClear.end(), controls.begin(), controls.end());
    const auto views = traceViews(client, kTraceDesignHeight - client.h);
    desk.views.insert(desk.views.end(), views.begin(), views.end());
  }
  if (clearOfTrace && !desk.trace.empty()) desk.keepClear.push_back(desk.trace);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == &window || w == first || w == trace || !w->isVisible()) continue;
    if (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog) continue;
    desk.open.push_back(screenRect(w->frameGeometry()));
  }
  // A window that may shrink is placed from its design size each time.
  QVariant design = window.property("q7designSize");
  if (!design.isValid()) {
    design = window.size();
    window.setProperty("q7designSize", design);
  }
  const QSize size = minScale < 1 ? design.toSize() : window.size();
  const int w = size.width() + dec.width();
  const int h = size.height() + dec.height();
  // A list may narrow further, down to its first columns; a window the user
  // may resize never below its least size.
  int minW = static_cast<int>(w * minScale);
  int minH = static_cast<int>(h * minScale);
  if (const QVariant narrowest = window.property("q7narrowest"); narrowest.isValid() && minScale < 1) {
    minW = std::min(minW, narrowest.toInt() + dec.width());
  }
  if (window.minimumSize() != window.maximumSize()) {
    const QSize least = window.minimumSize();
    minW = std::min(w, std::max(minW, least.width() + dec.width()));
    minH = std::min(h, std::max(minH, least.height() + dec.height()));
  }
  const ScreenRect r = placeWindow(desk, w, h, minW, minH);
  if (minScale < 1) {
    // A window the user may resize stays resizable; a fixed one keeps fixed.
    const QSize placed(r.w - dec.width(), r.h - dec.height());
    if (window.minimumSize() == window.maximumSize()) {
      window.setFixedSize(placed);
    } else {
      window.resize(placed);
    }
  }
  window.move(r.x, r.y);
}

void WindowPlacer::placeTrace(frmTrace& t, const QWidget& p) const {
  // The title bar and borders the window manager adds, as it drew them for
  // the first-stage window; an allowance while nothing is decorated yet.
  const QSize decoration = p.frameGeometry().size() - p.geometry().size();
  const QSize frame = decoration.width() > 0 || decoration.height() > 0 ? decoration : kFrameAllowance;
  const QRect free = freeRect();
  t.fitTo(free, frame);
  const QRect firstFrame = p.geometry() == p.frameGeometry()
                               ? QRect(p.frameGeometry().topLeft(), p.frameGeometry().size() + frame)
                               : p.frameGeometry();
  const ScreenRect place = q7::placeTrace(screenRect(firstFrame), screenRect(free), t.width() + frame.width(),
                                          t.height() + frame.height());
  t.move(place.x, place.y);
}

}  // namespace q7
