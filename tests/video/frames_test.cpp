// Frames, the screw, hatching, circles, saved rectangles.
#include "video/frames.hpp"

#include "machine/graphics.hpp"
#include "support/test_video.hpp"
#include "video/raster.hpp"
#include "video/shapes.hpp"

#include <gtest/gtest.h>

using namespace video;
using test_support::lit_pixels;
using test_support::pixel;
using test_support::PixelSet;

namespace {
class Frames : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { test_support::start_test_video(GetParam()); }
    int lit() const { return GetParam() ? 1 : 15; }
};
INSTANTIATE_TEST_SUITE_P(Cards, Frames, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });
} // namespace

TEST_P(Frames, StyleZeroAndNegativeDrawNothingAndKeepTheColour) {
    set_draw_colour(3);
    bgi::setcolor(vs.device_colour);
    const int device = vs.device_colour;
    for (int style : {0, -1, -9}) draw_frame(10, 10, 100, 60, style, 14);
    EXPECT_TRUE(lit_pixels().empty());
    EXPECT_EQ(vs.draw_colour, 3);
    EXPECT_EQ(bgi::getcolor(), device);
}

TEST_P(Frames, StyleTwoNeedsMoreThanFifteenByNine) {
    draw_frame(100, 100, 115, 110, 2, 15); // c - a = 15
    draw_frame(100, 200, 116, 209, 2, 15); // d - b = 9
    EXPECT_TRUE(lit_pixels().empty());
    draw_frame(100, 100, 116, 110, 2, 15);
    const auto px = lit_pixels();
    // outer rectangle: rows b+2 and d-2 from a+3 to c-3, double columns a+3 and c-4
    for (int x = 103; x <= 113; ++x) {
        EXPECT_TRUE(px.count({x, 102}) && px.count({x, 108})) << x;
    }
    EXPECT_TRUE(px.count({103, 105}) && px.count({104, 105}) && px.count({112, 105}) &&
                px.count({113, 105}));
    // inner rectangle: rows b+4 and d-4 from a+7 to c-7, columns a+7 and c-8
    for (int x = 107; x <= 109; ++x) EXPECT_TRUE(px.count({x, 104}) && px.count({x, 106}));
    EXPECT_TRUE(px.count({107, 105}) && px.count({108, 105}) && px.count({109, 105}));
    EXPECT_EQ(px.count({102, 102}) + px.count({114, 102}) + px.count({105, 103}), 0u);
}

TEST_P(Frames, StyleOneOutlineWithDoubleSides) {
    draw_frame(20, 30, 40, 50, 1, 15);
    PixelSet expected;
    for (int x = 20; x <= 40; ++x) expected.insert({{x, 30}, {x, 50}});
    for (int y = 31; y <= 49; ++y) expected.insert({{20, y}, {21, y}, {39, y}, {40, y}});
    EXPECT_EQ(lit_pixels(), expected);
}

TEST_P(Frames, TheDrawingColourIsRestoredInBothLayers) {
    set_draw_colour(2);
    bgi::setcolor(vs.device_colour);
    frame_light_colour = 1;
    draw_frame(10, 10, 50, 40, 4, 9);
    EXPECT_EQ(vs.draw_colour, 2);
    EXPECT_EQ(bgi::getcolor(), GetParam() ? 1 : 2);
    if (!GetParam()) {
        EXPECT_EQ(pixel(49, 20), 9); // main colour: the right double column
        EXPECT_EQ(pixel(10, 20), 1); // light: the left double column
        EXPECT_EQ(pixel(30, 40), 9); // main again: the bottom line
    }
}

TEST_P(Frames, PressEffectOfStyleEight) {
    flash_solid = 14;
    flash_dither = 4;
    frame_flash = 1;
    draw_frame(10, 10, 60, 40, 8, 15);
    frame_flash = 0;
    EXPECT_EQ(test_support::slept_ms, 250);
    EXPECT_EQ(pixel(10, 10), 0);     // the outline is not drawn during the press
    EXPECT_EQ(pixel(11, 11), lit()); // the bevel is drawn again
    test_support::slept_ms = 0;
    draw_frame(10, 10, 60, 40, 8, 15);
    EXPECT_EQ(test_support::slept_ms, 0);
    EXPECT_EQ(pixel(10, 10), lit());
}

TEST_P(Frames, PressEffectOfStyleNineKeepsTheInnerParts) {
    flash_solid = 14;
    flash_dither = 14;
    frame_light_colour = 15;
    frame_flash = 1;
    draw_frame(10, 10, 60, 40, 9, 15);
    frame_flash = 0;
    EXPECT_EQ(test_support::slept_ms, 250);
    EXPECT_EQ(pixel(14, 20), GetParam() ? 1 : 14); // the fill part (a+4) in flash_solid
    EXPECT_EQ(pixel(13, 20), lit());               // the light double column
    EXPECT_EQ(pixel(10, 20), 0);                   // no outline
    EXPECT_EQ(pixel(12, 10), 0);
}

TEST_P(Frames, RemappedColour) {
    for (int i = 0; i < 16; ++i) vs.remap_table[i] = static_cast<uint8_t>(15 - i);
    vs.remap_on = 1;
    draw_frame(10, 10, 30, 30, 1, 13); // drawn in colour 2
    vs.remap_on = 0;
    EXPECT_EQ(pixel(10, 10), GetParam() ? 1 : 2);
}

