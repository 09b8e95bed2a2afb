#pragma once
#include <string>

#include "platform/FileError.h"

namespace q7 {

/// A setting of the user: the environment variable Q7SAT_<KEY> (key in upper
/// case) when set, else the line "key=value" of the settings file
/// $XDG_CONFIG_HOME/q7sat/q7sat.conf (~/.config/q7sat/q7sat.conf), else "".
///   version_list_url   where the download program fetches the version list
///   doc_site           where help and explanation documents are opened from
std::string setting(const std::string& key);

/// The settings file's path.
std::string settingsFilePath();

/// Stores "key=value" in the settings file: the key's line replaced (the
/// last, if several), else one added; every other line stays as it is. The
/// folder is made when missing. A value holding a line break is refused
/// (FileError::AccessError); the failure otherwise.
FileError storeSetting(const std::string& key, const std::string& value);

}  // namespace q7
