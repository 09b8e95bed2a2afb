#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileError.h"

namespace q7 {

/// Reads a text file as comma-separated fields: a comma or a line end (LF,
/// CR LF or a lone CR) ends a field; blanks around a field are dropped; a field
/// in double quotes keeps everything up to the closing quote, commas and line
/// ends included. A UTF-8 byte-order mark at the start is skipped.
/// The whole file is read at open and closed at once.
class FieldReader {
 public:
  /// Opens and reads the file. On failure the reader is empty and error()
  /// tells why.
  explicit FieldReader(const std::string& path);
  /// As above, but a file longer than maxBytes is not read: the reader is
  /// empty, error() is AccessError and tooLarge() is true.
  FieldReader(const std::string& path, size_t maxBytes);
  /// A reader over text already in memory.
  static FieldReader fromText(std::string text);

  FileError error() const { return error_; }
  bool tooLarge() const { return tooLarge_; }
  /// True once every field has been read.
  bool atEnd() const { return pos_ >= text_.size(); }
  /// The next field; "" when the reader is at its end.
  std::string next();

 private:
  FieldReader() = default;
  void skipBom();

  std::string text_;
  size_t pos_ = 0;
  FileError error_ = FileError::None;
  bool tooLarge_ = false;
};

/// Writes the lines, each ended by CR LF, replacing the file. The text goes to
/// a temporary file in the same folder first and is renamed over the old one,
/// so a failure never leaves a half-written file behind. Returns the failure.
FileError writeLines(const std::string& path, const std::vector<std::string>& lines);

/// Replaces the file with the bytes as they are, through a temporary file in
/// the same folder and a rename. Returns the failure.
FileError writeBytes(const std::string& path, const std::string& bytes);

/// Writes a new file that must not exist yet: the name is taken at once (so
/// two programs never both get it), the bytes go to a temporary file in the
/// same folder and are renamed onto the name. `exists` when the name was
/// already taken (nothing written); `err` the errno of a failure (ENOSPC for a
/// full disk).
FileError writeNewFile(const std::string& path, const std::string& bytes, bool& exists, int& err);

/// Reads the whole file (at most maxBytes); the failure, AccessError when
/// larger.
FileError readBytes(const std::string& path, std::string& bytes, size_t maxBytes);

/// Deletes a file; a file that is not there counts as deleted.
FileError deleteFile(const std::string& path);

/// Plain words for a failure, for messages ("file not found").
std::string describe(FileError e);

}  // namespace q7
