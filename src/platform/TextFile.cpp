#include "platform/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace q7 {

FileError fileErrorFromErrno(int err) {
  switch (err) {
    case 0: return FileError::None;
    case ENOENT:
    case ENOTDIR: return FileError::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return FileError::PermissionDenied;
    default: return FileError::AccessError;
  }
}

FieldReader::FieldReader(const std::string& path) : FieldReader(path, static_cast<size_t>(-1)) {}

FieldReader::FieldReader(const std::string& path, size_t maxBytes) {
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    error_ = fileErrorFromErrno(errno);
    if (error_ == FileError::None) error_ = FileError::AccessError;
    return;
  }
  struct stat st {};
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    error_ = FileError::AccessError;
    return;
  }
  char buf[8192];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (n > maxBytes - text_.size()) {
      tooLarge_ = true;
      break;
    }
    text_.append(buf, n);
  }
  if (tooLarge_ || std::ferror(f) != 0) {
    error_ = FileError::AccessError;
    text_.clear();
  }
  std::fclose(f);
  skipBom();
}

FieldReader FieldReader::fromText(std::string text) {
  FieldReader r;
  r.text_ = std::move(text);
  r.skipBom();
  return r;
}

void FieldReader::skipBom() {
  if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
}

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }
}  // namespace

std::string FieldReader::next() {
  const size_t n = text_.size();
  while (pos_ < n && isBlank(text_[pos_])) ++pos_;
  std::string field;
  if (pos_ < n && text_[pos_] == '"') {
    ++pos_;
    const size_t close = text_.find('"', pos_);
    const size_t end = close == std::string::npos ? n : close;
    field = text_.substr(pos_, end - pos_);
    pos_ = close == std::string::npos ? n : close + 1;
    // Whatever follows the closing quote up to the separator is dropped.
    while (pos_ < n && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
  } else {
    const size_t start = pos_;
    while (pos_ < n && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
    field = text_.substr(start, pos_ - start);
    while (!field.empty() && isBlank(field.back())) field.pop_back();
  }
  if (pos_ < n) {
    // Past the comma or line end; a CR LF pair counts as one line end.
    const bool cr = text_[pos_] == '\r';
    ++pos_;
    if (cr && pos_ < n && text_[pos_] == '\n') ++pos_;
  }
  return field;
}

FileError writeLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return writeBytes(path, bytes);
}

FileError readBytes(const std::string& path, std::string& bytes, size_t maxBytes) {
  bytes.clear();
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    const FileError e = fileErrorFromErrno(errno);
    return e == FileError::None ? FileError::AccessError : e;
  }
  char buf[8192];
  size_t n = 0;
  bool ok = true;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (n > maxBytes - bytes.size()) {
      ok = false;
      break;
    }
    bytes.append(buf, n);
  }
  ok = ok && std::ferror(f) == 0;
  std::fclose(f);
  if (!ok) bytes.clear();
  return ok ? FileError::None : FileError::AccessError;
}

FileError writeBytes(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  errno = 0;
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) {
    const FileError e = fileErrorFromErrno(errno);
    return e == FileError::None ? FileError::AccessError : e;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fflush(f) == 0) && ok;
  const int writeErr = errno;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    std::remove(temp.c_str());
    const FileError e = fileErrorFromErrno(writeErr);
    return e == FileError::None || e == FileError::NotFound ? FileError::AccessError : e;
  }
  errno = 0;
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const FileError e = fileErrorFromErrno(errno);
    std::remove(temp.c_str());
    return e == FileError::None ? FileError::AccessError : e;
  }
  return FileError::None;
}

FileError writeNewFile(const std::string& path, const std::string& bytes, bool& exists, int& err) {
  exists = false;
  err = 0;
  const int reserved = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (reserved < 0) {
    err = errno;
    exists = err == EEXIST;
    const FileError e = fileErrorFromErrno(err);
    return e == FileError::None ? FileError::AccessError : e;
  }
  ::close(reserved);
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  bool ok = fd >= 0;
  if (ok) {
    size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    if (!ok) err = errno;
    if (::close(fd) != 0 && ok) {
      ok = false;
      err = errno;
    }
    // Readable as the reserved name would have been (mkstemp makes it private).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ok && ::chmod(temp.c_str(), 0666 & ~mask) == 0;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
      ok = false;
      err = errno;
    }
  } else {
    err = errno;
  }
  if (!ok) {
    if (fd >= 0) ::unlink(temp.c_str());
    ::unlink(path.c_str());
    const FileError e = fileErrorFromErrno(err);
    return e == FileError::None || e == FileError::NotFound ? FileError::AccessError : e;
  }
  return FileError::None;
}

FileError deleteFile(const std::string& path) {
  errno = 0;
  if (std::remove(path.c_str()) == 0 || errno == ENOENT) return FileError::None;
  return fileErrorFromErrno(errno);
}

std::string describe(FileError e) {
  switch (e) {
    case FileError::None: return "no error";
    case FileError::NotFound: return "file not found";
    case FileError::PermissionDenied: return "permission denied";
    case FileError::AccessError: return "path/file access error";
  }
  return "path/file access error";
}

}  // namespace q7
