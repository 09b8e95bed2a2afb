/*
 * Turns doubles into display text and reads numbers back out of what a student typed or pasted.
 * formatNumber splits a pattern into prefix, digit body and suffix, turns the value into decimal
 * digit strings with toDecimal and rounds those strings with roundDecimal, so rounding follows the
 * shortest decimal text rather than the binary value. The readers first fold full-width and
 * kana-mode characters to ASCII with toHalfWidthNumber, then measure the number with
 * numberPrefixLength and read it with convert. isNumeric, leadingNumber, shorterNumberTexts and
 * numberTextHint are all built on that path.
 */
#include "platform/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace q7 {

namespace {

/// A non-negative decimal number as digit strings: integer part without
/// leading zeros (may be empty for 0), fraction part as many digits as known.
struct Decimal {
  std::string intDigits;
  std::string fracDigits;
};

// Works from the shortest round-trip scientific text, so 2.675 yields the digits of "2.675", not
// those of the double just below it. For 0.00125 the text is "1.25e-03": exponent -3, pointPos -2,
// so the fraction becomes "00125". For 1200 ("1.2e+03") pointPos is 4 and "12" is padded to
// "1200". Zero ("0e+00") ends with an empty integer part once the leading zeros are stripped.
Decimal toDecimal(double magnitude) {
  std::array<char, 64> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                           std::chars_format::scientific);
  const std::string sci(buf.data(), res.ptr);
  // d[.ddd]e±XX
  const auto ePos = sci.find('e');
  std::string mantissa = sci.substr(0, ePos);
  const int exponent = std::atoi(sci.c_str() + ePos + 1);
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits.push_back(c);
  }
  // value = 0.digits × 10^(exponent + 1)
  const int pointPos = exponent + 1;  // digits before the point
  Decimal d;
  if (pointPos <= 0) {
    d.fracDigits = std::string(static_cast<size_t>(-pointPos), '0') + digits;
  } else if (static_cast<size_t>(pointPos) >= digits.size()) {
    d.intDigits = digits + std::string(static_cast<size_t>(pointPos) - digits.size(), '0');
  } else {
    d.intDigits = digits.substr(0, static_cast<size_t>(pointPos));
    d.fracDigits = digits.substr(static_cast<size_t>(pointPos));
  }
  const auto nz = d.intDigits.find_first_not_of('0');
  d.intDigits = nz == std::string::npos ? std::string() : d.intDigits.substr(nz);
  return d;
}

/// Rounds to `decimals` fraction digits, halves away from zero.
void roundDecimal(Decimal& d, size_t decimals) {
  // Too few fraction digits: they are padded with zeros and there is nothing to round.
  if (d.fracDigits.size() <= decimals) {
    d.fracDigits.resize(decimals, '0');
    return;
  }
  const bool up = d.fracDigits[decimals] >= '5';
  d.fracDigits.resize(decimals);
  if (!up) return;
  // Rounding up adds one to the last kept digit of the integer and fraction parts joined, carrying
  // through nines. 9.96 to one decimal: fraction "9", joined "99" carries to "00", a '1' goes in
  // front to give "100", which splits as integer "10" and fraction "0". With zero decimals and no
  // integer digits (0.5) the joined string is empty and becomes "1".
  std::string all = d.intDigits + d.fracDigits;
  int i = static_cast<int>(all.size()) - 1;
  for (; i >= 0; --i) {
    if (all[static_cast<size_t>(i)] == '9') {
      all[static_cast<size_t>(i)] = '0';
    } else {
      ++all[static_cast<size_t>(i)];
      break;
    }
  }
  if (i < 0) all.insert(all.begin(), '1');
  // The fraction keeps exactly `decimals` digits; whatever stands in front of them, a carried '1'
  // included, is the integer part.
  const size_t intLen = all.size() - decimals;
  d.intDigits = all.substr(0, intLen);
  d.fracDigits = all.substr(intLen);
  const auto nz = d.intDigits.find_first_not_of('0');
  d.intDigits = nz == std::string::npos ? std::string() : d.intDigits.substr(nz);
}

// The characters of the digit body; anything else at either end of a pattern is copied as prefix
// or suffix.
bool isPlaceholder(char c) { return c == '#' || c == '0' || c == '.'; }

