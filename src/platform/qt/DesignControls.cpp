#include "platform/qt/DesignControls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QtMath>
#include <algorithm>

#include "platform/NumberText.h"

namespace q7 {

namespace {
template <typename W>
W* placed(W* w, const char* name, QRect place, const char* tip, const QFont& font) {
  w->setObjectName(u8(name));
  w->setGeometry(place);
  w->setFont(font);
  if (*tip != '\0') w->setToolTip(u8(tip));
  return w;
}
}  // namespace

QLabel* designLabel(QWidget* parent, const char* name, QRect place, const char* caption, const QFont& font) {
  return placed(new QLabel(u8(caption), parent), name, place, "", font);
}

QLineEdit* designTextBox(QWidget* parent, const char* name, QRect place, const char* tip, const QFont& font) {
  auto* t = placed(new QLineEdit(parent), name, place, tip, font);
  t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  t->setTextMargins(0, 0, 0, 0);
  return t;
}

QPushButton* designButton(QWidget* parent, const char* name, QRect place, const char* caption, const char* tip,
                          const QFont& font) {
  auto* b = placed(new QPushButton(u8(caption), parent), name, place, tip, font);
  b->setAutoDefault(true);
  return b;
}

QCheckBox* designCheckBox(QWidget* parent, const char* name, QRect place, const char* caption, const char* tip,
                          const QFont& font) {
  return placed(new QCheckBox(u8(caption), parent), name, place, tip, font);
}

QGroupBox* designFrame(QWidget* parent, const char* name, QRect place, const char* caption, const QFont& font) {
  return placed(new QGroupBox(u8(caption), parent), name, place, "", font);
}

void setFittedText(QLineEdit* box, const QString& text, const QFont& designFont, const QString& designTip,
                   const QString& unit) {
  // Below this size a projected or printed digit cannot be read.
  constexpr double kReadablePoints = 7.0;
  constexpr double kSmallestPoints = 4.0;
  // The room for text: the box less the line edit's own frame and margins.
  const int room = box->width() - (box->hasFrame() ? 6 : 2) - box->textMargins().left() - box->textMargins().right();
  // The common case, every tick: the box has its design font and the text
  // fits (the widget's own metrics are cached).
  if (box->font() == designFont && box->fontMetrics().horizontalAdvance(text) <= room) {
    if (box->toolTip() != designTip) box->setToolTip(designTip);
    if (box->text() != text) box->setText(text);
    return;
  }
  // The largest font, not below `floor`, at which `t` fits.
  const auto fitted = [&](const QString& t, double floor, QFont& font) {
    font = designFont;
    while (QFontMetrics(font).horizontalAdvance(t) > room && font.pointSizeF() > floor) {
      font.setPointSizeF(std::max(floor, font.pointSizeF() - 0.25));
    }
    return QFontMetrics(font).horizontalAdvance(t) <= room;
  };
  QFont font;
  QString shown = text;
  if (!fitted(text, kReadablePoints, font)) {
    // Too long to read whole: the value in a unit the box can hold (2.32億,
    // 2.32e8); the exact text is in the tooltip.
    bool found = false;
    for (const std::string& s : shorterNumberTexts(text.toStdString())) {
      QFont f;
      if (fitted(QString::fromStdString(s), kReadablePoints, f)) {
        shown = QString::fromStdString(s);
        font = f;
        found = true;
        break;
      }
    }
    if (!found) fitted(text, kSmallestPoints, font);
  }
  const bool changed = font.pointSizeF() != designFont.pointSizeF() || shown != text;
  if (box->font() != font) box->setFont(font);
  const QString tip = changed ? (unit.isEmpty() ? text : text + " " + unit) : designTip;
  if (box->toolTip() != tip) box->setToolTip(tip);
  if (box->text() != shown) box->setText(shown);
}

QFont fittedFont(const QFont& font, const QString& text, int room) {
  constexpr int kNarrowest = 80;  // % of the letters' width
  constexpr double kSmallestPoints = 6.0;
  QFont f = font;
  const auto fits = [&] { return QFontMetrics(f).horizontalAdvance(text) <= room; };
  // A font not stretched says 0 (any): its letters are at 100 %.
  int stretch = f.stretch() > 0 ? f.stretch() : 100;
  while (!fits() && stretch > kNarrowest) {
    stretch = std::max(kNarrowest, stretch - 5);
    f.setStretch(stretch);
  }
  while (!fits() && f.pointSizeF() > kSmallestPoints) f.setPointSizeF(f.pointSizeF() - 0.25);
  return f;
}

void fitCaption(QLabel* label) {
  const int room = label->contentsRect().width() - std::max(0, label->indent()) - 2 * label->margin();
  const QFont font = fittedFont(label->font(), label->text(), room);
  if (font != label->font()) label->setFont(font);
}

void fitCaption(QRadioButton* option) {
  // Options stand side by side: a caption ends this far before the next circle.
  constexpr int kClear = 4;
  const QStyle* style = option->style();
  const int room = option->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, option) -
                   style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, option) - kClear;
  const QFont font = fittedFont(option->font(), option->text(), room);
  if (font != option->font()) option->setFont(font);
}

namespace {
/// The application's style, but a vertically centred caption is placed by
/// its letters' ink rather than by its line's ascent and descent.
class CentredLetters : public QProxyStyle {
 public:
  // The application's own style, whichever the desktop or the user chose.
  CentredLetters() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                    const QString& text, QPalette::ColorRole role) const override {
    if ((flags & Qt::AlignVertical_Mask) != Qt::AlignVCenter || text.isEmpty() || text.contains('\n')) {
      QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
      return;
    }
    // The letters' outlines, unhinted: the font's own boxes round outwards
    // and would place them up to a pixel off.
    QPainterPath outline;
    outline.addText(QPointF(), painter->font(), text);
    const QRectF ink = outline.boundingRect();  // y from the baseline, up negative
    const QFontMetricsF metrics(painter->font(), painter->device());
    const qreal baseline = rect.top() + (rect.height() - ink.height()) / 2 - ink.top();
    // Drawn from the top of its line, moved so that its baseline falls there.
    painter->save();
    painter->translate(0, baseline - metrics.ascent() - rect.top());
    QProxyStyle::drawItemText(painter, QRect(rect.left(), rect.top(), rect.width(), qCeil(metrics.height())),
                              (flags & ~Qt::AlignVertical_Mask) | Qt::AlignTop, palette, enabled, text, role);
    painter->restore();
  }
};
}  // namespace

void centreCaptionLetters(QWidget* control) {
  // One style for every such control, living as long as the application.
  static QPointer<CentredLetters> style;
  if (style.isNull()) {
    style = new CentredLetters;
    style->setParent(qApp);
  }
  control->setStyle(style);
}

void showNumbersHalfWidth(QLineEdit* box) {
  QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& typed) {
    const std::string text = typed.toStdString();
    // A comma or a unit: the box says at once what it takes.
    const std::string hint = numberTextHint(text);
    if (hint.empty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), QString::fromStdString(hint), box);
    }
    const QString half = QString::fromStdString(withoutPastedEnds(toHalfWidthNumber(text)));
    if (half == typed) return;
    // Every replaced character is one character in both forms; only the
    // pasted tabs and line ends at the ends go.
    const int cursor = std::min<int>(box->cursorPosition(), static_cast<int>(half.size()));
    box->setText(half);
    box->setCursorPosition(cursor);
  });
}

}  // namespace q7
