// The navigation tables of the real menus, built by their own builders: each entry's four
// neighbours as the menus' descriptions give them.
#include "app/display_settings.hpp"
#include "app/menu_pages.hpp"
#include "support/test_keys.hpp"
#include "ui/help.hpp"
#include "ui/panels.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace {

// For entry k (from 1): the entries Left, Up, Right and Down lead to.
struct Neighbours {
    int left, up, right, down;
};

void expect_navigation(const ui::Panel& p, const std::vector<Neighbours>& expected) {
    ASSERT_EQ(p.entry_count, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(p.nav_left[i], expected[i].left) << "entry " << i + 1;
        EXPECT_EQ(p.nav_up[i], expected[i].up) << "entry " << i + 1;
        EXPECT_EQ(p.nav_right[i], expected[i].right) << "entry " << i + 1;
        EXPECT_EQ(p.nav_down[i], expected[i].down) << "entry " << i + 1;
    }
}

class MenuNavigation : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        const bool herc = GetParam();
        test_support::start_test_ui(herc);
        ui::display.is_hercules = herc;
        ui::display.max_x = herc ? 719 : 639;
        ui::display.max_y = herc ? 347 : 349;
        ui::display.panel_colour = 6;
        ui::display.accent_colour = 14;
    }
};

// The three entries of a row: Left to the previous (from the first to the third), Right to
// the next (from the third to the first), Up and Down stay.
const std::vector<Neighbours> ROW_OF_THREE = {{3, 1, 2, 1}, {1, 2, 3, 2}, {2, 3, 1, 3}};

} // namespace

TEST_P(MenuNavigation, MainMenu) {
    ui::Panel p;
    app::build_main_panel(p, 185, 92);
    expect_navigation(p, ROW_OF_THREE);
    ui::release_panel(p);
}

TEST_P(MenuNavigation, SubMenu) {
    ui::Panel p;
    app::build_task_panel(p, 196, 46);
    expect_navigation(p, ROW_OF_THREE);
    ui::release_panel(p);
}

// Up to the entry above (from the first to the tenth), Down to the entry below (from the
// tenth to the first), Left and Right stay.
TEST_P(MenuNavigation, HelpMenu) {
    ui::Panel p;
    ui::build_help_panel(p);
    expect_navigation(p, {{1, 10, 1, 2},
                          {2, 1, 2, 3},
                          {3, 2, 3, 4},
                          {4, 3, 4, 5},
                          {5, 4, 5, 6},
                          {6, 5, 6, 7},
                          {7, 6, 7, 8},
                          {8, 7, 8, 9},
                          {9, 8, 9, 10},
                          {10, 9, 10, 1}});
    ui::release_panel(p);
}

INSTANTIATE_TEST_SUITE_P(Cards, MenuNavigation, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });
