// Boxes with text: fills by frame style, SenFona, text areas, lines and plaques.
#include "text/boxes.hpp"

#include "support/test_text.hpp"
#include "video/raster.hpp"

#include <gtest/gtest.h>

using namespace text;
using test_support::glyph_at;
using test_support::pixel;
using test_support::width_of;

namespace {
class Boxes : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::start_test_text(false);
        SenFona = false;
        background_colours = 0;
    }
    void TearDown() override { SenFona = false; }
};
} // namespace

TEST(FillNibbles, DitherColourRule) {
    struct Case {
        int fill, solid, dither;
    };
    const Case cases[] = {
        {0x0B, 11, 11}, {0xBB, 11, 0}, {0x3B, 11, 3}, {0x00, 0, 0}, {0xF0, 0, 15}};
    for (const Case& c : cases) {
        EXPECT_EQ(split_fill(c.fill).solid, c.solid) << c.fill;
        EXPECT_EQ(split_fill(c.fill).dither, c.dither) << c.fill;
    }
}

TEST_F(Boxes, FillFrameAndTextWithTheTextColourLeftInPlace) {
    EligiKampon({100, 50, 200, 80}, 108, 55, "ab", 2, 1, 0x0B, 4);
    EXPECT_EQ(pixel(100, 50), 11); // style 2 fills the whole box
    EXPECT_EQ(pixel(200, 80), 11);
    EXPECT_EQ(pixel(110, 52), 4); // the outer frame of style 2 at b + 2
    EXPECT_TRUE(glyph_at('a', 108, 60, 1));
    EXPECT_EQ(video::vs.draw_colour, 1);
    EXPECT_EQ(bgi::getx(), 108 + width_of('a') + width_of('b'));
    EXPECT_EQ(text_area.rect.x1, 0); // restored
    // a two-colour fill: the dither colour on the pixels with x + y odd
    EligiKampon({300, 50, 340, 80}, 300, 50, "", 0, 1, 0x3B, 0);
    EXPECT_EQ(pixel(301, 50), 3);
    EXPECT_EQ(pixel(300, 50), 11);
}

TEST_F(Boxes, SenFonaLeavesAMatchingBackgroundUnfilled) {
    video::fill_rect(0, 0, 300, 100, 6);
    test_support::paint(60, 30, 70, 35, 9); // something behind the box
    SenFona = true;
    background_colours = 0x06;
    EligiKampon({50, 20, 150, 60}, 55, 25, "x", 6, 15, 0x06, 0);
    EXPECT_EQ(pixel(65, 33), 9); // not covered
    EXPECT_EQ(pixel(50, 20), 0); // the frame is drawn
    EXPECT_TRUE(glyph_at('x', 55, 30, 15));
    // another fill is drawn as usual
    EligiKampon({160, 20, 260, 60}, 165, 25, "", 6, 15, 0x07, 0);
    EXPECT_EQ(pixel(200, 40), 7);
}

TEST_F(Boxes, FillRectangleAndRemappingByStyle) {
    for (int i = 0; i < 16; ++i) video::vs.remap_table[i] = static_cast<uint8_t>(15 - i);
    video::vs.remap_on = 1;
    EligiKampon({10, 10, 60, 40}, 10, 10, "", 1, 0, 0x02, 0);   // remapped: 13
    EligiKampon({100, 10, 150, 40}, 10, 10, "", 6, 0, 0x02, 0); // not remapped
    EligiKampon({200, 10, 250, 40}, 10, 10, "", 7, 0, 0x02, 0);
    video::vs.remap_on = 0;
    EXPECT_EQ(pixel(12, 11), 13); // style 1 fills from x1 + 2, remapped
    EXPECT_EQ(pixel(11, 11), 15); // its frame in colour 0, remapped
    EXPECT_EQ(pixel(9, 11), 0);
    // styles 6 to 9 fill in the colour itself; the dither colour is remapped, so the
    // comparison finds two colours and lays the remapped one over the odd pixels
    EXPECT_EQ(pixel(102, 12), 2);
    EXPECT_EQ(pixel(103, 12), 13);
    EXPECT_EQ(pixel(205, 13), 2);
    EXPECT_EQ(pixel(246, 37), 13);
    EXPECT_EQ(video::flash_solid, 2); // the press effect gets the comparison colours
    EXPECT_EQ(video::flash_dither, 13);
}

TEST_F(Boxes, TextIsCutAtTheRightInset) {
    // style 3 keeps 14 pixels free on the right: the box ends at 140, text at 126
    EligiKampon({100, 100, 140, 130}, 104, 105, "MMMMMM", 3, 15, 0x01, 2);
    EXPECT_EQ(pixel(127, 110 + 5), 1); // beyond the text area only the fill
    bool ink_before = false;
    for (int x = 104; x <= 126; ++x) ink_before = ink_before || pixel(x, 115) == 15;
    EXPECT_TRUE(ink_before);
}

TEST_F(Boxes, LinesBoxAndPlaque) {
    const char* lines[] = {"a", "b", "c"};
    draw_text_lines_box({10, 200, 100, 260}, 20, 205, 3, lines, 15, 2, 14, 0x01, 15);
    EXPECT_TRUE(glyph_at('a', 20, 210, 14));
    EXPECT_TRUE(glyph_at('b', 20, 225, 14));
    EXPECT_TRUE(glyph_at('c', 20, 240, 14));
    EXPECT_EQ(text_area.rect.x1, 0);

    draw_plaque({300, 200, 400, 240}, 6, 0, 0x06, 0, 8, 6, 14, 8);
    for (const auto& [x, y] : {std::pair{308, 206}, {392, 206}, {308, 234}, {392, 234}}) {
        EXPECT_EQ(pixel(x - 3, y - 3), 14) << x << "," << y; // the rim
        EXPECT_EQ(pixel(x + 2, y + 1), 11) << x << "," << y; // the highlight
    }
}
