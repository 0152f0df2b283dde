// The raster primitives on both cards.
#include "video/raster.hpp"

#include "support/test_video.hpp"

#include <gtest/gtest.h>

using namespace video;
using test_support::lit_pixels;
using test_support::paint;
using test_support::pixel;

namespace {

// Draws with each raster primitive and reads the pixels back, with colours 0 to 15 on the EGA and
// only 0 or 1 on Hercules. The primitives take their clip rectangle, write mode, page and remap
// table from the shared state vs, which the tests change directly before a call. SetUp starts the
// card anew for each BothCards test, and a test that needs a clean screen halfway calls
// start_test_video again. The other tests concern one card only, such as the EGA registers and
// palette or the Hercules colour mask, and start that card themselves.
class BothCards : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { test_support::start_test_video(GetParam()); }
    bool herc() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Cards, BothCards, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });

} // namespace

TEST_P(BothCards, EmptyInvertedAndOutsideRectanglesDrawNothing) {
    // Both corners belong to a rectangle, so x1 = x2 would still be one column wide; 20 to 19 is
    // the first empty case.
    fill_rect(20, 10, 19, 30, 15); // x1 > x2
    fill_rect(20, 30, 40, 29, 15); // y1 > y2
    fill_rect(-50, -50, -1, 40, 15);
    fill_rect(vs.max_x + 1, 0, vs.max_x + 30, 10, 15);
    vs.clip_left = 100;
    fill_rect(50, 50, 99, 60, 15); // left of the clip rectangle
    EXPECT_TRUE(lit_pixels().empty());
    fill_rect(90, 50, 101, 50, 15); // clamped to 100..101
    EXPECT_EQ(lit_pixels(), (test_support::PixelSet{{100, 50}, {101, 50}}));
}

TEST_P(BothCards, ARectangleRecordFillsItsCornersBothIncluded) {
    const Rect r{10, 20, 12, 21};
    fill_rect(r, 15);
    test_support::PixelSet expected;
    for (int y = 20; y <= 21; ++y)
        for (int x = 10; x <= 12; ++x) expected.insert({x, y});
    EXPECT_EQ(lit_pixels(), expected);
    // moved by (5, 1): the same size five columns right and one row down
    fill_rect(r, 0);
    // The old place was cleared just above, so the lit pixels are those of the moved copy alone:
    // 10..12 becomes 15..17 and 20..21 becomes 21..22.
    fill_rect(moved(r, 5, 1), 15);
    expected.clear();
    for (int y = 21; y <= 22; ++y)
        for (int x = 15; x <= 17; ++x) expected.insert({x, y});
    EXPECT_EQ(lit_pixels(), expected);
    // the dithered fill of the record covers what its corners give
    fill_rect(moved(r, 5, 1), 0);
    fill_rect_dithered(40, 30, 49, 33, 15);
    // Comparing the two overloads with each other, not with a fixed pattern, lets the check hold
    // on both cards, whose dithering differs.
    const test_support::PixelSet by_corners = lit_pixels();
    fill_rect(40, 30, 49, 33, 0);
    fill_rect_dithered(Rect{40, 30, 49, 33}, 15);
    EXPECT_EQ(lit_pixels(), by_corners);
}

