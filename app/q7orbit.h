#pragma once
// What q7orbit's commands share.
#include <string>

namespace q7 {

/// q7orbit --passes FILE …: passes of a file's satellites over an observer.
int passesCommand(int argc, char** argv);

/// Writes the message to the standard error; the exit status of a command
/// line that cannot be carried out (2).
int fail(const std::string& message);

/// A text as a JSON string. Bytes that are not UTF-8 (a preset name saved
/// by a Windows editor) are read as CP932 where they are that, else each
/// becomes U+FFFD, so that the output stays JSON.
std::string jsonString(const std::string& text);

}  // namespace q7
