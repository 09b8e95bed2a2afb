#pragma once
#include <QWidget>

namespace q7 {

/// Shows a window in front of the others, the keyboard staying where it
/// is; a minimised one comes back as it was (a classroom computer may have
/// no taskbar to bring it back from).
inline void showInFront(QWidget& window) {
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
}

/// Shows a window in front of the others with the keyboard in it.
inline void bringForward(QWidget& window) {
  showInFront(window);
  window.activateWindow();
}

}  // namespace q7