TEST_P(BothCards, SpanInsideOneByteInEveryWriteMode) {
    // background: x 8..15 of row 40 in colour 3 (lit on Hercules), x 16..23 dark
    struct Case {
        int16_t mode;
        int colour;
        int ega_expected; // pixel value at x 10..13 on EGA
        int herc_expected;
    };
    // On the EGA the colour is combined bit by bit with the background 3: 5 AND 3 = 1, 5 OR 3 = 7,
    // 5 XOR 3 = 6. Hercules first reduces the colour to lit or dark. 5 is dark, so AND clears the
    // pixel while OR and XOR leave it lit; 15 is lit, so XOR turns the lit background off.
    const Case cases[] = {
        {WRITE_REPLACE, 5, 5, 0}, {WRITE_AND, 5, 1, 0},       {WRITE_OR, 5, 7, 1},
        {WRITE_XOR, 5, 6, 1},     {WRITE_REPLACE, 15, 15, 1}, {WRITE_XOR, 15, 12, 0},
        {WRITE_AND, 15, 3, 1},    {WRITE_OR, 1, 3, 1},
    };
    for (const Case& c : cases) {
        // Each case needs the untouched background, which the case before has drawn over.
        test_support::start_test_video(herc());
        paint(8, 40, 15, 40, herc() ? 1 : 3);
        vs.write_mode = c.mode;
        // Columns 10 to 13 are the middle of the byte that holds 8 to 15, so both ends of the span
        // have to be masked.
        fill_rect(10, 40, 13, 40, c.colour);
        vs.write_mode = WRITE_REPLACE;
        const int expected = herc() ? c.herc_expected : c.ega_expected;
        for (int x = 10; x <= 13; ++x)
            EXPECT_EQ(pixel(x, 40), expected) << "mode " << c.mode << " colour " << c.colour;
        // These four pixels share the byte with the span and must survive its rewriting.
        for (int x : {8, 9, 14, 15}) EXPECT_EQ(pixel(x, 40), herc() ? 1 : 3) << x;
        EXPECT_EQ(pixel(11, 39), 0);
        EXPECT_EQ(pixel(11, 41), 0);
    }
}

TEST_P(BothCards, DitheredFillIsACheckerboardOnEgaOnly) {
    paint(30, 20, 49, 29, 2);
    fill_rect_dithered(30, 20, 49, 29, 9);
    for (int y = 20; y <= 29; ++y)
        for (int x = 30; x <= 49; ++x) {
            // On the EGA only pixels with an odd x + y are written: (30, 20) keeps 2 and (31, 20)
            // becomes 9. Hercules fills every pixel, and colour 9 is dark there.
            const int expected = herc() ? 0 : ((x + y) % 2 ? 9 : 2);
            ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
        }
}

TEST(HerculesColours, MonoMaskDecidesLitColours) {
    test_support::start_test_video(true);
    // The expectations below hold for this mask only. Its bits read from the top are 0011 four
    // times, which agrees with colours 0 and 1 dark, 2 and 3 lit, and so on.
    ASSERT_EQ(vs.mono_mask, 0x3333);
    // The rows start lit, so a cleared or inverted row can be told from one left alone.
    paint(0, 0, 63, 3, 1);
    fill_rect(0, 0, 63, 0, 1);  // replace, colour 1 is dark: clears
    fill_rect(0, 1, 63, 1, 15); // replace, colour 15 is lit
    vs.write_mode = WRITE_XOR;
    fill_rect(0, 2, 63, 2, 1);  // XOR with a dark colour changes nothing
    fill_rect(0, 3, 63, 3, 15); // XOR with a lit colour inverts
    vs.write_mode = WRITE_REPLACE;
    for (int x = 0; x < 64; ++x) {
        EXPECT_EQ(pixel(x, 0), 0);
        EXPECT_EQ(pixel(x, 1), 1);
        EXPECT_EQ(pixel(x, 2), 1);
        EXPECT_EQ(pixel(x, 3), 0);
    }
    // The lit colours are those whose bit 1 is set.
    for (int c = 0; c < 16; ++c) EXPECT_EQ(mono_bit(0x3333, c), (c >> 1) & 1) << c;
}

TEST_P(BothCards, Vline2AtTheClipEdgeAndAcrossABytePair) {
    // The whole line is dropped, including the first column, which would still fit.
    vline2(vs.clip_right, 0, 10); // its second column would leave the clip rectangle
    EXPECT_TRUE(lit_pixels().empty());
    vline2(23, 5, 7); // 23 = 7 mod 8: columns 23 and 24 in two bytes
    test_support::PixelSet expected;
    for (int y = 5; y <= 7; ++y) expected.insert({{23, y}, {24, y}});
    EXPECT_EQ(lit_pixels(), expected);
    // One column further left both columns fit, and the rows from -5 are cut to 0 and 1. The two
    // checks take opposite corners of what remains.
    vline2(vs.clip_right - 1, -5, 1);
    EXPECT_EQ(pixel(vs.clip_right, 0), 1 * (herc() ? 1 : 15));
    EXPECT_EQ(pixel(vs.clip_right - 1, 1), herc() ? 1 : 15);
}

