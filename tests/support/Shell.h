#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace q7::test {

/// Runs a shell command; its standard output and exit status (−1 when it
/// did not exit normally).
inline std::pair<std::string, int> shell(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {"", -1};
  std::string out;
  char buf[65536];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  const int status = ::pclose(pipe);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace q7::test
