#pragma once
#include <string>

namespace q7 {

/// Claims a working folder for one running copy of the program: a lock on
/// the file `q7sat.lock` in it. The system drops the lock when the copy
/// ends, however it ends (a crash included), so a lock left behind never
/// keeps a later copy out. The file itself stays; only its lock counts.
/// In a folder shared by several users the file is locked by whoever runs,
/// whoever made it: the lock needs only to read it.
class FolderLock {
 public:
  enum class Result {
    Acquired,  ///< this copy has the folder
    Busy,      ///< another running copy has it
    Failed,    ///< no lock could be taken (a folder that may not be written)
    Unguarded,  ///< the folder may be written, but its lock file cannot be locked (a link, a pipe)
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Tries to claim `folder` without waiting.
  Result acquire(const std::string& folder);
  /// Gives the folder up (also on destruction).
  void release();
  bool held() const { return fd_ >= 0; }

  /// Name of the lock file in the working folder.
  static constexpr const char* kFileName = "q7sat.lock";

 private:
  int fd_ = -1;
};

}  // namespace q7
