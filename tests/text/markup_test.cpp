// The markup interpreter: levels, spacing, rules, prefixes, colours, markers, recording.
#include "text/markup.hpp"

#include "platform/trace.hpp"
#include "support/run_program.hpp"
#include "support/test_text.hpp"
#include "text/strings.hpp"
#include "video/raster.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using namespace text;
using namespace text::literals;
using test_support::glyph_at;
using test_support::pixel;
using test_support::width_of;

namespace {
class Markup : public ::testing::Test {
  protected:
    void SetUp() override { test_support::start_test_text(false); }
    // Draws text at (x, y) in colour and returns the x where it ended.
    int draw(const char* s, int x = 20, int y = 100, int colour = 15) {
        video::set_draw_colour(colour);
        draw_rich_text(x, y, s, RICH_DRAW);
        return x;
    }
};
} // namespace

TEST_F(Markup, SubscriptAndSuperscriptShareTheirStart) {
    const int wx = width_of('x'), wy = width_of('y');
    const int longer = std::max(width_of('1'), width_of('2'));
    EXPECT_EQ(text_width("x#<1#>2#=y"), wx + longer + wy);
    EXPECT_EQ(text_width("x#<11#>2#=y"), wx + 2 * width_of('1') + wy);
    EXPECT_EQ(draw("x#<1#>2#=y"), 20 + wx + longer + wy);
    EXPECT_TRUE(glyph_at('x', 20, 105, 15));
    EXPECT_TRUE(glyph_at('1', 20 + wx, 110, 15)); // one level below
    EXPECT_TRUE(glyph_at('2', 20 + wx, 100, 15)); // one level above, at the same x
    EXPECT_TRUE(glyph_at('y', 20 + wx + longer, 105, 15));
}

TEST_F(Markup, SpacingCodes) {
    const int wa = width_of('a'), wb = width_of('b');
    EXPECT_EQ(text_width("a^12b"), wa + 12 + wb);
    EXPECT_EQ(text_width("a^12"), wa);       // nothing follows: nothing is added
    EXPECT_EQ(text_width("^1^2a"), 3 + wa);  // two spacing codes add up
    EXPECT_EQ(text_width("^^12a"), 12 + wa); // the second '^' is swallowed
    // the number ends the code: the letter after it is no '^' code (b would be blue)
    EXPECT_EQ(text_width("^9b^10х"_cp), 9 + wb + 10 + width_of(0xE5));
    draw("a^12b");
    EXPECT_TRUE(glyph_at('b', 20 + wa + 12, 105, 15));
    // a tab is 32 pixels of space and a space glyph
    EXPECT_EQ(text_width("\ta"), 40 + wa);
    EXPECT_EQ(text_width("^\ta"), 40 + wa);
}

// Spacing numbers of any length: exact while the line could still be drawn, and a line
// that runs past the screen is cut off without overflowing the pen.
TEST_F(Markup, SpacingNumbersOfAnyLength) {
    const int wa = width_of('a');
    EXPECT_EQ(text_width("^700a"), 700 + wa);
    EXPECT_EQ(text_width("^16000a"), 16000 + wa);
    const std::string three = "^999999999a^999999999a^999999999a";
    const std::string tabs(100000, '\t');
    for (const char* s : {"^9999999999a", "^99999999999999999999999999999999a", three.c_str(),
                          "^999999999#_a^999999999a^999999999#_b", tabs.c_str()}) {
        EXPECT_GT(text_width(s), video::vs.max_x) << s;
        EXPECT_EQ(draw(s), 20 + text_width(s)) << s;
        EXPECT_TRUE(test_support::lit_pixels().empty()) << s; // everything is past the edge
        UnitPositions units;
        int x = 0, y = 0;
        draw_rich_text(x, y, s, RICH_RECORD, &units);
        for (int i = 1; i <= units.last; ++i) EXPECT_GE(units.pen_x[i], units.pen_x[i - 1]) << s;
    }
    // the second letter of a long line is cut off, the first stays
    draw("b^9999999999a", 20, 200);
    EXPECT_TRUE(glyph_at('b', 20, 205, 15));
    size_t ink = 0;
    for (const uint16_t row : GLYPH_BITMAPS['b'])
        ink += static_cast<size_t>(__builtin_popcount(row));
    EXPECT_EQ(test_support::lit_pixels().size(), ink);
}

