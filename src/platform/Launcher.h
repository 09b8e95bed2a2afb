#pragma once
#include <string>
#include <vector>

namespace q7 {

/// Starts other programs without waiting for them. The arguments go to the
/// program as they are, never through a shell.
class Launcher {
 public:
  virtual ~Launcher() = default;
  /// False when the program could not be started.
  virtual bool start(const std::string& program, const std::vector<std::string>& args,
                     bool minimized) = 0;
  /// Opens a document address in the desktop's viewer; false when none starts.
  virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace q7
