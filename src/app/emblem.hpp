// The system's emblem, drawn on the main menu's upper right plaque: 26 strips of eight
// pixels, strip i at (x + EMBLEM_DX[i], y + EMBLEM_DY[i]) with the bits of EMBLEM_BITS[i],
// the most significant bit leftmost. The port also makes the window's icon from it.
#pragma once

#include <array>
#include <cstdint>

namespace app {

inline constexpr std::array<int8_t, 26> EMBLEM_DX = {8,  6, 15, 4, 17, 3, 11, 19, 2, 13, 2, 19, 2,
                                                     19, 2, 19, 2, 13, 3, 11, 19, 4, 17, 6, 15, 8};
inline constexpr std::array<int8_t, 26> EMBLEM_DY = {
    -6, -5, -5, -4, -4, -3, -3, -3, -2, -2, -1, -1, 0, 0, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6};
inline constexpr std::array<uint8_t, 26> EMBLEM_BITS = {
    0xFE, 0xC0, 0xC0, 0xC0, 0xC0, 0xC3, 0xE1, 0x80, 0xC3, 0xC3, 0xC3, 0xC0, 0xC3,
    0xC0, 0xC3, 0xC0, 0xC3, 0xC3, 0xC3, 0xE1, 0x80, 0xC0, 0xC0, 0xC0, 0xC0, 0xFE};

} // namespace app
