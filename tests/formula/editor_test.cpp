// The formula line editor driven by keys: units, prefixes, levels, limits and the cursor.
#include "formula/editor.hpp"
#include "text/heap_text.hpp"

#include "support/test_keys.hpp"
#include "text/font.hpp"
#include "text/strings.hpp"

#include <gtest/gtest.h>
#include <string>

using namespace formula;
using namespace text::literals;
using test_support::pixel;
using test_support::type_keys;

namespace {

// The field of the tests: the text starts at x0 = 108, its line at yt = 104.
constexpr int X1 = 100, Y1 = 100, X2 = 500, Y2 = 130, X0 = 108, YT = 104;

class Editor : public ::testing::Test {
  protected:
    void SetUp() override { test_support::start_test_ui(false); }
    int edit(const char* keys, const char* initial = "") {
        type_keys(keys);
        const int outcome = edit_formula({X1, Y1, X2, Y2}, initial, result);
        EXPECT_TRUE(test_support::keys_to_type.empty()) << keys;
        return outcome;
    }
    std::string text() const { return result ? result.get() : "<none>"; }
    text::HeapText result;
};

// The cursor's two rows at x: solid 0xFF or broken 0xE7 as lit pixels.
int cursor_bits(int x, int y) {
    int bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 1) | (pixel(x + i, y) == 15 && pixel(x + i, y + 1) == 15);
    return bits;
}

} // namespace

TEST_F(Editor, KeysAndPrefixes) {
    struct Case {
        const char* keys;
        const char* initial;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"\"ab\" Enter", "", "ab"},
        {"F3 \"a\" Enter", "", "#a"},             // alpha: one unit of two bytes
        {"F3 \"a\" Left \"b\" Enter", "", "b#a"}, // Left steps over it at once
        {"F3 \"a\" Left Del Enter", "", ""},      // Del removes both bytes
        {"F3 \"5a\" Enter", "", "5a"},            // a digit ends the Greek mode
        {"F3 Left \"a\" Enter", "x", "#ax"},      // Left keeps the mode
        {"F3 \"ж\" Enter", "", "ж"},              // Cyrillic stands for itself
        {"F3 \"V\" Enter", "", "#V"},             // the root sign
        {"F4 \"o\" Enter", "", "^o"},             // the degree sign
        {"F4 \"x\" Enter", "", "x"},
        {"F4 \"Г\" Enter", "", "^Г"},
        {"F5 \"r\" Enter", "", "^r"},
        {"F5 F3 \"b\" Enter", "", "#b"}, // F3 replaces the mode
        {"F3 BS \"a\" Enter", "", "a"},  // Backspace ends the mode
        {"\"v\" Down \"Mx\" Up Enter", "", "v#<Mx#="},
        {"\"v\" Down Down Enter", "", "v#<"}, // a single code, not a chain
        {"\"v\" Down Up Enter", "", "v#="},
        {"\"v\" Down \"x\" Left Left Del Enter", "", "vx"},
        {"\"v\" Up \"2\" Enter", "", "v#>2"},
        {"Home BS End Del Enter", "ab", "ab"}, // nothing at the ends
        {"Home Right \"x\" Enter", "ab", "axb"},
        {"BS BS \"c\" Enter", "ab", "c"},
        {"C-Enter Esc \"z\" Enter", "v#<C", "v#<Cz"}, // markers, then back to editing
        {"Enter", "a\nb", "a"},                       // a newline ends the initial text
        {"Enter", "a#\nb", "a#\nb"},                  // unless a '#' escapes it
        {"Enter", "a##\nb", "a##"},
        {"\"#\" \"w\" Enter", "", "#w"}, // typed codes are stored as they are
    };
    for (const Case& c : cases) {
        test_support::start_test_ui(false);
        EXPECT_EQ(edit(c.keys, platform::utf8_to_cp866(c.initial).c_str()), EDIT_ENTER) << c.keys;
        EXPECT_EQ(text(), platform::utf8_to_cp866(c.expected)) << c.keys;
    }
}

TEST_F(Editor, OutcomesKeepTheText) {
    EXPECT_EQ(edit("\"x\" Esc", "a"), EDIT_ESC);
    EXPECT_EQ(text(), "ax");
    EXPECT_EQ(edit("\"y\" F1", "b"), EDIT_HELP);
    EXPECT_EQ(text(), "by");
}

TEST_F(Editor, ALongTextKeepsItsLength) {
    const std::string full(363, 'a');
    EXPECT_EQ(edit("Home Right \"b\" Enter", full.c_str()), EDIT_ENTER);
    EXPECT_EQ(text(), "ab" + std::string(361, 'a'));
    const std::string longer(400, 'q');
    edit("Enter", longer.c_str());
    EXPECT_EQ(text().size(), 363u);
    // at byte 362 and beyond nothing goes in
    edit("End \"z\" Enter", std::string(362, 'a').c_str());
    EXPECT_EQ(text(), std::string(362, 'a'));
}

