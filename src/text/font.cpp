// The glyph bitmaps, turned at compile time from their drawings in font/glyphs.inc.
#include "text/font.hpp"

#include <string_view>

namespace text {

namespace {

struct GlyphSource {
    int code;
    const char* name;
    std::array<const char*, GLYPH_ROWS> rows;
};

constexpr GlyphSource GLYPH_SOURCES[] = {
#include "text/font/glyphs.inc"
};
static_assert(std::size(GLYPH_SOURCES) == GLYPH_COUNT, "one drawing per glyph");

// The code check matters because build_bitmaps looks glyphs up by position, not by code. The size
// check keeps its row[p] within the string for every p below the width.
constexpr bool drawings_fit_widths() {
    for (int i = 0; i < GLYPH_COUNT; ++i) {
        if (GLYPH_SOURCES[i].code != i) return false;
        for (const char* row : GLYPH_SOURCES[i].rows) {
            const std::string_view r(row);
            if (r.size() != GLYPH_WIDTHS[i]) return false;
            if (r.find_first_not_of(".#") != std::string_view::npos) return false;
        }
    }
    return true;
}
static_assert(drawings_fit_widths(),
              "every glyph in code order, each row as wide as the width table says");

constexpr std::array<GlyphBitmap, GLYPH_COUNT> build_bitmaps() {
    std::array<GlyphBitmap, GLYPH_COUNT> out{};
    for (int i = 0; i < GLYPH_COUNT; ++i) {
        const int w = GLYPH_WIDTHS[i];
        for (int r = 0; r < GLYPH_ROWS; ++r) {
            uint16_t word = 0;
            const std::string_view row(GLYPH_SOURCES[i].rows[r]);
            // Character p goes to bit w - 1 - p, so the drawing reads left to right from the
            // highest bit used: at width 8, "#......." gives 0x80 and ".......#" gives 0x01.
            for (int p = 0; p < w; ++p)
                if (row[p] == '#') word = static_cast<uint16_t>(word | (1u << (w - 1 - p)));
            out[i][r] = word;
        }
    }
    return out;
}

} // namespace

// Stays outside the unnamed namespace, and the header's extern declaration gives the constant
// external linkage.
constexpr std::array<GlyphBitmap, GLYPH_COUNT> GLYPH_BITMAPS = build_bitmaps();

} // namespace text
