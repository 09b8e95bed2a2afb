#pragma once
#include <QRect>
#include <QSize>
#include <QWidget>

namespace q7 {

/// Fits a window of fixed design size into the free area of its screen
/// (logical pixels, panels and taskbars excluded). `frame` is what the title
/// bar and borders add. A window that fits keeps its design size. A larger
/// one shows its controls, unmoved and unscaled, in a scroll area of the
/// largest size that fits, scrolled to the bottom where its buttons are.
/// Called again with another area, it fits anew. Returns whether it scrolls.
bool fitWindow(QWidget* window, QSize design, QRect free, QSize frame);

/// Moves every control of a window (its child widgets but `keep`) into
/// `into`, each at the same place in it and as visible as it was.
void moveControlsInto(QWidget* window, QWidget* into, const QWidget* keep);

/// What a title bar and borders add to a window, when the window system
/// has not told yet.
inline constexpr QSize kFrameAllowance{8, 40};

}  // namespace q7