TEST_F(Markup, UnderlineNeedsItsClosingCode) {
    const int w = width_of('a') + width_of('b');
    draw("#_ab#_c", 20, 100);
    for (int x = 20; x < 20 + w; ++x) EXPECT_EQ(pixel(x, 117), 15) << x; // row level + 12
    EXPECT_EQ(pixel(19, 117), 0);
    EXPECT_EQ(pixel(20 + w, 117), 0);
    draw("#_ab", 20, 200);
    for (int x = 10; x < 40; ++x) EXPECT_EQ(pixel(x, 217), 0) << x;
    // a mid line and an overline on their rows; any closing code closes all rules
    draw("#-#~ab#- ", 20, 250);
    EXPECT_EQ(pixel(21, 261), 15);
    EXPECT_EQ(pixel(21, 255), 15);
    EXPECT_EQ(pixel(20 + w, 261), 0);
}

TEST_F(Markup, PrefixesBeforeOrdinaryBytes) {
    struct Case {
        const char* text;
        int code; // the one glyph it draws
    };
    const Case cases[] = {
        {"##", '#'},   {"#5", '5'},    {"^e", 'e'},   {"#^", '^'},   {"#a", 0x121},
        {"#@", 0x100}, {"#V", 0x116},  {"^o", 0x142}, {"^O", 0x141}, {"^C", 0x11B},
        {"^u", 0x140}, {"^<", 0x144},  {"^!", 0x147}, {"^/", 0x162}, {"#!", '!'},
        {"^-", '-'},   {"^#w", 0x137}, {"#\t", 9},    {"#\n", 10},   {"#v", 0x136},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_width(c.text), width_of(c.code)) << c.text;
        test_support::start_test_text(false);
        draw(c.text);
        EXPECT_TRUE(glyph_at(c.code, 20, 105, 15)) << c.text;
    }
    EXPECT_EQ(text_width("^Гx"_cp), width_of(0x148) + width_of('x'));
    EXPECT_EQ(text_width("^\xEDx"), width_of(0x161) + width_of('x')); // ^э
}

TEST_F(Markup, ColourCodesOnEga) {
    const int wa = width_of('a');
    draw("a^^rb^Dc^Vd", 20, 100, 15);
    EXPECT_TRUE(glyph_at('a', 20, 105, 15));
    EXPECT_TRUE(glyph_at('b', 20 + wa, 105, 4)); // two '^' before r still give red
    EXPECT_TRUE(glyph_at('c', 20 + wa + width_of('b'), 105, 15));
    EXPECT_TRUE(glyph_at('d', 20 + wa + width_of('b') + width_of('c'), 105, 10));
}

TEST(MarkupHercules, ColourCodesChangeNothing) {
    test_support::start_test_text(true);
    video::set_draw_colour(15); // lit
    int x = 20, y = 100;
    draw_rich_text(x, y, "a^nb", RICH_DRAW);
    EXPECT_TRUE(glyph_at('a', 20, 105, 1));
    EXPECT_TRUE(glyph_at('b', 20 + width_of('a'), 105, 1));
    video::set_draw_colour(1); // dark: the text is drawn dark, codes or not
    video::fill_rect(0, 200, 200, 230, 15);
    x = 20;
    y = 200;
    draw_rich_text(x, y, "^Fa", RICH_DRAW);
    EXPECT_TRUE(glyph_at('a', 20, 205, 0));
}

TEST_F(Markup, LevelMarkersAreGlyphs) {
    show_level_markers = true;
    const int wv = width_of('v');
    EXPECT_EQ(text_width("v#<Cy#="), wv + 13 + width_of('C') + width_of('y') + 13);
    draw("v#<Cy#=");
    EXPECT_TRUE(glyph_at(0x165, 20 + wv, 105, 15));
    EXPECT_TRUE(glyph_at('C', 20 + wv + 13, 105, 15)); // on the same level
    EXPECT_TRUE(glyph_at(0x164, 20 + wv + 13 + width_of('C') + width_of('y'), 105, 15));
    show_level_markers = false;
}

TEST_F(Markup, RecordingUnits) {
    UnitPositions units;
    int x = 0, y = 0;
    video::set_draw_colour(15);
    draw_rich_text(x, y, "a#<1#=b", RICH_RECORD, &units);
    const int wa = width_of('a'), w1 = width_of('1');
    ASSERT_EQ(units.last, 5);
    struct Entry {
        int index, pen, level;
    };
    const Entry expected[] = {{0, 0, 5},       {1, wa, 10 | 0x40},
                              {3, wa, 10},     {4, wa + w1, 5 | 0x40},
                              {6, wa + w1, 5}, {7, wa + w1 + width_of('b'), 5}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(units.index[i], expected[i].index) << i;
        EXPECT_EQ(units.pen_x[i], expected[i].pen) << i;
        EXPECT_EQ(units.level[i], expected[i].level) << i;
    }
    // colour codes and rule toggles are marked, a '^' number joins the next character
    draw_rich_text(x = 0, y = 0, "^r#_^5c", RICH_RECORD, &units);
    ASSERT_EQ(units.last, 3);
    EXPECT_EQ(units.level[0], 5 | 0x40);
    EXPECT_EQ(units.level[1], 5 | 0x40);
    EXPECT_EQ(units.index[2], 4);
    EXPECT_EQ(units.level[2], 5);
    EXPECT_EQ(units.index[3], 7);
}

