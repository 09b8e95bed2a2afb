#include "platform/qt/DesignControls.h"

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
  b->setAutoDefault(false);
  return b;
}

QCheckBox* designCheckBox(QWidget* parent, const char* name, QRect place, const char* caption, const char* tip,
                          const QFont& font) {
  return placed(new QCheckBox(u8(caption), parent), name, place, tip, font);
}

QGroupBox* designFrame(QWidget* parent, const char* name, QRect place, const char* caption, const QFont& font) {
  return placed(new QGroupBox(u8(caption), parent), name, place, "", font);
}

}  // namespace q7
