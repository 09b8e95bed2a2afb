#pragma once
#include <array>
#include <string>

#include "platform/TextFile.h"
#include "state/SimState.h"
#include "state/init.h"

namespace q7 {

inline constexpr int kMaxPresets = 30;
/// The largest presets file read (thirty presets take a few kilobytes).
inline constexpr size_t kPresetsMaxBytes = 1 << 20;

/// Reads the presets file into `presets` (rows 1..30, 11 texts each, kept as
/// read), skipping presets with an empty name, and sets preset_count. A file
/// that is missing or cannot be read (a folder, a pipe, a file over
/// kPresetsMaxBytes) counts as one without presets. A last
/// preset cut short gets empty fields for what is missing.
void readPresets(SimState& s, const std::string& path);
/// The same from a reader already open.
void readPresets(SimState& s, FieldReader& reader);

/// The tooltip of the preset list, "衛星軌道設定ﾊﾟﾗﾒｰﾀｰ(n件)".
std::string presetTooltip(const SimState& s);

/// The entry texts after choosing list item `item` (from 0): each non-empty
/// field of the preset, read as a leading number and shown with its box's
/// pattern, replaces the text in `current`; empty fields leave it. A number
/// the pattern would round is shown in its shortest exact form instead, so
/// the boxes read back as the preset's values.
ParameterEntries choosePreset(const SimState& s, int item, ParameterEntries current);

/// The presets-file row (without its line end) that brings back the launch of
/// the first-stage entries `e`, which must have passed the first-stage check
/// into `s`: degrees, minutes and seconds as typed, altitude, speed, azimuth
/// and elevation as read, each number in its shortest exact form. Returns ""
/// and the reason in `problem` when the name cannot be stored.
std::string launchPresetRow(const std::string& name, const SimState& s, const ParameterEntries& e,
                            std::string& problem);

/// When a newer shipped presets file waits beside an edited one
/// (orbit_pa.shipped.csv in the folder of `presetsPath`, put there by the
/// launcher) and the teacher has not yet been told about that version: the
/// message to show, and the telling is remembered (orbit_pa.shipped.seen).
/// An orbit_pa.csv that an interrupted copy left (empty, NUL bytes, or the
/// shipped file cut off within a line) is told as damaged instead.
/// Otherwise "".
std::string presetUpdateNotice(const std::string& presetsPath);

/// A preset row for the presets file from the first-stage entries, which
/// must have passed the first-stage check: the name, then latitude and
/// longitude (degrees, minutes, seconds), altitude, speed, azimuth and
/// elevation as read, each in its shortest exact form. The name is quoted
/// when it holds a comma. Returns "" and a message when the name cannot be
/// stored so that it reads back the same.
std::string presetRow(const std::string& name, const std::array<double, 3>& lat, const std::array<double, 3>& lon,
                      double alt, double speed, double azimuth, double elevation, std::string& problem);

}  // namespace q7