TEST_P(Frames, HatchingOfASmallSquare) {
    bgi::setcolor(GetParam() ? 1 : 15);
    hatch_rect(0, 0, 10, 10, 4);
    // lines from x = 2, 6, 10, 14, 18; the one from 22 would end right of the square
    PixelSet expected;
    const int starts[] = {2, 6, 10, 14, 18};
    for (int s : starts) {
        const int ux = std::min(s, 10), uy = s > 10 ? s - 10 : 0;
        const int lx = std::max(s - 10, 0), ly = s - 10 < 0 ? s : 10;
        for (int x = lx, y = ly; x <= ux; ++x, --y) expected.insert({x, y});
        EXPECT_EQ(ux - lx, ly - uy); // every line runs at 45 degrees
    }
    EXPECT_EQ(expected.size(), 3u + 7u + 11u + 7u + 3u);
    EXPECT_EQ(lit_pixels(), expected);
}

TEST_P(Frames, ScrewLayers) {
    draw_screw(100, 100, 2, 3, 6, 7);
    if (GetParam()) {
        EXPECT_EQ(pixel(97, 97), 1); // rim colour 2 is lit
        return;
    }
    EXPECT_EQ(pixel(97, 97), 2); // rim (-3, -3)
    EXPECT_EQ(pixel(99, 97), 2);
    EXPECT_EQ(pixel(101, 98), 3);  // slot (1, -2)
    EXPECT_EQ(pixel(99, 100), 3);  // the slot over the rim
    EXPECT_EQ(pixel(103, 101), 6); // shadow (3, 1)
    EXPECT_EQ(pixel(102, 101), 7); // highlight (2, 1)
    EXPECT_EQ(pixel(99, 103), 6);  // shadow (-1, 3) of five pixels
    EXPECT_EQ(pixel(103, 103), 6);
    EXPECT_EQ(pixel(104, 103), 0);
    EXPECT_EQ(vs.draw_colour, 15); // restored
}

TEST_P(Frames, SavedRectangleReusesItsBuffer) {
    ImageBuffer buffer;
    save_screen_rect(10, 10, 49, 29, buffer);
    ASSERT_TRUE(buffer);
    const uint8_t* first = buffer.get();
    EXPECT_EQ(buffer[0] | (buffer[1] << 8), 39);
    EXPECT_EQ(buffer[2] | (buffer[3] << 8), 19);
    save_screen_rect(200, 100, 239, 119, buffer); // the same size elsewhere
    EXPECT_EQ(buffer.get(), first);
    save_screen_rect(10, 10, 50, 29, buffer);
    EXPECT_EQ(buffer[0] | (buffer[1] << 8), 40);
    // clamped to the screen
    save_screen_rect(-20, vs.max_y - 5, vs.max_x + 40, vs.max_y + 9, buffer);
    EXPECT_EQ(buffer[0] | (buffer[1] << 8), vs.max_x);
    EXPECT_EQ(buffer[2] | (buffer[3] << 8), 5);
}

// A module keeps its saved area from run to run; the tests run both cards in one process.
TEST(SavedRectangle, ABufferKeptFromTheHerculesCardServesTheEga) {
    ImageBuffer buffer;
    test_support::start_test_video(true);
    save_screen_rect(10, 10, 49, 29, buffer);
    test_support::start_test_video(false);
    set_draw_colour(12);
    bgi::setcolor(vs.device_colour);
    bgi::line(10, 10, 49, 29);
    const PixelSet drawn = lit_pixels();
    save_screen_rect(10, 10, 49, 29, buffer); // four planes where one was
    bgi::cleardevice();
    bgi::putimage(10, 10, buffer.get(), bgi::COPY_PUT);
    EXPECT_EQ(lit_pixels(), drawn);
    EXPECT_EQ(pixel(10, 10), 12);
}

TEST_P(Frames, FilledCircleFollowsTheAspect) {
    set_draw_colour(15);
    bgi::setcolor(vs.device_colour);
    set_fill_style(1, 15);
    draw_circle(200, 150, 40, true);
    const int ry = GetParam() ? 25 : 28; // 40 x 0.6428 and 40 x 0.7142, truncated
    int top = 1000, bottom = -1, left = 1000, right = -1;
    for (const auto& [x, y] : lit_pixels()) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
    }
    EXPECT_EQ(top, 150 - ry);
    EXPECT_EQ(bottom, 150 + ry);
    EXPECT_EQ(left, 160);
    EXPECT_EQ(right, 240);
    EXPECT_EQ(pixel(200, 150), GetParam() ? 1 : 15);
}

TEST(FillStyle, HerculesGetsTheLitBit) {
    test_support::start_test_video(true);
    set_fill_style(1, 9); // dark under 0x3333
    EXPECT_EQ(fill_style.colour, 9);
    bgi::setcolor(1);
    bgi::fillellipse(50, 50, 10, 8);
    EXPECT_EQ(pixel(50, 50), 0);
    set_fill_style(1, 10);
    bgi::fillellipse(50, 50, 10, 8);
    EXPECT_EQ(pixel(50, 50), 1);
}
