// The font's tables: widths, the telling rows, blanks and vertical metrics.
#include "text/font.hpp"

#include <array>
#include <gtest/gtest.h>
#include <string>

using namespace text;

namespace {
// The rows in which a glyph has ink, as a bit set (bit r = row r).
unsigned ink_rows(int code) {
    unsigned rows = 0;
    for (int r = 0; r < GLYPH_ROWS; ++r)
        if (GLYPH_BITMAPS[code][r]) rows |= 1u << r;
    return rows;
}
constexpr unsigned rows_between(int first, int last) {
    return ((1u << (last + 1)) - 1) & ~((1u << first) - 1);
}
} // namespace

TEST(Font, EveryGlyphStaysWithinItsWidth) {
    for (int code = 0; code < GLYPH_COUNT; ++code) {
        const int w = GLYPH_WIDTHS[code];
        EXPECT_GE(w, 5) << code;
        EXPECT_LE(w, 13) << code;
        for (uint16_t row : GLYPH_BITMAPS[code]) EXPECT_EQ(row >> w, 0) << std::hex << code;
    }
    EXPECT_EQ(GLYPH_WIDTHS[0x20], 8);
    EXPECT_EQ(GLYPH_WIDTHS[0x163], 13);
}

TEST(Font, TellingRows) {
    struct Telling {
        int code;
        int width;
        GlyphBitmap rows;
    };
    const Telling telling[] = {
        {0x41, 8, {0x000, 0x000, 0x000, 0x038, 0x06C, 0x0C6, 0x0C6, 0x0FE, 0x0C6, 0x0C6, 0, 0}},
        {0x121, 9, {0x000, 0x000, 0x000, 0x000, 0x006, 0x0F6, 0x19C, 0x18C, 0x19C, 0x0F6, 0, 0}},
        {0x116, 8, {0x003, 0x006, 0x006, 0x0C6, 0x0CE, 0x04C, 0x06C, 0x02C, 0x038, 0x018, 0, 0}},
        {0x142, 9, {0x000, 0x000, 0x078, 0x0CC, 0x0CC, 0x078, 0x000, 0x000, 0x000, 0x000, 0, 0}},
    };
    for (const Telling& t : telling) {
        EXPECT_EQ(GLYPH_WIDTHS[t.code], t.width) << std::hex << t.code;
        EXPECT_EQ(GLYPH_BITMAPS[t.code], t.rows) << std::hex << t.code;
    }
}

TEST(Font, BlankGlyphs) {
    for (int code : {0x00, 0x20, 0xFF}) EXPECT_EQ(ink_rows(code), 0u) << code;
    for (int code = 0x21; code < 0x7F; ++code) EXPECT_NE(ink_rows(code), 0u) << code;
    for (int code = 0x80; code < 0xB0; ++code) EXPECT_NE(ink_rows(code), 0u) << code;
    for (int code = 0x100; code < GLYPH_COUNT; ++code) EXPECT_NE(ink_rows(code), 0u) << code;
}

TEST(Font, VerticalMetrics) {
    const unsigned capital = rows_between(3, 9);
    const std::string capitals = "ABCDEFGHIKLMNOPRSTUVWXYZ0123456789";
    for (char c : capitals) {
        const auto code = static_cast<unsigned char>(c);
        EXPECT_EQ(ink_rows(code) & ~capital, 0u) << c;
        EXPECT_TRUE(ink_rows(code) & (1u << 3)) << c << " reaches the cap height";
        EXPECT_TRUE(ink_rows(code) & (1u << 9)) << c << " stands on the baseline";
    }
    for (int code = 0x80; code <= 0x9F; ++code) {
        if (code == 0x84 || code == 0x96 || code == 0x99) continue; // Д Ц Щ have tails
        if (code == 0x89) continue;                                 // Й its breve
        EXPECT_EQ(ink_rows(code) & ~capital, 0u) << std::hex << code;
    }
    const unsigned x_height = rows_between(5, 9);
    for (char c : std::string("acemnorsuvwxz")) {
        const auto code = static_cast<unsigned char>(c);
        EXPECT_EQ(ink_rows(code) & ~x_height, 0u) << c;
        EXPECT_TRUE(ink_rows(code) & (1u << 5)) << c;
    }
    // а в г е ж з и к л м н о п, с т х ч ш ы ь э ю я
    for (int code : {0xA0, 0xA2, 0xA3, 0xA5, 0xA6, 0xA7, 0xA8, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE,
                     0xAF, 0xE1, 0xE2, 0xE5, 0xE7, 0xE8, 0xEB, 0xEC, 0xED, 0xEE, 0xEF})
        EXPECT_EQ(ink_rows(code) & ~x_height, 0u) << std::hex << code;
    for (char c : std::string("gpqy"))
        EXPECT_TRUE(ink_rows(static_cast<unsigned char>(c)) & rows_between(10, 11)) << c;
    for (int code : {0xE0, 0xE3, 0xE4}) // р у ф
        EXPECT_TRUE(ink_rows(code) & rows_between(10, 11)) << std::hex << code;
    // Ё and the accented capitals carry their marks above the cap height
    for (int code : {0xF0, 0x11B, 0x11C, 0x11D, 0x11E, 0x11F, 0x120})
        EXPECT_TRUE(ink_rows(code) & rows_between(0, 2)) << std::hex << code;
}

