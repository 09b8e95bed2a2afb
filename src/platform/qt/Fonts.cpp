/*
 * Registers fallback faces for the two Japanese design faces and builds a font from a face, size
 * and weight.
 */
#include "platform/qt/Fonts.h"

#include <QStringList>

namespace q7 {

void installFontSubstitutions() {
  // Each list is tried in order when the named face is not installed.
  QFont::insertSubstitutions(QString::fromUtf8(kGothic),
                             {"IPAGothic", "Noto Sans Mono CJK JP", "Noto Sans CJK JP"});
  QFont::insertSubstitutions(QString::fromUtf8(kPGothic),
                             {"IPAPGothic", "Noto Sans CJK JP", "IPAGothic"});
}

QFont designFont(const char* face, double points, bool bold) {
  QFont f(QString::fromUtf8(face));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

}  // namespace q7
