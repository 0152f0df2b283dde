// The system's proportional bitmap font: 358 glyphs of 12 rows, the code page's 256
// characters and 102 further glyphs reached through markup.
#pragma once

#include <array>
#include <cstdint>

namespace text {

inline constexpr int GLYPH_COUNT = 358;
inline constexpr int GLYPH_ROWS = 12;

// Advance and ink width of every glyph in pixels, 32 codes a row.
inline constexpr std::array<uint8_t, GLYPH_COUNT> GLYPH_WIDTHS = {
    // 0x000-0x01F
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9, 9, 10, 8, 8, 8, 8, 10, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    8,
    // 0x020-0x03F
    8, 7, 8, 9, 9, 9, 9, 6, 7, 7, 8, 9, 6, 9, 6, 9, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 6, 6, 10, 9, 10,
    8,
    // 0x040-0x05F
    12, 8, 8, 8, 8, 7, 7, 9, 8, 5, 7, 8, 8, 10, 8, 9, 8, 9, 8, 8, 7, 8, 8, 10, 9, 9, 8, 6, 9, 6, 8,
    8,
    // 0x060-0x07F
    6, 8, 8, 8, 8, 8, 7, 8, 7, 5, 6, 8, 5, 11, 8, 8, 8, 8, 8, 8, 6, 8, 8, 10, 8, 8, 7, 8, 8, 8, 9,
    8,
    // 0x080-0x09F
    8, 8, 8, 8, 9, 7, 11, 8, 8, 8, 8, 8, 10, 8, 9, 8, 8, 8, 7, 8, 11, 9, 9, 8, 11, 12, 9, 10, 8, 8,
    10, 8,
    // 0x0A0-0x0BF
    8, 8, 8, 8, 9, 8, 9, 8, 8, 8, 8, 8, 9, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    // 0x0C0-0x0DF
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    // 0x0E0-0x0FF
    8, 8, 7, 8, 11, 8, 9, 8, 11, 12, 9, 10, 8, 8, 10, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9, 9, 8, 8, 10, 8,
    8, 8,
    // 0x100-0x11F
    12, 10, 9, 8, 10, 8, 11, 9, 9, 7, 11, 9, 10, 11, 9, 11, 11, 9, 9, 10, 11, 11, 8, 10, 10, 11, 10,
    8, 9, 8, 7, 8,
    // 0x120-0x13F
    8, 9, 8, 9, 8, 8, 11, 9, 10, 7, 7, 9, 10, 9, 9, 8, 11, 9, 9, 10, 10, 11, 10, 10, 10, 9, 9, 8, 8,
    8, 7, 8,
    // 0x140-0x15F
    8, 11, 9, 8, 10, 11, 10, 8, 9, 8, 5, 7, 9, 9, 9, 8, 10, 8, 9, 9, 8, 9, 8, 5, 7, 9, 9, 8, 8, 9,
    7, 9,
    // 0x160-0x165
    9, 8, 7, 13, 13, 13};

// The 12 row words of a glyph, top row first: the glyph's w pixels are the low w bits,
// bit w - 1 the leftmost pixel.
using GlyphBitmap = std::array<uint16_t, GLYPH_ROWS>;
extern const std::array<GlyphBitmap, GLYPH_COUNT> GLYPH_BITMAPS;

// Codes of the glyphs reached only through markup.
inline constexpr int GLYPH_INFINITY = 0x100;
inline constexpr int GLYPH_GREEK_CAPITAL_A = 0x101;
inline constexpr int GLYPH_ROOT = 0x116;
inline constexpr int GLYPH_GREEK_SMALL_A = 0x121;
inline constexpr int GLYPH_DEGREE = 0x142;
inline constexpr int GLYPH_LESS_EQUAL = 0x144; // then not equal, greater or equal
inline constexpr int GLYPH_NOT = 0x147;
inline constexpr int GLYPH_ACUTE = 0x162;
inline constexpr int GLYPH_MARKER_UP = 0x163;
inline constexpr int GLYPH_MARKER_NORMAL = 0x164;
inline constexpr int GLYPH_MARKER_DOWN = 0x165;

} // namespace text
