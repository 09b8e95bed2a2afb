#pragma once
#include <QFont>

namespace q7 {

inline constexpr const char* kGothic = "ＭＳ ゴシック";
inline constexpr const char* kPGothic = "ＭＳ Ｐゴシック";

/// Maps the two Japanese face names the windows ask for onto the installed
/// IPA and Noto CJK faces. Call once before any window is built.
void installFontSubstitutions();

/// A font of the given face, size in points and weight.
QFont designFont(const char* face, double points, bool bold);

}  // namespace q7
