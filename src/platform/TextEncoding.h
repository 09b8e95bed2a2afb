#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace q7 {

/// The encodings a teacher's text file may come in: what Linux editors write
/// (UTF-8), what Windows Notepad writes (UTF-8 with or without a byte-order
/// mark, "Unicode" = UTF-16 with a byte-order mark, "ANSI" = CP932 on a
/// Japanese Windows).
enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Cp932 };

/// The text as UTF-8 without a byte-order mark. UTF-8 is taken when the bytes
/// are valid UTF-8, UTF-16 only with its byte-order mark, CP932 (through
/// iconv) when the bytes are not UTF-8 but valid CP932. A NUL character
/// anywhere makes the text unreadable. On failure: nothing, and `badLine` is
/// the line (from 1) where the first byte that is not UTF-8 stands.
std::optional<std::string> toUtf8(const std::string& bytes, size_t& badLine, TextEncoding* found = nullptr);

/// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates,
/// nothing above U+10FFFF); `at` the offset of the first fault.
bool validUtf8(const std::string& bytes, size_t* at = nullptr);

}  // namespace q7
