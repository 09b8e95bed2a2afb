/*
 * Holds the program's title and its three-part version number as compile-time constants.
 */
#pragma once
#include <string_view>

namespace q7 {

inline constexpr std::string_view kProgramTitle = "Q7 SAT (衛星軌道ｼﾐｭﾚｰｼｮﾝ)";
inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 8;
inline constexpr int kVersionRevision = 0;

}  // namespace q7
