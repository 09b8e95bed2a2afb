#pragma once
#include "platform/Launcher.h"

namespace q7 {

/// Starts programs detached with QProcess, arguments passed as a list.
class QtLauncher : public Launcher {
 public:
  bool start(const std::string& program, const std::vector<std::string>& args, bool minimized,
             std::function<void()> ended = {}) override;
  bool openUrl(const std::string& url) override;
};

}  // namespace q7
