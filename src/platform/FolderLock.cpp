#include "platform/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q7 {

FolderLock::~FolderLock() { release(); }

namespace {

/// The lock file opened for locking: made if missing (0666 less the user's
/// mask, so that every user of a shared folder can open it), else opened as
/// it may be: a file another user made, that this one may only read, locks
/// as well. A link is never followed; a pipe is not waited for.
int openLockFile(const std::string& path) {
  constexpr int kCommon = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kCommon, 0666);
  // EACCES: another user's file (or a shared folder that forbids creating
  // over it); EISDIR: a folder of that name, which locks as well.
  if (fd < 0 && (errno == EACCES || errno == EISDIR || errno == EROFS || errno == EPERM)) {
    fd = ::open(path.c_str(), O_RDONLY | kCommon);
  }
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

FolderLock::Result FolderLock::acquire(const std::string& folder) {
  release();
  const std::string dir = folder.empty() ? std::string(".") : folder;
  const std::string path = dir + "/" + kFileName;
  // flock: tied to this open file, dropped by the system at exit or crash;
  // a second open of the same file, even in this process, is refused. It
  // needs no write access to the file.
  const int fd = openLockFile(path);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    fd_ = fd;
    return Result::Acquired;
  }
  const int e = fd >= 0 ? errno : 0;
  if (fd >= 0) ::close(fd);
  if (e == EWOULDBLOCK) return Result::Busy;
  // A folder this copy may write into is where two copies would overwrite
  // each other's files: not being able to tell is worth a word.
  const bool writable = ::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  return writable ? Result::Unguarded : Result::Failed;
}

void FolderLock::release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace q7
