#pragma once
#include <cstdio>
#include <sstream>
#include <string>

namespace q7::test {

/// Where Debian's python3-sgp4 put a file of its SGP4 verification set
/// ("SGP4-VER.TLE", "tcppver.out"); "" when the package is missing.
inline std::string verificationFile(const std::string& name) {
  FILE* pipe = ::popen("dpkg -L python3-sgp4 2>/dev/null", "r");
  if (pipe == nullptr) return {};
  std::string listing;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) listing.append(buf, n);
  ::pclose(pipe);
  std::istringstream in(listing);
  std::string path;
  while (std::getline(in, path)) {
    if (path.size() > name.size() + 6 &&
        path.compare(path.size() - name.size() - 6, std::string::npos, "/sgp4/" + name) == 0) {
      return path;
    }
  }
  return {};
}

}  // namespace q7::test
