#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace q7 {

/// Holds repaints to the screen's rate. The flight changes the pictures at
/// every timer event, a hundred times a second at any time warp, while a
/// screen shows some sixty frames. A change asks for a paint; the paint
/// comes once the events of the moment are done, and when the last one was
/// less than a frame ago, at that frame's end: every change until then
/// shows with it.
class PaintPacer {
 public:
  /// Paces the widget's update(); its paintEvent calls painted().
  explicit PaintPacer(QWidget& widget);
  /// Paces `show`, which draws on other widgets (at the primary screen's rate).
  PaintPacer(QObject& context, std::function<void()> show);
  PaintPacer(const PaintPacer&) = delete;
  PaintPacer& operator=(const PaintPacer&) = delete;

  /// In place of QWidget::update() (or of calling `show` at once).
  void request();
  /// Called at the start of each paint of the widget.
  void painted();
  /// ms between two paints: a frame of the screen.
  int frameMs() const;

 private:
  QWidget* widget_ = nullptr;
  QElapsedTimer last_;
  QTimer due_;
};

}  // namespace q7
