#include "platform/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace q7 {

FileError fileErrorFromErrno(int err) {
  switch (err) {
    case 0: return FileError::None;
    case ENOENT:
    case ENOTDIR: return FileError::NotFound;
    case EACCES:
    case EPERM: return FileError::PermissionDenied;
    case EROFS: return FileError::ReadOnlyFileSystem;
    case ENOSPC:
    case EDQUOT: return FileError::DiskFull;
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
  FileWriter w(path);
  for (const auto& line : lines) {
    w.write(line);
    w.write("\r\n");
  }
  return w.commit();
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

namespace {

/// Where a chain of symbolic links ends ("" and errno on a loop or a link
/// that cannot be read). A path that is not a link is its own end, also
/// when it does not exist.
std::string followLinks(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n < 0) return {};
    link.resize(static_cast<size_t>(n));
    if (link.empty() || link.front() != '/') {
      // Relative to the folder that holds the link.
      const auto slash = p.find_last_of('/');
      if (slash != std::string::npos) link.insert(0, p, 0, slash + 1);
    }
    p = std::move(link);
  }
  errno = ELOOP;
  return {};
}

/// The process's file-creation mask, read without changing it (other
/// threads may be creating files).
mode_t currentUmask() {
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    unsigned int mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f) != nullptr) {
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    }
    std::fclose(f);
    if (found) return static_cast<mode_t>(mask);
  }
  return 022;
}

constexpr size_t kWriteBuffer = 1 << 16;

// The writer's system calls, or the replacements a caller gave.
ssize_t callWrite(const WriterCalls& c, int fd, const void* data, size_t size) {
  return c.write ? static_cast<ssize_t>(c.write(fd, data, size)) : ::write(fd, data, size);
}
int callFsync(const WriterCalls& c, int fd) { return c.fsync ? c.fsync(fd) : ::fsync(fd); }
int callClose(const WriterCalls& c, int fd) { return c.close ? c.close(fd) : ::close(fd); }
int callRename(const WriterCalls& c, const char* from, const char* to) {
  return c.rename ? c.rename(from, to) : ::rename(from, to);
}

}  // namespace

FileWriter::FileWriter(const std::string& path, WriterCalls calls) : calls_(std::move(calls)) {
  errno = 0;
  target_ = followLinks(path);
  if (target_.empty()) {
    fail(errno);
    return;
  }
  struct stat st {};
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) {
    fail(errno);
    return;
  }
  if (exists) {
    if (!S_ISREG(st.st_mode)) {
      error_ = FileError::NotRegularFile;
      return;
    }
    // Asked of the effective user, as the replacing rename is done by it.
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
      fail(errno);
      return;
    }
  }
  const auto slash = target_.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  temp_ = folder + "." + name + ".XXXXXX";
  fd_ = ::mkstemp(temp_.data());
  if (fd_ < 0) {
    const int err = errno;
    temp_.clear();
    fail(err);
    return;
  }
  // mkstemp makes 0600: give the file the mode it had, or the one a new
  // file gets under the user's mask; and, where allowed, its owner.
  const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~currentUmask());
  if (::fchmod(fd_, mode) != 0) {
    fail(errno);
    return;
  }
  if (exists) {
    struct stat mine {};
    if (::fstat(fd_, &mine) == 0 && (mine.st_uid != st.st_uid || mine.st_gid != st.st_gid)) {
      if (::fchown(fd_, st.st_uid, st.st_gid) == 0) ::fchmod(fd_, mode);  // chown clears set-id bits
    }
  }
  buffer_.reserve(kWriteBuffer);
}

FileWriter::~FileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void FileWriter::fail(int err) {
  if (error_ != FileError::None) return;
  error_ = fileErrorFromErrno(err);
  // A failure to write a file that exists is no "file not found".
  if (error_ == FileError::None || (error_ == FileError::NotFound && fd_ >= 0)) error_ = FileError::AccessError;
}

void FileWriter::flushBuffer() {
  size_t done = 0;
  while (error_ == FileError::None && done < buffer_.size()) {
    const ssize_t n = callWrite(calls_, fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    } else {
      done += static_cast<size_t>(n);
    }
  }
  buffer_.clear();
}

void FileWriter::write(std::string_view bytes) {
  if (error_ != FileError::None) return;
  if (buffer_.size() + bytes.size() > kWriteBuffer) flushBuffer();
  if (bytes.size() >= kWriteBuffer) {
    buffer_.assign(bytes);
    flushBuffer();
  } else {
    buffer_.append(bytes);
  }
}

FileError FileWriter::commit() {
  if (error_ == FileError::None) flushBuffer();
  // The data reaches the disk before the name does: a crash leaves the old
  // file or the new one, and a full disk is told here at the latest.
  if (error_ == FileError::None && callFsync(calls_, fd_) != 0) fail(errno);
  if (fd_ >= 0) {
    if (callClose(calls_, fd_) != 0) fail(errno);
    fd_ = -1;
  }
  if (error_ == FileError::None && callRename(calls_, temp_.c_str(), target_.c_str()) != 0) fail(errno);
  // Renamed, the temporary is the target; failed, it goes now, not when the
  // writer does.
  if (error_ != FileError::None && !temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  return error_;
}

FileError writeBytes(const std::string& path, const std::string& bytes) {
  FileWriter w(path);
  w.write(bytes);
  return w.commit();
}

FileError writeNewFile(const std::string& path, const std::string& bytes, bool& exists, int& err,
                       const WriterCalls& calls) {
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
      const ssize_t n = callWrite(calls, fd, bytes.data() + done, bytes.size() - done);
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && callFsync(calls, fd) == 0;
    if (!ok) err = errno;
    if (callClose(calls, fd) != 0 && ok) {
      ok = false;
      err = errno;
    }
    // Readable as the reserved name would have been (mkstemp makes it private).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ok && ::chmod(temp.c_str(), 0666 & ~mask) == 0;
    if (ok && callRename(calls, temp.c_str(), path.c_str()) != 0) {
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
    case FileError::DiskFull: return "ディスクの空きがありません";
    case FileError::ReadOnlyFileSystem: return "読み取り専用のファイルシステムです";
    case FileError::NotRegularFile: return "通常のファイルではありません";
  }
  return "path/file access error";
}

}  // namespace q7