TEST(Font, LookAlikesDiffer) {
    // Greek letters that share a Latin analogue must not share its drawing.
    const std::pair<int, int> pairs[] = {{0x121, 'a'}, {0x136, 'v'}, {0x12D, 'v'}, {0x12F, 'o'},
                                         {0x132, 'p'}, {0x12B, 'k'}, {0x129, 'i'}, {0x138, 'x'},
                                         {0x137, 'w'}, {0x125, 'e'}, {0x134, 't'}, {0x139, 'u'}};
    for (const auto& [greek, latin] : pairs)
        EXPECT_NE(GLYPH_BITMAPS[greek], GLYPH_BITMAPS[latin]) << std::hex << greek;
    // the degree sign is small and high
    EXPECT_EQ(ink_rows(0x142) & ~rows_between(0, 5), 0u);
}

// The width of every glyph as the font's width table gives it, typed in row by row; the
// text layout of the system's hand-justified texts depends on every one of them.
TEST(Font, WidthTable) {
    // clang-format off
    const std::array<int, GLYPH_COUNT> widths = {
        // 0x000-0x01F
        8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9, 9, 10, 8, 8, 8, 8, 10, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
        // 0x020-0x03F
        8, 7, 8, 9, 9, 9, 9, 6, 7, 7, 8, 9, 6, 9, 6, 9, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 6, 6, 10, 9, 10, 8,
        // 0x040-0x05F
        12, 8, 8, 8, 8, 7, 7, 9, 8, 5, 7, 8, 8, 10, 8, 9, 8, 9, 8, 8, 7, 8, 8, 10, 9, 9, 8, 6, 9, 6, 8, 8,
        // 0x060-0x07F
        6, 8, 8, 8, 8, 8, 7, 8, 7, 5, 6, 8, 5, 11, 8, 8, 8, 8, 8, 8, 6, 8, 8, 10, 8, 8, 7, 8, 8, 8, 9, 8,
        // 0x080-0x09F
        8, 8, 8, 8, 9, 7, 11, 8, 8, 8, 8, 8, 10, 8, 9, 8, 8, 8, 7, 8, 11, 9, 9, 8, 11, 12, 9, 10, 8, 8, 10, 8,
        // 0x0A0-0x0BF
        8, 8, 8, 8, 9, 8, 9, 8, 8, 8, 8, 8, 9, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
        // 0x0C0-0x0DF
        8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
        // 0x0E0-0x0FF
        8, 8, 7, 8, 11, 8, 9, 8, 11, 12, 9, 10, 8, 8, 10, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9, 9, 8, 8, 10, 8, 8, 8,
        // 0x100-0x11F
        12, 10, 9, 8, 10, 8, 11, 9, 9, 7, 11, 9, 10, 11, 9, 11, 11, 9, 9, 10, 11, 11, 8, 10, 10, 11, 10, 8, 9, 8, 7, 8,
        // 0x120-0x13F
        8, 9, 8, 9, 8, 8, 11, 9, 10, 7, 7, 9, 10, 9, 9, 8, 11, 9, 9, 10, 10, 11, 10, 10, 10, 9, 9, 8, 8, 8, 7, 8,
        // 0x140-0x15F
        8, 11, 9, 8, 10, 11, 10, 8, 9, 8, 5, 7, 9, 9, 9, 8, 10, 8, 9, 9, 8, 9, 8, 5, 7, 9, 9, 8, 8, 9, 7, 9,
        // 0x160-0x165
        9, 8, 7, 13, 13, 13,
    };
    // clang-format on
    for (int code = 0; code < GLYPH_COUNT; ++code)
        EXPECT_EQ(GLYPH_WIDTHS[static_cast<size_t>(code)], widths[static_cast<size_t>(code)])
            << std::hex << code;
}