/// A pasted spreadsheet cell brings its tab or line end along.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string formatNumber(double value, std::string_view pattern) {
  // Prefix and suffix are what lies before the first and after the last placeholder. Other
  // characters between placeholders count for nothing and are not shown.
  size_t first = 0;
  while (first < pattern.size() && !isPlaceholder(pattern[first])) ++first;
  size_t last = pattern.size();
  while (last > first && !isPlaceholder(pattern[last - 1])) --last;
  const std::string_view prefix = pattern.substr(0, first);
  const std::string_view suffix = pattern.substr(last);
  const std::string_view body = pattern.substr(first, last - first);

  // Only the first point splits the body. Without one no point is written, and with maxDec at 0
  // the value is rounded to an integer.
  const auto point = body.find('.');
  const std::string_view intPart = body.substr(0, point);
  const std::string_view fracPart =
      point == std::string_view::npos ? std::string_view() : body.substr(point + 1);

  // minInt counts the '0's before the point; minDec is the place of the last '0' after it. So
  // "0.0#" shows one or two decimals: 1.25 gives "1.25", and 1.2 (rounded to "20") trims to "1.2".
  size_t minInt = 0;
  for (char c : intPart) minInt += c == '0' ? 1 : 0;
  size_t maxDec = 0;
  size_t minDec = 0;
  for (char c : fracPart) {
    if (c == '#' || c == '0') ++maxDec;
    if (c == '0') minDec = maxDec;
  }

  // A value that is not a number never reaches the screen as "NaN" or
  // "Infinity": such a box stays empty.
  if (!std::isfinite(value)) return {};

  Decimal d = toDecimal(std::fabs(value));
  roundDecimal(d, maxDec);

  // With no '0' before the point, a value below 1 shows no integer digit: 0.25 in "#.##" is ".25".
  std::string intText = d.intDigits;
  if (intText.size() < minInt) intText.insert(0, minInt - intText.size(), '0');
  std::string fracText = d.fracDigits;
  while (fracText.size() > minDec && fracText.back() == '0') fracText.pop_back();

  std::string out;
  // The sign goes in front of the prefix, so -5 in "$0" reads "-$5".
  if (value < 0) out.push_back('-');
  out += prefix;
  out += intText;
  if (point != std::string_view::npos) {
    out.push_back('.');
    out += fracText;
  }
  out += suffix;
  return out;
}

// Only the leading '-' is dropped, and only when no digit 1 to 9 appears anywhere in the text,
// prefix and suffix included.
std::string formatUnsignedZero(double value, std::string_view pattern) {
  std::string text = formatNumber(value, pattern);
  if (!text.empty() && text.front() == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
  return text;
}

// Zero of either sign gives "0". Other values take std::to_chars' shortest form, which reads back
// as the same double.
std::string plainNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  std::array<char, 64> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  return std::string(buf.data(), res.ptr);
}

// Works byte by byte on UTF-8. A three-byte sequence of one of the listed forms becomes one ASCII
// byte and is skipped past. Every other byte is copied unchanged, including those of full-width
// characters not listed.
std::string toHalfWidthNumber(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 == 0xEF && i + 2 < text.size()) {
      const auto b1 = static_cast<unsigned char>(text[i + 1]);
      const auto b2 = static_cast<unsigned char>(text[i + 2]);
      // U+FF01..U+FF5E are the full-width forms of '!'..'~'.
      if (b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) {
        // With b1 0xBC and b2 up to 0xBF this block reaches only U+FF3F, so its only letter is
        // 'E'. The lower-case 'e' is handled in the next branch.
        const char c = static_cast<char>('!' + (b2 - 0x81));
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E') {
          out.push_back(c);
          i += 2;
          continue;
        }
      } else if (b1 == 0xBD && (b2 == 0x85 || b2 == 0xB0 || b2 == 0xA1)) {
        // U+FF45 full-width 'e'; the half-width "ｰ" and "｡" typed for minus and point
        out.push_back(b2 == 0x85 ? 'e' : b2 == 0xB0 ? '-' : '.');
        i += 2;
        continue;
      }
    } else if (b0 == 0xE3 && i + 2 < text.size()) {
      const auto b1 = static_cast<unsigned char>(text[i + 1]);
      const auto b2 = static_cast<unsigned char>(text[i + 2]);
      char c = 0;
      if (b1 == 0x80 && b2 == 0x80) c = ' ';  // U+3000 ideographic blank
      if (b1 == 0x80 && b2 == 0x82) c = '.';  // U+3002 "。"
      if (b1 == 0x83 && b2 == 0xBC) c = '-';  // U+30FC "ー", typed for minus in kana mode
      if (c != 0) {
        out.push_back(c);
        i += 2;
        continue;
      }
    } else if (b0 == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x88 &&
               static_cast<unsigned char>(text[i + 2]) == 0x92) {  // U+2212 minus sign
      out.push_back('-');
      i += 2;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

namespace {

/// Length of the longest number at the start of s (no blanks), 0 when none.
size_t numberPrefixLength(std::string_view s) {
  // Reads a sign, digits and a point, then an exponent only when it has digits. "35.7km" gives 4,
  // "2e" gives 1, "2e5x" gives 3, and "-" and "." give 0.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++digits; }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++digits; }
  }
  if (digits == 0) return 0;
  size_t end = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') { ++j; ++expDigits; }
    if (expDigits > 0) end = j;
  }
  return end;
}

std::string_view skipBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  return s;
}

// std::from_chars takes no leading '+', hence its removal. When the value is out of range, the
// sign after the 'e' decides: "1e999" gives infinity and "-1e-999" gives -0.0.
double convert(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: saturate the way the text reads.
    const bool negative = !s.empty() && s.front() == '-';
    const auto e = s.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -HUGE_VAL : HUGE_VAL;
  }
  return v;
}

}  // namespace

