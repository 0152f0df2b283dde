// Pop-up boxes, field boxes and the dialog strings.
#include "text/heap_text.hpp"
#include "ui/popups.hpp"

#include "ui/panels.hpp"

#include "support/module_state.hpp"
#include "support/test_keys.hpp"
#include "text/strings.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"

#include <cstring>
#include <gtest/gtest.h>

using namespace ui;
using namespace text::literals;
using test_support::pixel;

namespace {
// Draws pop-ups, field boxes and panels on a test screen and checks the pixels they leave, once as
// Ega and once as Hercules. Opening a box fills a SavedArea slot with the screen under it, and
// close_popup puts that picture back from the same slot at the given corner. The corner must
// therefore be the one the area was saved from, after clamping. Several tests fill the screen with
// a pattern first, since a restore over a blank screen would prove little. The DialogStrings test
// needs no screen and checks only the heap strings.
class Popups : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { test_support::start_test_ui(GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(Cards, Popups, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });

// A screen with something on every pixel, to see what a box leaves behind.
void busy_screen() {
    const int max_x = video::vs.max_x, max_y = video::vs.max_y;
    // The colour changes every three columns and moves by 7 from row to row: at x = 4, y = 2 it is
    // (1 + 14) % 16 = 15. A restore that is shifted by a few pixels therefore shows up.
    for (int y = 0; y <= max_y; ++y)
        for (int x = 0; x <= max_x; ++x) bgi::putpixel(x, y, (x / 3 + y * 7) % 16);
}
// Pixels go in row by row, so (x, y) sits at y * (max_x + 1) + x, and two copies are equal only if
// every pixel is.
std::vector<int> screen_copy() {
    std::vector<int> out;
    for (int y = 0; y <= video::vs.max_y; ++y)
        for (int x = 0; x <= video::vs.max_x; ++x) out.push_back(pixel(x, y));
    return out;
}
} // namespace

TEST_P(Popups, ABoxPartlyOffScreenIsRestoredExactly) {
    busy_screen();
    const auto before = screen_copy();
    SavedArea slot;
    open_popup({-30, video::vs.max_y - 40, 200, video::vs.max_y + 25}, 10, video::vs.max_y - 30,
               "Вы уверены^2?"_cp, 2, 1, 11, 1, slot);
    // The saved picture starts at the clamped corner, x = 0 and not -30, so close_popup below gets
    // b.x1 and b.y1.
    const Box b = clamp_to_screen({-30, video::vs.max_y - 40, 200, video::vs.max_y + 25});
    EXPECT_EQ(b.x1, 0);
    EXPECT_EQ(b.y2, video::vs.max_y);
    // Without this check the last comparison would also pass if the box had drawn nothing.
    EXPECT_NE(screen_copy(), before);
    close_popup(b.x1, b.y1, slot);
    EXPECT_EQ(screen_copy(), before);
}

TEST_P(Popups, OneSlotReusesItsBufferForTheSameSize) {
    SavedArea slot;
    open_popup({10, 10, 109, 49}, 15, 15, "a", 2, 1, 11, 1, slot);
    const uint8_t* first = slot.get();
    close_popup(10, 10, slot);
    // 300 to 399 by 200 to 239 is 100 x 40 pixels, as 10 to 109 by 10 to 49 was, so the slot must
    // keep its buffer.
    open_popup({300, 200, 399, 239}, 305, 205, "b", 2, 1, 11, 1, slot);
    EXPECT_EQ(slot.get(), first);
    close_popup(300, 200, slot);
    open_popup({300, 200, 420, 239}, 305, 205, "b", 2, 1, 11, 1, slot);
    // The saved image begins with its width less one, low byte first: 420 - 300 = 120.
    EXPECT_EQ(slot[0] | (slot[1] << 8), 120);
}

TEST_P(Popups, LinesBoxWithNoLinesIsEmpty) {
    SavedArea slot;
    const char* lines[] = {"x"};
    // The count of 0 decides, although the array holds a line.
    open_popup_lines({10, 10, 100, 60}, {20, 20}, 0, lines, 13, {2, 1, 0x0B, 1}, slot);
    const int fill = GetParam() ? 1 : 11;
    // For this box the inner frame lies on rows 14 and 56 and reaches in to columns 18 and 92, so
    // the loop stays clear of it.
    for (int y = 16; y <= 54; ++y) // inside the inner frame of style 2
        for (int x = 20; x <= 90; ++x) ASSERT_EQ(pixel(x, y), fill) << x << "," << y;
    open_popup_lines({10, 100, 100, 160}, {20, 110}, 1, lines, 13, {2, 1, 0x0B, 1}, slot);
    EXPECT_TRUE(test_support::glyph_at('x', 20, 115, GetParam() ? 0 : 1));
}

TEST_P(Popups, FieldBoxAndItsEdge) {
    SavedArea slot;
    video::frame_light_colour = 15;
    // The field ends at x = 250, y = 126, so its edge is expected just outside, on row 127 and in
    // columns 251 and 252.
    open_field_box({100, 100, 300, 140}, {105, 110}, "x^3=", {2, 1, 11, 1}, {140, 112, 250, 126},
                   true, slot);
    const int light = GetParam() ? 1 : 15;
    EXPECT_EQ(pixel(200, 120), 0);     // the field
    EXPECT_EQ(pixel(200, 127), light); // the line under it
    EXPECT_EQ(pixel(251, 120), light); // the double line at its right
    EXPECT_EQ(pixel(252, 120), light);
    EXPECT_EQ(pixel(252, 112), light); // the corner pixel
    // At the top row only the outer of the two columns is lit, and the line below does not start
    // at the field's first column.
    EXPECT_EQ(pixel(251, 112), 0);
    EXPECT_EQ(pixel(140, 127), 0);
}

TEST_P(Popups, AFieldWiderThanTheBoxIsClippedWithoutEdge) {
    SavedArea slot;
    video::frame_light_colour = 15;
    busy_screen();
    // Read before the box opens, to show later that the field, asked to run to x = 400, stopped at
    // the box's right side, 300.
    const int outside = pixel(301, 120);
    open_field_box({100, 100, 300, 140}, {105, 110}, "", {2, 1, 11, 1}, {140, 112, 400, 126}, true,
                   slot);
    EXPECT_EQ(pixel(300, 120), 0); // the field reaches the box's edge
    EXPECT_EQ(pixel(301, 120), outside);
    EXPECT_EQ(pixel(200, 127), GetParam() ? 1 : 11); // no edge: the box's fill
}

TEST(DialogStrings, DupAndAppend) {
    text::HeapText a = text::dup_text("Вариант "_cp);
    EXPECT_STREQ(a.get(), "Вариант "_cp);
    // Kept only to compare addresses: append_text replaces the buffer even for an empty addition,
    // so a pointer from get() must not be used after it.
    const char* before = a.get();
    text::append_text(a, "");
    EXPECT_STREQ(a.get(), "Вариант "_cp);
    EXPECT_NE(a.get(), before); // a new buffer
    text::append_text(a, "12");
    EXPECT_STREQ(a.get(), "Вариант 12"_cp);
    text::HeapText none;
    // Appending to an empty HeapText gives a plain copy of the addition.
    text::append_text(none, "x");
    EXPECT_STREQ(none.get(), "x");
}

TEST_P(Popups, APanelOverTheScreenIsPutBack) {
    busy_screen();
    const auto before = screen_copy();
    Panel p;
    create_panel(p, 0, 2);
    set_panel_item(p, 0, {0, 0, 200, 60}, 10, 10);
    set_panel_item(p, 1, {20, 20, 180, 40}, 30, 22);
    p.items[0].fill_colours = 3;
    p.items[1].fill_colours = 9;
    p.items[1].text = text::dup_text("ab");
    SavedArea slot;
    open_panel(p, video::vs.max_x - 150, 30, slot); // partly off the right edge
    EXPECT_EQ(slot[0] | (slot[1] << 8), 150);       // saved as clamped: x from max_x - 150 to max_x
    // Clamping affects the saved area only; the panel keeps the origin it was asked for.
    EXPECT_EQ(p.origin_x, video::vs.max_x - 150);
    close_popup(video::vs.max_x - 150, 30, slot);
    EXPECT_EQ(screen_copy(), before);
}

// Opening and closing boxes leaves the module settings as it found them.
TEST_P(Popups, BoxesLeaveTheModuleSettingsAsFound) {
    using test_support::ModuleState;
    // Unusual values are set first, because a setting wrongly put back to its default would
    // otherwise go unnoticed.
    test_support::unusual_module_state();
    const ModuleState before = ModuleState::now();
    SavedArea slot;
    const char* lines[] = {"a", "^Rb^D"};
    open_popup_lines({10, 10, 200, 80}, {20, 20}, 2, lines, 13, {2, 1, 0x0B, 1}, slot);
    // Compared while the box is still open, so opening must itself restore the settings and not
    // leave that to close_popup.
    test_support::expect_same_state(before, ModuleState::now(), false);
    close_popup(10, 10, slot);
    open_field_box({100, 100, 300, 140}, {105, 110}, "x^3=", {2, 1, 11, 1}, {140, 112, 250, 126},
                   true, slot);
    test_support::expect_same_state(before, ModuleState::now(), false);
    close_popup(100, 100, slot);
    Panel p;
    create_panel(p, 1, 2);
    set_panel_item(p, 0, {0, 0, 200, 60}, 10, 10);
    set_panel_item(p, 1, {20, 20, 180, 40}, 30, 22);
    p.items[1].text = text::dup_text("ab");
    p.items[1].line_step = 20;
    p.mono_mask = 0x3333;
    // The slot holds one saved area at a time, so each box is closed before the next one uses it.
    open_panel(p, 50, 50, slot);
    test_support::expect_same_state(before, ModuleState::now(), false);
    close_popup(50, 50, slot);
    test_support::expect_same_state(before, ModuleState::now(), false);
    release_panel(p);
}
