#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Launcher.h"
#include "state/helpers.h"

namespace q7::test {

/// A clock that reads the same local time until it is set to another.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalDateTime t) : t_(t) {}
  LocalDateTime now() const override { return t_; }
  void set(LocalDateTime t) { t_ = t; }

 private:
  LocalDateTime t_;
};

/// Records the programs it is asked to start and starts nothing.
class RecordingLauncher : public Launcher {
 public:
  struct Start {
    std::string program;
    std::vector<std::string> args;
    bool minimized;
    std::function<void()> ended;  ///< call it to end the program
  };
  bool start(const std::string& program, const std::vector<std::string>& args, bool minimized,
             std::function<void()> ended = {}) override {
    starts.push_back({program, args, minimized, succeed ? std::move(ended) : std::function<void()>()});
    return succeed;
  }
  bool openUrl(const std::string& url) override {
    urls.push_back(url);
    return succeed;
  }
  std::vector<Start> starts;
  std::vector<std::string> urls;
  bool succeed = true;
};

}  // namespace q7::test