TEST_F(Markup, RecordingStopsAtTheLimit) {
    UnitPositions units;
    const std::string long_text(200, 'i');
    int x = 0, y = 0;
    draw_rich_text(x, y, long_text.c_str(), RICH_RECORD, &units);
    EXPECT_EQ(units.last, 159);
    EXPECT_EQ(units.index[158], 158);
    EXPECT_EQ(units.index[159], 200); // the final entry at the NUL
    EXPECT_EQ(units.pen_x[159], 200 * width_of('i'));
}

TEST_F(Markup, RootBarSpansTheRadicand) {
    const char* formula = "^r#w^3=^4u^2/^2#V^3a*a^4+^4b*b^2#V^2,";
    const int x0 = 30, y0 = 150;
    draw(formula, x0, y0, 15);
    const int root_x =
        x0 + width_of(0x137) + 3 + width_of('=') + 4 + width_of('u') + 2 + width_of('/') + 2;
    const int bar_start = root_x + width_of(0x116);
    const int bar_end = bar_start + 3 + 2 * width_of('a') + width_of('*') + 4 + width_of('+') + 4 +
                        2 * width_of('b') + width_of('*') + 2; // exclusive
    EXPECT_TRUE(glyph_at(0x116, root_x, y0 + 5, 4));
    for (int x = bar_start; x < bar_end; ++x) EXPECT_EQ(pixel(x, y0 + 5), 4) << x;
    EXPECT_EQ(pixel(bar_end, y0 + 5), 0);
    EXPECT_TRUE(glyph_at(',', bar_end + 2, y0 + 5, 4));
    EXPECT_EQ(text_width(formula), bar_end + 2 + width_of(',') - x0);
}

TEST_F(Markup, NewlinesReturnToTheLeftEdge) {
    text_area.rect.x1 = 15;
    int x = 40, y = 50;
    video::set_draw_colour(15);
    draw_rich_text(x, y, "ab\ncd#_x\ne", RICH_DRAW);
    EXPECT_EQ(y, 50 + 2 * 13);
    EXPECT_EQ(x, 15 + width_of('e'));
    EXPECT_TRUE(glyph_at('a', 40, 55, 15));
    EXPECT_TRUE(glyph_at('c', 15, 68, 15));
    EXPECT_TRUE(glyph_at('e', 15, 81, 15));
    EXPECT_EQ(pixel(16, 50 + 13 + 17), 0); // the open underline was dropped at the newline
    EXPECT_EQ(text_width("abc\nd"), 15 + width_of('d'));
}

TEST_F(Markup, PrintMovesTheGraphicsPositionAndFormatsSafely) {
    bgi::moveto(1, 2);
    print_rich_text(10, 20, "");
    EXPECT_EQ(bgi::getx(), 1);
    print_rich_text(10, 20, "ab");
    EXPECT_EQ(bgi::getx(), 10 + width_of('a') + width_of('b'));
    EXPECT_EQ(bgi::gety(), 20);
    print_rich_textf(0, 40, "%6.5lf|%s", 6.283185307, "x");
    EXPECT_EQ(bgi::getx(), text_width("6.28319|x"));
    const std::string long_arg(400, 'l');
    print_rich_textf(0, 60, "%s", long_arg.c_str()); // cut to the buffer
    EXPECT_EQ(bgi::getx(), (RICH_TEXTF_BUFFER - 1) * width_of('l'));
}

TEST_F(Markup, TraceOfDrawnText) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tavro_markup_trace_" + std::to_string(::getpid()) + ".txt");
    ASSERT_TRUE(platform::open_trace(path.string()));
    text_width("measured");
    draw("Ск^Rорость\n#w"_cp, 12, 34, 14);
    platform::close_trace();
    EXPECT_EQ(test_support::read_file(path), "text 0 12 34 14 Ск^Rорость\\n#w\n");
}

TEST(Strings, LiteralsAreCodePage866) {
    static_assert("Вы уверены^2?"_cp[0] == '\x82');
    EXPECT_STREQ("АБВ abc Ёё"_cp, "\x80\x81\x82 abc \xF0\xF1");
    EXPECT_EQ(std::string("│─█№"_cp), "\xB3\xC4\xDB\xFC");
}
