#pragma once

namespace q7 {

/// Failure of opening a file, numbered as the program's messages number them.
enum class FileError : int {
  None = 0,
  NotFound = 53,          ///< "file not found"
  PermissionDenied = 70,  ///< "permission denied"
  AccessError = 75,       ///< any other failure to open, read or write
};

/// The error number to show to the user for a failure.
constexpr int errorNumber(FileError e) { return static_cast<int>(e); }

/// Classifies an errno value left by a failed open.
FileError fileErrorFromErrno(int err);

}  // namespace q7
