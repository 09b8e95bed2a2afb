#pragma once

namespace q7 {

/// Failure of opening a file, numbered as the program's messages number them.
enum class FileError : int {
  None = 0,
  NotFound = 53,          ///< "file not found"
  DiskFull = 61,          ///< no space left, or the user's quota used up
  PermissionDenied = 70,  ///< "permission denied"
  AccessError = 75,       ///< any other failure to open, read or write
  ReadOnlyFileSystem = 1070,  ///< shown as 70, said as such
  NotRegularFile = 1075,      ///< a device, folder or pipe where a file was to be read or written; shown as 75
  TooLarge = 1175,            ///< a file over the reader's size limit; shown as 75
};

/// The error number to show to the user for a failure.
constexpr int errorNumber(FileError e) {
  switch (e) {
    case FileError::ReadOnlyFileSystem: return 70;
    case FileError::NotRegularFile:
    case FileError::TooLarge: return 75;
    default: return static_cast<int>(e);
  }
}

/// Classifies an errno value left by a failed open, read or write.
FileError fileErrorFromErrno(int err);

}  // namespace q7
