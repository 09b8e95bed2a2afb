/*
 * Reads and writes the user's key=value settings. setting looks in the environment first and only
 * then reads the whole settings file, taking the last matching line. storeSetting reads the same
 * file, rewrites or adds one line and writes the file back whole through writeBytes. Both find the
 * file through settingsFilePath.
 */
#include "platform/Settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>
#include <algorithm>
#include <sys/stat.h>

#include "platform/TextFile.h"

namespace q7 {

// An empty XDG_CONFIG_HOME counts as unset. Without HOME the path is relative to the current
// folder.
std::string settingsFilePath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : ".") + "/.config";
  }
  return base + "/q7sat/q7sat.conf";
}

namespace {
// 1 MiB. A larger file reads as a failure, so setting gives "" and storeSetting returns the error
// without writing.
constexpr size_t kSettingsMaxBytes = 1 << 20;

std::string trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])) != 0) ++i;
  return s.substr(i);
}
}  // namespace

std::string setting(const std::string& key) {
  // The key "doc_site" is looked up as Q7SAT_DOC_SITE. A variable that is set but empty falls
  // through to the file.
  std::string env = "Q7SAT_";
  for (char c : key) env.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  if (const char* v = std::getenv(env.c_str()); v != nullptr && *v != '\0') return v;
  // A settings file that is a pipe or a device is not waited for nor read.
  std::string bytes;
  if (readBytes(settingsFilePath(), bytes, kSettingsMaxBytes) != FileError::None) return {};
  std::string value;
  // Each matching line overwrites value, so the last one wins. Lines are trimmed, and those that
  // are empty, start with '#' or hold no '=' are skipped.
  for (size_t from = 0; from < bytes.size();) {
    const size_t end = std::min(bytes.find('\n', from), bytes.size());
    const std::string line = trim(bytes.substr(from, end - from));
    from = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (trim(line.substr(0, eq)) == key) value = trim(line.substr(eq + 1));
  }
  return value;
}

FileError storeSetting(const std::string& key, const std::string& value) {
  // A line break would split the row in two, and an '=' in a key would move where the key ends
  // when the row is read back.
  if (value.find_first_of("\r\n") != std::string::npos || key.find_first_of("=\r\n") != std::string::npos) {
    return FileError::AccessError;
  }
  const std::string path = settingsFilePath();
  // The folders above the file, made one by one as needed.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return fileErrorFromErrno(errno);
  }
  std::string bytes;
  FileError e = readBytes(path, bytes, kSettingsMaxBytes);
  // A missing file counts as an empty one; any other read failure stops before anything is
  // written.
  if (e == FileError::NotFound) {
    bytes.clear();
  } else if (e != FileError::None) {
    return e;
  }
  // Lines kept as they are; the key's last line rewritten.
  std::vector<std::string> lines;
  size_t from = 0;
  // A final newline leaves no empty last element, so the file does not gain a blank line on each
  // store.
  while (from < bytes.size()) {
    const size_t end = bytes.find('\n', from);
    lines.push_back(bytes.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  const std::string row = key + "=" + value;
  bool replaced = false;
  // Searched from the end, so the line replaced is the one setting reads. Lines are compared
  // trimmed but written back exactly as read.
  for (size_t i = lines.size(); i-- > 0 && !replaced;) {
    const std::string t = trim(lines[i]);
    const auto eq = t.find('=');
    if (t.empty() || t[0] == '#' || eq == std::string::npos || trim(t.substr(0, eq)) != key) continue;
    lines[i] = row;
    replaced = true;
  }
  if (!replaced) lines.push_back(row);
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return writeBytes(path, out);
}

}  // namespace q7
