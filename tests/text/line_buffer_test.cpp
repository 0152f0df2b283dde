// Composing a line in the buffer and merging it into the screen, on both cards.
#include "text/line_buffer.hpp"

#include "support/test_video.hpp"
#include "text/font.hpp"
#include "video/raster.hpp"

#include <gtest/gtest.h>
#include <vector>

using namespace text;
using test_support::pixel;

namespace {
class LineBufferTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        test_support::start_test_video(GetParam());
        init_text_area(video::vs.max_x, video::vs.max_y);
        allocate_line_buffer(video::vs.bytes_per_row, GetParam());
        clear_line_buffer();
        set_text_colour(15);
        text_lit = 0xFF;
    }
    bool herc() const { return GetParam(); }
    int bpr() const { return line_buffer.bytes_per_row; }
    uint8_t mask_at(int row, int byte) const {
        return line_buffer.mask[static_cast<size_t>(row) * bpr() + byte];
    }
};
INSTANTIATE_TEST_SUITE_P(Cards, LineBufferTest, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });
} // namespace

TEST_P(LineBufferTest, GlyphRowsLandOnTheirBits) {
    put_glyph('A', 13, 5); // s = 5: the row 0x0FE (7 pixels) spans two bytes
    // row 7 of "A" is 0xFE over 8 pixels: pixels 0..6 -> x 13..19
    EXPECT_EQ(mask_at(12, 1), 0x07);
    EXPECT_EQ(mask_at(12, 2), 0xF0);
    EXPECT_EQ(mask_at(12, 3), 0x00);
    EXPECT_TRUE(line_buffer.row_dirty[8]);
    EXPECT_FALSE(line_buffer.row_dirty[7]); // rows 0-2 of "A" are empty
    EXPECT_FALSE(line_buffer.row_dirty[15]);
}

TEST_P(LineBufferTest, ClippingAtTheBuffersRightEdge) {
    put_glyph('A', 8 * bpr() - 3, 0); // only three pixels, in the last byte
    EXPECT_EQ(mask_at(7, bpr() - 1), 0x07);
    EXPECT_EQ(mask_at(3, bpr() - 1), 0x01); // 0x038: of its pixels 2..4 only pixel 2 fits
    clear_line_buffer();
    put_glyph('A', 8 * bpr(), 0);
    put_glyph('A', 8 * bpr() + 40, 0);
    for (int r = 0; r < LINE_BUFFER_ROWS; ++r) EXPECT_FALSE(line_buffer.row_dirty[r]);
    // a wide glyph two bytes from the end keeps out of the byte after the row (the first
    // byte of the next row)
    clear_line_buffer();
    put_glyph(0x163, 8 * (bpr() - 2) + 6, 0);
    EXPECT_NE(mask_at(5, bpr() - 1), 0);
    for (int r = 1; r < LINE_BUFFER_ROWS; ++r) EXPECT_EQ(mask_at(r, 0), 0) << r;
}

TEST_P(LineBufferTest, RuleEndingOnAByteBoundary) {
    put_rule(3, 16, 20, plane_flags(15));
    EXPECT_EQ(mask_at(20, 0), 0x1F);
    EXPECT_EQ(mask_at(20, 1), 0xFF);
    EXPECT_EQ(mask_at(20, 2), 0x00);
    EXPECT_TRUE(line_buffer.row_dirty[20]);
    put_rule(10, 13, 21, plane_flags(15)); // inside one byte
    EXPECT_EQ(mask_at(21, 1), 0x38);
    put_rule(0, 8 * bpr() + 100, 19, plane_flags(15)); // to the row's last byte
    EXPECT_EQ(mask_at(19, bpr() - 1), 0xFF);
    // rows beyond 21 are ignored: nothing in the buffer changes
    const std::vector<uint8_t> mask(line_buffer.mask.get(),
                                    line_buffer.mask.get() + LINE_BUFFER_ROWS * bpr());
    const auto dirty = line_buffer.row_dirty;
    put_rule(0, 8, 22, plane_flags(15));
    put_rule(0, 8, 40, plane_flags(15));
    EXPECT_EQ(std::vector<uint8_t>(line_buffer.mask.get(),
                                   line_buffer.mask.get() + LINE_BUFFER_ROWS * bpr()),
              mask);
    EXPECT_EQ(line_buffer.row_dirty, dirty);
}

TEST_P(LineBufferTest, TextKeepsTheBoxBetweenItsStrokes) {
    const int x = 40, y = 50;
    video::fill_rect(x - 4, y - 2, x + 40, y + 20, herc() ? 0 : 1);
    set_text_colour(14);
    text_lit = herc() ? 0xFF : 0;
    put_glyph('A', 0, 5);
    flush_line(x, y, GLYPH_WIDTHS['A'], text_lit, line_buffer.row_dirty);
    const int ink = herc() ? 1 : 14, box = herc() ? 0 : 1;
    for (int r = 0; r < GLYPH_ROWS; ++r)
        for (int p = 0; p < 8; ++p) {
            const bool set = (GLYPH_BITMAPS['A'][r] >> (7 - p)) & 1;
            ASSERT_EQ(pixel(x + p, y + 5 + r), set ? ink : box) << p << "," << r;
        }
    EXPECT_EQ(pixel(x + 9, y + 12), box);
}

TEST_P(LineBufferTest, UntouchedRowsAndTheTextAreaLimits) {
    // a screen row painted in a colour the text never writes stays as it is
    test_support::paint(100, 60, 140, 62, herc() ? 1 : 5);
    put_glyph('A', 0, 0);
    flush_line(100, 60, 8, text_lit, line_buffer.row_dirty);
    for (int y = 60; y <= 62; ++y) EXPECT_EQ(pixel(101, y), herc() ? 1 : 5);
    EXPECT_EQ(pixel(103, 63), herc() ? 1 : 15); // row 3 of "A"

    // beyond the text area's right edge nothing is drawn
    text_area.rect.x2 = 200;
    flush_line(201, 100, 8, text_lit, line_buffer.row_dirty);
    for (int x = 195; x < 215; ++x)
        for (int y = 100; y < 112; ++y) ASSERT_EQ(pixel(x, y), 0);
    // the area's right edge cuts a glyph
    flush_line(197, 100, 8, text_lit, line_buffer.row_dirty);
    EXPECT_EQ(pixel(200, 103), herc() ? 1 : 15);
    EXPECT_EQ(pixel(201, 103), 0);
    // rows above the area's top are left alone
    text_area.rect.x2 = video::vs.max_x - 5;
    text_area.rect.y1 = 305;
    flush_line(300, 300, 8, text_lit, line_buffer.row_dirty);
    EXPECT_EQ(pixel(303, 303), 0);
    EXPECT_EQ(pixel(300, 306), herc() ? 1 : 15);
}

TEST(LineBufferColours, OverlappingGlyphsOrTheirColours) {
    test_support::start_test_video(false);
    init_text_area(639, 349);
    allocate_line_buffer(80, false);
    clear_line_buffer();
    set_text_colour(2);
    put_rule(0, 8, 10, text_planes);
    set_text_colour(9);
    put_rule(4, 12, 10, text_planes);
    flush_line(16, 0, 16, 0, line_buffer.row_dirty);
    EXPECT_EQ(pixel(16, 10), 2);
    EXPECT_EQ(pixel(21, 10), 11); // 2 | 9
    EXPECT_EQ(pixel(26, 10), 9);
    EXPECT_EQ(pixel(28, 10), 0);
}
