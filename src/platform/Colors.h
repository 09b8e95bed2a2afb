#pragma once
#include <array>
#include <cstdint>

namespace q7 {

/// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

/// The 16 colours that routines taking a colour number index into.
inline constexpr std::array<Rgb, 16> kColorTable = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

/// Colour of a colour number; numbers outside 0..15 wrap into the table.
constexpr Rgb colorOf(int index) { return kColorTable[static_cast<unsigned>(index) & 15U]; }

}  // namespace q7
