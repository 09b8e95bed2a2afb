#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Dialogs.h"
#include "platform/TextFile.h"

namespace q7 {

/// The version list is a few short rows: a larger download or file is refused.
inline constexpr size_t kVersionListMaxBytes = 64 * 1024;
/// Longest version text taken from the list (bytes); a longer one is ignored.
inline constexpr size_t kVersionTextMaxBytes = 32;

/// The name of this program in the maker's version list.
inline constexpr const char* kVersionListName = "人工衛星の軌道(q7-sat)";

/// The running version as the list writes it: major "." minor ("4.8").
std::string runningVersion();

/// The version of the last row named exactly `name` in a version list; ""
/// when there is none. Versions longer than kVersionTextMaxBytes are skipped.
std::string listedVersion(FieldReader& list, const std::string& name);

/// Reads the version list at `path`, takes the version of the last row named
/// exactly `name`, deletes the file and tells the user when that version
/// differs from the running one. 0 when the list was read; 8 when it is
/// missing or locked (the download site could not be reached); 9 after any
/// other failure to open it, a list over kVersionListMaxBytes included
/// (such a list is deleted unread).
std::int16_t verchk(const std::string& name, const std::string& path, Dialogs& dialogs);

}  // namespace q7