// Backspace and Delete remove one unit wherever the cursor stands, also in a formula with
// more units than the unit table records.
TEST_F(Editor, LongFormulasLoseOneUnitAtATime) {
    auto repeat = [](const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    const std::string a200(200, 'a'), a170(170, 'a');
    const std::string middle = "Home " + repeat("Right ", 100);
    const std::string unit158 = "Home " + repeat("Right ", 158);
    struct Case {
        std::string initial, keys, expected;
    };
    const Case cases[] = {
        {a200, "BS Enter", std::string(199, 'a')},
        {a200, "BS BS BS Enter", std::string(197, 'a')},
        {a200, middle + "Del Enter", std::string(199, 'a')},
        {a200, unit158 + "Del Enter", std::string(199, 'a')},
        {a200, unit158 + "BS Enter", std::string(199, 'a')},
        {a200, middle + "\"b\" Del Enter", std::string(100, 'a') + "b" + std::string(99, 'a')},
        {repeat("#a", 170), "BS Enter", repeat("#a", 169)},
        {a170 + "^12b", "BS Enter", a170},
        {a170 + "#<b", "BS BS Enter", a170},
        {a170 + "#<", "Up Enter", a170 + "#="}, // the level code is changed, not doubled
        {a170 + "#<", "Down \"x\" Enter", a170 + "#<x"},
        {repeat("ab", 100), unit158 + "Del End BS Enter",
         repeat("ab", 79) + "b" + repeat("ab", 20).substr(0, 39)},
    };
    for (const Case& c : cases) {
        test_support::start_test_ui(false);
        EXPECT_EQ(edit(c.keys.c_str(), c.initial.c_str()), EDIT_ENTER) << c.keys;
        EXPECT_EQ(text(), c.expected) << c.initial << " / " << c.keys;
    }
}

TEST_F(Editor, SolidAndBrokenCursor) {
    const int wv = text::GLYPH_WIDTHS['v'];
    std::vector<int> seen;
    // after each key: the cursor bits where the next unit would show them
    int step = 0;
    test_support::on_key_wait = [&] {
        ++step;
        if (step == 3) seen.push_back(cursor_bits(X0 + wv, YT + 13 + 10)); // after "v", Down
        if (step == 4) seen.push_back(cursor_bits(X0 + wv, YT + 13 + 10)); // Left: on the code
        if (step == 5) seen.push_back(cursor_bits(X0, YT + 13 + 5));       // Home: on "v"
    };
    edit("\"v\" Down Left Home Enter");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], 0xFF);
    EXPECT_EQ(seen[1], 0xE7); // a pseudo-character: the broken form
    EXPECT_EQ(seen[2], 0xFF);
    // the cursor is gone after the edit; the text stays in the field
    EXPECT_EQ(cursor_bits(X0, YT + 18), 0);
    EXPECT_TRUE(test_support::glyph_at('v', X0, YT + 5, 15));
}

TEST_F(Editor, MarkersShownUntilAKey) {
    bool marker_seen = false;
    int step = 0;
    test_support::on_key_wait = [&] {
        if (++step == 2)
            marker_seen = test_support::glyph_at(0x165, X0 + text::GLYPH_WIDTHS['v'], YT + 5, 15);
    };
    edit("C-Enter Esc Enter", "v#<C");
    EXPECT_TRUE(marker_seen);
    EXPECT_FALSE(text::show_level_markers);
    EXPECT_TRUE(test_support::glyph_at('C', X0 + text::GLYPH_WIDTHS['v'], YT + 10, 15));
}

TEST_F(Editor, SettingsAreRestored) {
    video::set_draw_colour(4);
    text::text_area.rect.x1 = 3;
    text::text_area.rect.x2 = 300;
    edit("Enter", "a");
    EXPECT_EQ(video::vs.draw_colour, 4);
    EXPECT_EQ(text::text_area.rect.x1, 3);
    EXPECT_EQ(text::text_area.rect.x2, 300);
}

TEST(EditorHercules, TypesAndShowsTheCursor) {
    test_support::start_test_ui(true);
    int cursor_seen = -1;
    int step = 0;
    test_support::on_key_wait = [&] {
        if (++step == 2) { // after "a": the solid cursor behind it, lit
            cursor_seen = 0;
            for (int i = 0; i < 8; ++i)
                cursor_seen =
                    (cursor_seen << 1) | (pixel(X0 + text::GLYPH_WIDTHS['a'] + i, YT + 18) == 1);
        }
    };
    type_keys("\"a\" Enter");
    text::HeapText result;
    EXPECT_EQ(edit_formula({X1, Y1, X2, Y2}, "", result), EDIT_ENTER);
    EXPECT_STREQ(result.get(), "a");
    EXPECT_EQ(cursor_seen, 0xFF);
    EXPECT_TRUE(test_support::glyph_at('a', X0, YT + 5, 1));
}
