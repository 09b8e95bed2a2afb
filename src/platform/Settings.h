#pragma once
#include <string>

namespace q7 {

/// A setting of the user: the environment variable Q7SAT_<KEY> (key in upper
/// case) when set, else the line "key=value" of the settings file
/// $XDG_CONFIG_HOME/q7sat/q7sat.conf (~/.config/q7sat/q7sat.conf), else "".
///   version_list_url   where the download program fetches the version list
///   doc_site           where help and explanation documents are opened from
std::string setting(const std::string& key);

/// The settings file's path.
std::string settingsFilePath();

}  // namespace q7
