#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace q7 {

/// Formats a value with a display pattern made of "#" (a digit shown only when
/// significant), "0" (a digit always shown) and "." (the decimal point).
/// The value is rounded to the pattern's number of decimals; integer digits
/// beyond the pattern are still shown; characters before and after the digit
/// placeholders are copied as they stand ("000.0000 " keeps its trailing blank);
/// a negative value gets a leading "-", also when it rounds to zero (-0.04 in
/// "0.0" is "-0.0"). A value that is not finite gives "".
///
/// Rounding works on the value as its shortest decimal text reads, halves away
/// from zero: 0.125 in "0.00" is "0.13", 2.675 in "0.00" is "2.68" (even though
/// the nearest double to 2.675 lies a little below it), -0.5 in "0" is "-1".
std::string formatNumber(double value, std::string_view pattern);

/// As formatNumber, but a value that rounds to zero shows no sign ("0.00",
/// never "-0.00"): for the program's own readouts, where a sign on nothing
/// reads as a direction.
std::string formatUnsignedZero(double value, std::string_view pattern);

/// Shortest decimal text that reads back as the same double ("12", "0.5", "-3.25").
std::string plainNumber(double value);

/// Whether the whole text is a number. Accepted, with blanks (spaces, tabs
/// and line ends, as a pasted spreadsheet cell brings them) around allowed:
/// an optional sign, digits with an optional decimal point (at least one digit,
/// "5.", ".5"), an optional exponent ("e" or "E", optional sign, digits).
/// Full-width digits, signs, point and the ideographic blank count as their
/// ASCII forms, as a Japanese input method types them, and so do "ー", "−",
/// "ｰ" (minus) and "。", "｡" (point), typed for them in kana mode. Refused: an
/// empty or blank text, digit-group separators, hexadecimal, "inf", "nan", a
/// number too large for a double ("1e999"), anything else.
bool isNumeric(std::string_view text);

/// The number at the start of the text (after leading blanks), read as far as
/// it forms a number; 0 when the text does not begin with one. "35.7km" gives
/// 35.7, "abc" gives 0. A text that passes isNumeric reads as a whole.
double leadingNumber(std::string_view text);

/// Shorter texts for a number text too long for its box, the most exact
/// first (a window shows the first that fits): from 10 000 on, the value in 万, 億 or 兆 with three, two,
/// one and no decimals ("232360375.4": "2.324億", "2.32億", "2.3億", "2億"),
/// then in e-notation ("2.32e8", "2e8"). Empty for a text that is not a
/// number or is below 10 000 in size.
std::vector<std::string> shorterNumberTexts(std::string_view text);

/// What to tell a student whose text is no number but looks like one written
/// another way: a decimal comma ("7,8": 「小数点は「.」で入力します。」) or a
/// unit after the number ("7.8km/s", "９０°"). Empty for a number and for
/// a text that looks like none.
std::string numberTextHint(std::string_view text);

/// The text without the tabs and line ends a paste brings at either end
/// (they push the digits out of a narrow box); blanks inside are kept.
std::string withoutPastedEnds(std::string_view text);

/// The text with full-width digits, "+", "-", "." , "e"/"E", blanks
/// (ideographic U+3000 included) and the kana-mode minus and point replaced
/// by their ASCII forms.
std::string toHalfWidthNumber(std::string_view text);

}  // namespace q7
