#pragma once
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace q7 {

/// A UTF-8 text of the sources as a QString.
inline QString u8(const char* s) { return QString::fromUtf8(s); }

// Controls built from their design values: object name, place (left, top,
// width, height in the parent), caption, tooltip ("" for none) and font.

QLabel* designLabel(QWidget* parent, const char* name, QRect place, const char* caption, const QFont& font);

/// A right-aligned text box without inner margins.
QLineEdit* designTextBox(QWidget* parent, const char* name, QRect place, const char* tip, const QFont& font);

/// A button that Enter presses only when it is the window's default button.
QPushButton* designButton(QWidget* parent, const char* name, QRect place, const char* caption, const char* tip,
                          const QFont& font);

QCheckBox* designCheckBox(QWidget* parent, const char* name, QRect place, const char* caption, const char* tip,
                          const QFont& font);

QGroupBox* designFrame(QWidget* parent, const char* name, QRect place, const char* caption, const QFont& font);

}  // namespace q7