TEST_P(BothCards, DrawLinePointAndShallowLine) {
    // Equal end points still give one pixel.
    draw_line(50, 60, 50, 60);
    EXPECT_EQ(lit_pixels(), (test_support::PixelSet{{50, 60}}));
    test_support::start_test_video(herc());
    draw_line(0, 0, 10, 3);
    const auto lit = lit_pixels();
    // The line steps along its longer side, so 0 to 10 gives 11 points, both ends included.
    EXPECT_EQ(lit.size(), 11u);
    std::set<int> columns;
    for (const auto& [x, y] : lit) {
        columns.insert(x);
        EXPECT_LE(y, 3);
    }
    EXPECT_EQ(columns.size(), 11u); // one point per column
    EXPECT_TRUE(lit.count({0, 0}) && lit.count({10, 3}));
}

TEST_P(BothCards, SpriteRowsNearTheLeftClipEdge) {
    vs.clip_left = 16;
    // Each row starts at 16 + dx, its top bit leftmost. The rows cover 12..19, 8..15, 16..23 and
    // 9..16, and only columns from 16 on may be drawn.
    const int8_t dx[] = {-4, -8, 0, -7};
    const int8_t dy[] = {0, 1, 2, 3};
    const uint8_t bits[] = {0xFF, 0xFF, 0x81, 0xFF};
    draw_bit_sprite(16, 10, dx, dy, bits, 4);
    test_support::PixelSet expected;
    for (int x = 16; x <= 19; ++x) expected.insert({x, 10}); // four of eight pixels
    expected.insert({{16, 12}, {23, 12}});                   // the row at the edge, shifted
    expected.insert({16, 13});                               // 7 left: its last pixel
    EXPECT_EQ(lit_pixels(), expected);                       // the row 8 left is skipped
}

TEST_P(BothCards, SpriteRowAcrossTwoBytesAndRightEdge) {
    const int8_t dx[] = {3, 0};
    const int8_t dy[] = {0, 1};
    const uint8_t bits[] = {0xA5, 0xFF};
    vs.clip_right = 105;
    // The first row starts at 103, the last pixel of a byte, and 0xA5 lights 103, 105, 108 and
    // 110; the clip edge at 105 leaves two. The second row, 100..107, is cut to 100..105.
    draw_bit_sprite(100, 0, dx, dy, bits, 2);
    test_support::PixelSet expected{{103, 0}, {105, 0}};
    for (int x = 100; x <= 105; ++x) expected.insert({x, 1});
    EXPECT_EQ(lit_pixels(), expected);
}

TEST_P(BothCards, AnyNonzeroPageIsPageOne) {
    select_draw_page(5);
    EXPECT_EQ(vs.draw_page, 1);
    EXPECT_EQ(bgi::getactivepage(), 1);
    if (herc()) {
        // Page one begins at 0x8000, and its banks lie 0x2000 apart, so bank 3 is at 0x8000 + 3 *
        // 0x2000 = 0xE000.
        EXPECT_EQ(vs.bank_base[0].offset, 0x8000);
        EXPECT_EQ(vs.bank_base[3].offset, 0xE000);
    } else {
        EXPECT_EQ(vs.page_base.offset, 0x8000);
    }
    put_pixel(3, 4);
    EXPECT_EQ(herc() ? platform::herc_pixel(1, 3, 4) : platform::ega_pixel(1, 3, 4),
              herc() ? 1 : 15);
    // Page 0 must stay dark, which shows that the pixel went to the selected page alone.
    EXPECT_EQ(herc() ? platform::herc_pixel(0, 3, 4) : platform::ega_pixel(0, 3, 4), 0);
}

