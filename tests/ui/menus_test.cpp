// Panels and menus: drawing, highlighting and the choice of an entry.
#include "text/heap_text.hpp"
#include "ui/menus.hpp"

#include "support/test_keys.hpp"
#include "support/test_menus.hpp"
#include "text/boxes.hpp"
#include "text/strings.hpp"
#include "video/raster.hpp"

#include <gtest/gtest.h>

using namespace ui;
using namespace text::literals;
using test_support::pixel;
using test_support::type_keys;

namespace {

// A row of three buttons over a background item, with wrapping Left and Right, Up and Down
// pointing at the entry itself, and a text item after the entries.
void build_row_menu(Panel& p) {
    create_panel(p, 3, 5);
    set_panel_item(p, 0, {0, 0, 639, 120}, 0, 0);
    p.items[0].fill_colours = 6;
    for (int i = 1; i <= 3; ++i) {
        set_panel_item(p, i, {20 + (i - 1) * 200, 20, 180 + (i - 1) * 200, 60}, 30 + (i - 1) * 200,
                       30);
        PanelItem& e = p.items[static_cast<size_t>(i)];
        e.text = text::dup_text("Пункт"_cp);
        e.frame_style = 8;
        e.text_colour = 0;
        e.fill_colours = 7;
    }
    test_support::wrap_row_navigation(p);
    set_panel_item(p, 4, {20, 70, 620, 110}, 30, 80);
    p.items[4].fill_colours = 2;
}

// The fill of entry i as drawn: its own colour, or the remap table's when highlighted.
int entry_fill(int i) {
    return pixel(100 + (i - 1) * 200, 50);
}

class Menus : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::start_test_ui(false);
        build_row_menu(panel);
        draw_panel(panel, 0, 0);
    }
    int choose(const char* keys) {
        type_keys(keys);
        int result = 99;
        choose_entry(panel, result);
        return result;
    }
    Panel panel;
};

} // namespace

TEST_F(Menus, PanelDrawsTheCurrentEntryRemapped) {
    EXPECT_EQ(panel.current, 1);
    // styles 6..9 fill in their own colour; highlighted, the dither colour is remapped:
    // 7 becomes 0 on the pixels with x + y odd
    EXPECT_EQ(entry_fill(1), 7);
    EXPECT_EQ(pixel(101, 50), 0);
    EXPECT_EQ(entry_fill(2), 7);
    EXPECT_EQ(pixel(301, 50), 7);
    EXPECT_EQ(pixel(300, 90), 2); // the text item, drawn before the entries
}

TEST_F(Menus, RowMenuWrapsAndUpDownStay) {
    EXPECT_EQ(choose("Left Enter"), 3);
    EXPECT_EQ(panel.current, 3);
    EXPECT_EQ(pixel(101, 50), 7); // entry 1 no longer highlighted
    EXPECT_EQ(choose("Right Enter"), 1);
    EXPECT_EQ(choose("Up Down Enter"), 1);
    EXPECT_EQ(choose("End Home Home Enter"), 1);
}

TEST_F(Menus, EscThenRightRestoresTheEntry) {
    EXPECT_EQ(choose("Right Esc"), CHOICE_ESC);
    EXPECT_EQ(panel.current, -2);
    EXPECT_EQ(pixel(301, 50), 7);        // no highlight
    EXPECT_EQ(choose("Right Enter"), 2); // the entry itself, not its neighbour
    EXPECT_EQ(choose("Esc"), CHOICE_ESC);
    EXPECT_EQ(choose("Enter"), -2); // Enter without a highlight
    restore_highlight(panel);
    EXPECT_EQ(panel.current, 2);
    EXPECT_TRUE(test_support::keys_to_type.empty());
}

TEST_F(Menus, FunctionKeysTabAndIgnoredKeys) {
    EXPECT_EQ(choose("F1"), -1);
    EXPECT_EQ(choose("F10"), -10);
    EXPECT_EQ(choose("C-F1"), -21);
    EXPECT_EQ(choose("C-F10"), -30);
    EXPECT_EQ(choose("Tab"), CHOICE_TAB);
    EXPECT_EQ(choose("\"x\" Del PgUp Enter"), 1);
    EXPECT_EQ(panel.current, 1);
}

TEST_F(Menus, NegativeNavigationLeavesTheMenu) {
    panel.nav_down[0] = -5;
    EXPECT_EQ(choose("Down"), -5);
    EXPECT_EQ(panel.current, 1); // the highlight did not move
}

TEST_F(Menus, EnterPressesButtonsOfStyleEight) {
    test_support::slept_ms = 0;
    EXPECT_EQ(choose("Enter"), 1);
    EXPECT_EQ(test_support::slept_ms, 250);
}

TEST_F(Menus, ChoiceKeepsTheSettingsItChanges) {
    video::vs.mono_mask = 0x1234;
    text::text_area.line_step = 17;
    choose("Right Enter");
    EXPECT_EQ(video::vs.mono_mask, 0x1234);
    EXPECT_EQ(text::text_area.line_step, 17);
    EXPECT_EQ(video::vs.remap_table, PANEL_REMAP); // stays installed
}

TEST(Panels, WithoutEntries) {
    test_support::start_test_ui(false);
    Panel p;
    create_panel(p, 0, 3);
    EXPECT_TRUE(p.nav_left.empty());
    set_panel_item(p, 0, {0, 0, 100, 100}, 0, 0);
    set_panel_item(p, 1, {10, 10, 90, 90}, 0, 0);
    set_panel_item(p, 2, {20, 20, 80, 80}, 0, 0);
    p.items[0].fill_colours = 1;
    p.items[1].fill_colours = 2;
    p.items[2].fill_colours = 3;
    draw_panel(p, 0, 0);
    EXPECT_EQ(pixel(50, 50), 3); // drawn in order 0, 1, 2
    EXPECT_EQ(pixel(15, 15), 2);
    int result = 7;
    choose_entry(p, result); // no key is read
    EXPECT_EQ(result, 0);
}

TEST(Panels, RedrawOutOfRangeChangesNothing) {
    test_support::start_test_ui(false);
    Panel p;
    build_row_menu(p);
    draw_panel(p, 0, 0);
    test_support::paint(0, 0, 639, 120, 4);
    redraw_panel_item(p, 0);
    redraw_panel_item(p, 5);
    redraw_panel_item(p, -1);
    EXPECT_EQ(pixel(320, 60), 4);
    redraw_panel_item(p, 2);
    EXPECT_EQ(pixel(300, 50), 7);
    p.current = -1; // no entry highlighted
    draw_panel(p, 0, 0);
    EXPECT_EQ(pixel(101, 50), 7);
}

TEST(Panels, VariantLabelKeepsTheLastOne) {
    test_support::start_test_ui(false);
    set_variant_label("7");
    set_variant_label("12");
    EXPECT_STREQ(variant_label.get(), "Вариант 12"_cp);
    EXPECT_EQ(variant_label_width, text::text_width("Вариант 12"_cp));
}
