#pragma once
#include <cstddef>
#include <functional>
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

/// The system calls that fill, flush, close and name a file being written
/// (write(2), fsync(2), close(2), rename(2)); an empty one is the system's
/// own. Tests put failing ones here to see each failure handled.
struct WriterCalls {
  std::function<long(int fd, const void* data, size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
  std::function<int(const char* from, const char* to)> rename;
};

/// A file being replaced, safely: the bytes go to a temporary file of a
/// unique name in the target's folder, made with the target's mode (and,
/// where allowed, owner), and only a complete, flushed temporary is renamed
/// over the target, so a failure or a second writer never leaves a file that
/// is neither version. A symbolic link is followed, and its target replaced.
/// Refused before anything is written: a path that is not a regular file
/// (a device, a folder, a pipe) and a file the user may not write.
class FileWriter {
 public:
  explicit FileWriter(const std::string& path, WriterCalls calls = {});
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  /// The first failure so far (None while all is well).
  FileError error() const { return error_; }
  /// Appends bytes; after a failure it does nothing.
  void write(std::string_view bytes);
  /// Writes what is buffered, flushes it to the disk and renames the
  /// temporary over the target. Returns the first failure; on failure the
  /// target is as it was and the temporary is gone.
  FileError commit();

 private:
  void flushBuffer();
  void fail(int err);

  std::string target_;
  std::string temp_;
  std::string buffer_;
  int fd_ = -1;
  FileError error_ = FileError::None;
  WriterCalls calls_;
};

/// Writes the lines, each ended by CR LF, replacing the file (through a
/// FileWriter). Returns the failure.
FileError writeLines(const std::string& path, const std::vector<std::string>& lines);

/// Replaces the file with the bytes as they are (through a FileWriter).
/// Returns the failure.
FileError writeBytes(const std::string& path, const std::string& bytes);

/// Writes a new file that must not exist yet: the name is taken at once (so
/// two programs never both get it), the bytes go to a temporary file in the
/// same folder and are renamed onto the name. `exists` when the name was
/// already taken (nothing written); `err` the errno of a failure (ENOSPC for a
/// full disk).
FileError writeNewFile(const std::string& path, const std::string& bytes, bool& exists, int& err,
                       const WriterCalls& calls = {});

/// Reads the whole file (at most maxBytes); the failure, AccessError when
/// larger.
FileError readBytes(const std::string& path, std::string& bytes, size_t maxBytes);

/// Deletes a file; a file that is not there counts as deleted.
FileError deleteFile(const std::string& path);

/// Plain words for a failure, for messages ("file not found"; a full disk
/// "ディスクの空きがありません").
std::string describe(FileError e);

}  // namespace q7
