/*
 * Turns the bytes of a teacher's file into UTF-8. toUtf8 picks the encoding from a byte-order mark
 * or, lacking one, from whether validUtf8 accepts the bytes, and falls back to CP932. Every
 * conversion other than plain UTF-8 goes through iconv in convert. On failure the caller gets a
 * line, counted by lineAt, not a byte offset.
 */
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace q7 {

namespace {

/// Converts with glibc's iconv; nothing when a byte sequence is invalid or
/// incomplete in `from`.
std::optional<std::string> convert(const char* from, const char* begin, size_t size) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (reinterpret_cast<std::intptr_t>(cd) == -1) return std::nullopt;  // its failure value, (iconv_t)-1
  std::string out;
  // The buffer starts at one and a half times the input plus 16 bytes. On E2BIG iconv has already
  // consumed what fit, so the buffer is doubled and the loop resumes where it stopped.
  out.resize(size * 3 / 2 + 16);
  char* in = const_cast<char*>(begin);
  size_t inLeft = size;
  size_t done = 0;
  bool ok = true;
  while (inLeft > 0) {
    char* o = out.data() + done;
    size_t outLeft = out.size() - done;
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    done = out.size() - outLeft;
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    ok = false;  // EILSEQ or EINVAL
    break;
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(done);
  return out;
}

// One plus the line ends before the offset: an offset in the third line gives 3.
size_t lineAt(const std::string& bytes, size_t offset) {
  return 1 + static_cast<size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace

bool validUtf8(const std::string& bytes, size_t* at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const unsigned c = p[i];
    size_t len = 0;
    // Lead bytes C0, C1 and F5 to FF, and a lone continuation byte, fall to the refusing branch.
    // E0 and F0 raise the second byte's floor to refuse overlong forms; F4 lowers its ceiling to
    // stop at U+10FFFF.
    unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      if (at != nullptr) *at = i;
      return false;
    }
    // The length check comes first, so a sequence cut off at the end is refused without reading
    // past the bytes.
    bool ok = i + len <= n && p[i + 1] >= lo && p[i + 1] <= hi;
    for (size_t k = 2; ok && k < len; ++k) ok = p[i + k] >= 0x80 && p[i + k] <= 0xBF;
    if (!ok) {
      if (at != nullptr) *at = i;
      return false;
    }
    i += len;
  }
  return true;
}

std::optional<std::string> toUtf8(const std::string& bytes, size_t& badLine, TextEncoding* found) {
  badLine = 0;
  const auto starts = [&bytes](const char* bom, size_t n) { return bytes.size() >= n && bytes.compare(0, n, bom, n) == 0; };
  std::optional<std::string> text;
  TextEncoding encoding = TextEncoding::Utf8;
  size_t bad = 0;
  // With a UTF-8 mark, the mark is dropped and the rest must be valid. The line is counted in the
  // stripped text, which holds the same line ends.
  if (starts("\xEF\xBB\xBF", 3)) {
    text = bytes.substr(3);
    if (!validUtf8(*text, &bad)) {
      badLine = lineAt(*text, bad);
      return std::nullopt;
    }
  } else if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
    encoding = bytes[0] == '\xFF' ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
    text = convert(encoding == TextEncoding::Utf16LE ? "UTF-16LE" : "UTF-16BE", bytes.data() + 2, bytes.size() - 2);
    if (!text) {
      badLine = 1;
      return std::nullopt;
    }
  } else if (validUtf8(bytes, &bad)) {
    text = bytes;
  } else {
    encoding = TextEncoding::Cp932;
    text = convert("CP932", bytes.data(), bytes.size());
    if (!text) {
      badLine = lineAt(bytes, bad);
      return std::nullopt;
    }
  }
  // A NUL is looked for in the converted text, so its line is counted there.
  if (const size_t nul = text->find('\0'); nul != std::string::npos) {
    badLine = lineAt(*text, nul);
    return std::nullopt;
  }
  // found is written only on success.
  if (found != nullptr) *found = encoding;
  return text;
}

}  // namespace q7