TEST(EgaRegisters, RestoredAfterEveryPrimitive) {
    test_support::start_test_video(false);
    const int8_t dx[] = {0};
    const int8_t dy[] = {0};
    const uint8_t bits[] = {0xF0};
    const std::pair<const char*, std::function<void()>> primitives[] = {
        {"fill_rect", [] { fill_rect(3, 3, 50, 9, 6); }},
        {"fill_rect_dithered", [] { fill_rect_dithered(3, 3, 50, 9, 6); }},
        {"hline", [] { hline(3, 90, 7); }},
        {"vline", [] { vline(3, 3, 90); }},
        {"vline2", [] { vline2(7, 3, 90); }},
        {"put_pixel", [] { put_pixel(5, 5); }},
        {"draw_line", [] { draw_line(0, 0, 60, 20); }},
        {"draw_bit_sprite", [&] { draw_bit_sprite(13, 13, dx, dy, bits, 1); }},
    };
    // XOR is tried as well because it needs a logic function in the data rotate register, which a
    // plain replace does not.
    for (int16_t mode : {WRITE_REPLACE, WRITE_XOR}) {
        for (const auto& [name, draw] : primitives) {
            vs.write_mode = mode;
            set_draw_colour(12);
            draw();
            // These are the neutral values: no set/reset, no rotation or logic function, all eight
            // bits writable. Later writes to video memory that do not set the registers themselves
            // would come out wrong with anything else.
            EXPECT_EQ(platform::ega.gc[platform::GC_SET_RESET], 0) << name;
            EXPECT_EQ(platform::ega.gc[platform::GC_ENABLE_SET_RESET], 0) << name;
            EXPECT_EQ(platform::ega.gc[platform::GC_DATA_ROTATE], 0) << name;
            EXPECT_EQ(platform::ega.gc[platform::GC_BIT_MASK], 0xFF) << name;
        }
    }
    vs.write_mode = WRITE_REPLACE;
}

TEST(EgaRegisters, PlaneMaskLimitsTheFills) {
    test_support::start_test_video(false);
    paint(0, 0, 15, 0, 8);
    set_plane_mask(7);
    // With mask 7 only planes 0 to 2 are written, so 8 keeps its top bit and gains 5: 8 + 5 = 13.
    fill_rect(0, 0, 15, 0, 5); // plane 3 keeps its bit
    // The mask stays in force until it is changed, so all four planes are opened again.
    set_plane_mask(15);
    EXPECT_EQ(platform::ega.seq[platform::SEQ_MAP_MASK], 15);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(pixel(x, 0), 13);
}

TEST(EgaPalette, OverlayAndRestore) {
    test_support::start_test_video(false);
    // Plane 3 then makes no visible difference over colours 1 to 7: pixels 3 and 11 both show
    // colour 3. Over 0 it shows as entry 8.
    set_overlay_palette(0, 8, 1, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(vs.overlay_active, 1);
    // entries k and k + 8 both show colour k; entry 8 keeps its own colour
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(platform::ega.palette[k], platform::EGA_DEFAULT_PALETTE[k]);
        EXPECT_EQ(platform::ega.palette[k + 8], platform::EGA_DEFAULT_PALETTE[k]);
    }
    EXPECT_EQ(platform::ega.palette[8], platform::EGA_DEFAULT_PALETTE[8]);
    restore_palette();
    EXPECT_EQ(vs.overlay_active, 0);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(platform::ega.palette[k], platform::EGA_DEFAULT_PALETTE[k]);
}

TEST(Remapping, FillsUseTheRemapTable) {
    test_support::start_test_video(false);
    // The table turns the colours round, so 2 is drawn as 15 - 2 = 13.
    for (int i = 0; i < 16; ++i) vs.remap_table[i] = static_cast<uint8_t>(15 - i);
    vs.remap_on = 1;
    fill_rect(0, 0, 3, 0, 2);
    // The table stays filled; the flag alone decides, and the second fill writes 2 unchanged.
    vs.remap_on = 0;
    fill_rect(0, 1, 3, 1, 2);
    EXPECT_EQ(pixel(0, 0), 13);
    EXPECT_EQ(pixel(0, 1), 2);
}
