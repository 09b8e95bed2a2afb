#pragma once
#include <string>

namespace q7 {

/// Text of the about box: title and version (major "." minor and revision run
/// together), the holder of the rights, and the rights statement, CR LF apart.
std::string aboutText();

}  // namespace q7
