// On Hercules every highlighted entry of the real menus can be read: inside its box the
// text's pixels stand out from the fill, as they do in an entry without the highlight.
#include "app/display_settings.hpp"
#include "app/menu_pages.hpp"
#include "support/test_keys.hpp"
#include "text/boxes.hpp"
#include "ui/help.hpp"
#include "ui/panels.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"

#include <functional>
#include <gtest/gtest.h>

using test_support::pixel;

namespace {

// The share of pixels inside the box's text area that differ from the area's most common
// state: text is a minority of glyph pixels on a fill.
double minority_share(const ui::Panel& p, int index) {
    const ui::PanelItem& it = p.items[static_cast<size_t>(index)];
    const int x1 = p.origin_x + it.box.x1 + 6, x2 = p.origin_x + it.box.x2 - 6;
    const int y1 = p.origin_y + it.box.y1 + 4, y2 = p.origin_y + it.box.y2 - 3;
    int lit = 0, all = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x, ++all) lit += pixel(x, y) != 0;
    const int minority = std::min(lit, all - lit);
    return static_cast<double>(minority) / all;
}

struct MenuCase {
    const char* name;
    std::function<void(ui::Panel&)> build;
    int x, y;
    uint8_t background;
};

class HerculesHighlight : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        test_support::start_test_ui(true);
        ui::display.is_hercules = true;
        ui::display.max_x = 719;
        ui::display.max_y = 347;
        ui::display.panel_colour = 6;
        ui::display.accent_colour = 14;
    }
};

const MenuCase MENUS[] = {
    {"main menu", [](ui::Panel& p) { app::build_main_panel(p, 185, 92); }, 0, 46, 6},
    {"sub-menu", [](ui::Panel& p) { app::build_task_panel(p, 196, 46); }, 0, 0, 6},
    {"help menu", [](ui::Panel& p) { ui::build_help_panel(p); }, 0, 0, 15},
};

} // namespace

TEST_P(HerculesHighlight, EveryEntryReadableWhenHighlighted) {
    const MenuCase& menu = MENUS[GetParam()];
    ui::Panel p;
    menu.build(p);
    for (int k = 1; k <= p.entry_count; ++k) {
        video::fill_rect(0, 0, 719, 347, menu.background);
        video::frame_light_colour = ui::display.accent_colour;
        video::frame_dark_colour = 8;
        p.current = static_cast<int8_t>(k);
        text::SenFona = true;
        ui::draw_panel(p, menu.x, menu.y);
        text::SenFona = false;
        const double highlighted = minority_share(p, k);
        EXPECT_GT(highlighted, 0.04) << menu.name << ", entry " << k;
        EXPECT_LT(highlighted, 0.45) << menu.name << ", entry " << k;
        // and it looks different from a plain entry's box
        const int other = k == 1 ? 2 : 1;
        const ui::PanelItem& a = p.items[static_cast<size_t>(k)];
        const ui::PanelItem& b = p.items[static_cast<size_t>(other)];
        const int ya = menu.y + (a.box.y1 + a.box.y2) / 2, yb = menu.y + (b.box.y1 + b.box.y2) / 2;
        EXPECT_NE(pixel(menu.x + a.box.x1 + 5, ya), pixel(menu.x + b.box.x1 + 5, yb))
            << menu.name << ", entry " << k << ": the fill shows the highlight";
    }
    ui::release_panel(p);
}

INSTANTIATE_TEST_SUITE_P(Menus, HerculesHighlight, ::testing::Values(0, 1, 2));

TEST(HerculesHighlight, HelpShadowsShowOnTheLitPage) {
    test_support::start_test_ui(true);
    ui::Panel p;
    ui::build_help_panel(p);
    ui::draw_panel(p, 0, 0);
    const ui::PanelItem& shadow = p.items[11]; // the first entry's shadow
    const ui::PanelItem& entry = p.items[1];
    // the shadow's strip right of the entry, and the page behind
    EXPECT_EQ(pixel(entry.box.x2 + 3, shadow.box.y1 + 8), 0);
    EXPECT_EQ(pixel(entry.box.x2 + 15, shadow.box.y1 + 8), 1);
    ui::release_panel(p);
}