// Blanks are trimmed only after folding, so an ideographic blank, already a space by then, is
// trimmed too. The number must cover the whole rest: "12 34" stops after "12" and is refused.
bool isNumeric(std::string_view text) {
  const std::string half = toHalfWidthNumber(text);
  std::string_view s = skipBlanks(half);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  if (s.empty()) return false;
  // "1e999" has the form of a number but no value a double can hold.
  return numberPrefixLength(s) == s.size() && std::isfinite(convert(s));
}

// Text and blanks after the number are ignored. An oversized number reads as infinity ("1e999x"),
// since convert saturates.
double leadingNumber(std::string_view text) {
  const std::string half = toHalfWidthNumber(text);
  const std::string_view s = skipBlanks(half);
  const size_t n = numberPrefixLength(s);
  if (n == 0) return 0;
  return convert(s.substr(0, n));
}

}  // namespace q7

namespace q7 {

std::vector<std::string> shorterNumberTexts(std::string_view text) {
  std::vector<std::string> out;
  if (!isNumeric(text)) return out;
  const double v = leadingNumber(text);
  const double a = std::fabs(v);
  // The negated comparison also turns away NaN.
  if (!(a >= 1e4) || !std::isfinite(v)) return out;
  const auto add = [&out](std::string t) {
    if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(std::move(t));
  };
  struct Unit {
    double size;
    const char* name;
  };
  static constexpr Unit kUnits[] = {{1e4, "万"}, {1e8, "億"}, {1e12, "兆"}};
  for (size_t k = 0; k < std::size(kUnits); ++k) {
    const Unit& u = kUnits[k];
    // A unit is skipped once the next one fits, except the last, 兆, which takes every larger
    // value. For 232360375.4, 万 is skipped and 億 gives all four texts.
    if (k + 1 < std::size(kUnits) && a >= kUnits[k + 1].size) continue;
    const size_t before = out.size();
    for (const char* pattern : {"0.000", "0.00", "0.0", "0"}) {
      const std::string t = formatNumber(v / u.size, pattern);
      // 9999.9999万 shows as 10000万: that is the next unit's business.
      if (k + 1 == std::size(kUnits) || std::fabs(leadingNumber(t)) < 10000) add(t + u.name);
    }
    // Only a unit that gave some text ends the search. 99999999 rounds to 10000万 in every pattern,
    // so nothing is added there and the search goes on to 億, giving "1.000億" down to "1億".
    if (out.size() > before) break;
  }
  // e is the decimal exponent of the leading digit. For 99990, e is 4 and the mantissa 9.999 shows
  // "10.00" in "0.00", so it is divided once more and shown as "1.00e5". Both e-notation texts
  // come after the unit texts.
  const int e = static_cast<int>(std::floor(std::log10(a)));
  for (const char* pattern : {"0.00", "0"}) {
    double m = v / std::pow(10.0, e);
    std::string t = formatNumber(m, pattern);
    int shown = e;
    if (std::fabs(leadingNumber(t)) >= 10) {  // 9.999 rounds up to 10.00
      m /= 10;
      ++shown;
      t = formatNumber(m, pattern);
    }
    t += 'e';
    t += std::to_string(shown);
    add(std::move(t));
  }
  return out;
}

}  // namespace q7

namespace q7 {

std::string numberTextHint(std::string_view text) {
  if (isNumeric(text)) return {};
  std::string half = toHalfWidthNumber(text);
  while (!half.empty() && isBlank(half.back())) half.pop_back();
  const std::string_view s = skipBlanks(half);
  if (s.empty()) return {};
  // "7,8" or "7、8": a decimal comma, as on a European or Japanese keyboard.
  for (const std::string_view comma : {std::string_view(","), std::string_view("、"), std::string_view("，")}) {
    const auto at = s.find(comma);
    if (at == std::string_view::npos) continue;
    std::string dotted(s);
    dotted.replace(at, comma.size(), ".");
    if (isNumeric(dotted)) return "小数点は「.」で入力します。";
  }
  // "7.8km/s", "９０°": a number followed by a unit.
  const size_t n = numberPrefixLength(s);
  const std::string_view rest = skipBlanks(s.substr(n));
  const bool numberLike = !rest.empty() && (std::isdigit(static_cast<unsigned char>(rest.front())) != 0 ||
                                            rest.front() == '.' || rest.front() == ',' || rest.front() == '+' ||
                                            rest.front() == '-');
  if (n > 0 && !rest.empty() && !numberLike) return "単位（km、km/s、° など）は付けずに数だけを入力します。";
  return {};
}

// Spaces are kept; only tabs and line ends are removed, from the end first, then from the start.
std::string withoutPastedEnds(std::string_view text) {
  const auto pasted = [](char c) { return c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && pasted(text.back())) text.remove_suffix(1);
  while (!text.empty() && pasted(text.front())) text.remove_prefix(1);
  return std::string(text);
}

}  // namespace q7
