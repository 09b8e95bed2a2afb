/*
 * Holds repaints to one per screen frame: request() updates the widget at once when its last paint
 * is a frame old, else starts a single-shot timer for the rest of the frame, and painted()
 * restarts that clock. The callback form always waits on the timer, whose timeout stamps the clock
 * before calling show.
 */
#include "platform/qt/PaintPacer.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace q7 {

PaintPacer::PaintPacer(QWidget& widget) : widget_(&widget) {
  due_.setSingleShot(true);
  due_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&due_, &QTimer::timeout, &widget, [&widget] { widget.update(); });
}

PaintPacer::PaintPacer(QObject& context, std::function<void()> show) {
  due_.setSingleShot(true);
  due_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&due_, &QTimer::timeout, &context, [this, show = std::move(show)] {
    painted();
    show();
  });
}

int PaintPacer::frameMs() const {
  const QScreen* screen = widget_ != nullptr ? widget_->screen() : QGuiApplication::primaryScreen();
  const double hz = screen != nullptr ? screen->refreshRate() : 60;
  // A screen that reports no rate, or an odd one, paints as a common one.
  return static_cast<int>(std::lround(1000 / std::clamp(hz > 0 ? hz : 60, 24.0, 240.0)));
}

void PaintPacer::request() {
  if (due_.isActive()) return;
  const qint64 since = last_.isValid() ? last_.elapsed() : std::numeric_limits<qint64>::max();
  const int frame = frameMs();
  if (since >= frame && widget_ != nullptr) {
    widget_->update();
  } else {
    // At 60 Hz a frame is 17 ms, so a paint 5 ms ago waits 12 ms.
    due_.start(static_cast<int>(std::max<qint64>(0, frame - since)));
  }
}

void PaintPacer::painted() { last_.start(); }

}  // namespace q7
