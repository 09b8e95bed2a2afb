#pragma once
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

/// A button. Enter presses it while it has the focus (elsewhere in its window
/// Enter goes to the window's default button).
QPushButton* designButton(QWidget* parent, const char* name, QRect place, const char* caption, const char* tip,
                          const QFont& font);

QCheckBox* designCheckBox(QWidget* parent, const char* name, QRect place, const char* caption, const char* tip,
                          const QFont& font);

QGroupBox* designFrame(QWidget* parent, const char* name, QRect place, const char* caption, const QFont& font);

/// Shows a number text whole in a box of fixed width: when it does not fit in
/// the box's design font, the font is made smaller until it does (the box
/// keeps its place and size), and the tooltip shows the text followed by
/// `unit`. Where that would take a font below a readable size, the box shows
/// the value in a unit it can hold (2.32億, 2.32e8) and the tooltip the exact
/// text. A text that fits gets the design font and `designTip` back.
void setFittedText(QLineEdit* box, const QString& text, const QFont& designFont, const QString& designTip,
                   const QString& unit);

/// The font in which `text` fits `room` px: `font` itself when it fits,
/// else its letters narrowed (to 80 % of their width), keeping their height
/// so that the caption reads as large as the others; only where that is not
/// enough, smaller in quarter points (to 6 points at the least).
QFont fittedFont(const QFont& font, const QString& text, int room);
/// Fits a label's caption to its fixed width (a wide Japanese font would
/// cut its end) with fittedFont; a caption that fits keeps its design font.
void fitCaption(QLabel* label);
/// The same for an option button's caption beside its circle, ending a few
/// pixels before the next option's circle.
void fitCaption(QRadioButton* option);
/// Draws a caption (an option's, a check box's, a label's) with its letters,
/// not its line, centred in the control's height: a face with tall line
/// spacing (Noto CJK) would lose the bottoms of its letters in a row only
/// as high as they are.
void centreCaptionLetters(QWidget* control);

/// Full-width digits, signs and points typed into the box (what a Japanese
/// input method writes) turn into their ASCII forms as they are typed, so
/// that a narrow box shows all of them.
void showNumbersHalfWidth(QLineEdit* box);

}  // namespace q7
