#pragma once
#include <functional>
#include <string>
#include <vector>

namespace q7 {

/// Starts other programs without waiting for them. The arguments go to the
/// program as they are, never through a shell.
class Launcher {
 public:
  virtual ~Launcher() = default;
  /// False when the program could not be started. When `ended` is given,
  /// the program's end is watched: `ended` is called once, on the
  /// user-interface thread, after the program has ended (never when it
  /// could not be started).
  virtual bool start(const std::string& program, const std::vector<std::string>& args, bool minimized,
                     std::function<void()> ended = {}) = 0;
  /// Opens a document address in the desktop's viewer; false when none starts.
  virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace q7
