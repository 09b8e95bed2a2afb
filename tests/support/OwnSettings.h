#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace q7::test {

/// Each test process keeps its settings in a folder of its own, made at
/// start and removed at the end: no test reads the settings of the user
/// running it, and tests run side by side never see each other's (one
/// turning the flattening on would change every flight of the other).
class OwnSettings {
 public:
  OwnSettings() {
    std::string pattern = (std::filesystem::temp_directory_path() / "q7test-config-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  ~OwnSettings() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  OwnSettings(const OwnSettings&) = delete;
  OwnSettings& operator=(const OwnSettings&) = delete;

 private:
  std::string folder_;
};

}  // namespace q7::test
