// The problem run in the program's own process: the choice of the problem, the value
// slots it keeps, the page layout and the frame protocol of the figures.
#include "problems/problem_run.hpp"

#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "machine/graphics.hpp"
#include "manipulator/params.hpp"
#include "support/module_state.hpp"
#include "support/problem_seeds.hpp"
#include "support/test_keys.hpp"
#include "text/boxes.hpp"
#include "video/raster.hpp"

#include <array>
#include <gtest/gtest.h>

using namespace problems;
using namespace test_support;

namespace {

class ProblemRun : public ::testing::Test {
  protected:
    void SetUp() override {
        start_test_ui(false);
        ui::display.is_hercules = false;
        ui::display.max_x = 639;
        ui::display.max_y = 349;
        ui::display.panel_colour = 6;
        ui::display.accent_colour = 14;
        app::init_dialog_settings();
        manipulator::init_formula_variables();
        manipulator::set_default_params();
    }
};

// Every pixel of the rectangle on the draw page has the colour.
bool all_of(int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pixel(x, y) != colour) return false;
    return true;
}

std::vector<int> row_of(int page, int x1, int x2, int y) {
    video::select_draw_page(page);
    std::vector<int> out;
    for (int x = x1; x <= x2; ++x) out.push_back(pixel(x, y));
    return out;
}

} // namespace

TEST(ProblemChoice, EveryProblemEquallyLikely) {
    constexpr int N = PROBLEM_COUNT;
    std::array<int, N + 1> count{};
    for (int r = 0; r <= 32767; ++r) ++count[static_cast<size_t>(1 + uniform_index(r, N))];
    EXPECT_EQ(count[0], 0);
    for (int p = 1; p <= N; ++p) {
        EXPECT_GE(count[static_cast<size_t>(p)], 32768 / N) << p;
        EXPECT_LE(count[static_cast<size_t>(p)], 32768 / N + 1) << p;
    }
}

TEST_F(ProblemRun, KeepsTheManipulatorsSlots) {
    auto& values = task::task_values;
    for (int i = 2; i <= 10; ++i) values[static_cast<size_t>(i)] = 100 + i;
    // problem 17 draws into slots 2 to 10 at every trial of an answer
    type_keys("Enter Enter Enter Enter \"u cos \" F3 \"g\" Enter Enter C-F7 Esc Esc Enter Enter");
    platform::seed_random(seed_for_problem(17));
    run_textbook_problem();
    EXPECT_TRUE(keys_to_type.empty());
    for (int i = 2; i <= 9; ++i) EXPECT_EQ(values[static_cast<size_t>(i)], 100 + i) << i;
    EXPECT_NE(values[10], 110); // slot 10 is the problem's own
    EXPECT_EQ(bgi::getvisualpage(), 0);
}

TEST_F(ProblemRun, PageLayout) {
    video::fill_rect(0, 0, 639, 349, 5); // whatever was on the page before
    show_page_layout(240);
    EXPECT_TRUE(all_of(0, 0, 639, 0, 0));
    EXPECT_TRUE(all_of(0, 240, 639, 240, 0));
    EXPECT_TRUE(all_of(0, 349, 639, 349, 0));
    EXPECT_EQ(pixel(319, 241), 0);
    EXPECT_TRUE(all_of(1, 1, 638, 239, 6));   // the panels
    EXPECT_TRUE(all_of(8, 250, 630, 340, 6)); // inside the text strip's frame
    EXPECT_EQ(pixel(0, 241), 5);              // left as it was
    EXPECT_EQ(video::frame_light_colour, 15);
    EXPECT_FALSE(text::SenFona);

    // the crank and the rigid rod draw one more line under the boundary
    video::fill_rect(0, 0, 639, 349, 5);
    draw_figure_layout(FIG_CRANK);
    EXPECT_TRUE(all_of(0, 249, 639, 249, 0));
    video::fill_rect(0, 0, 639, 349, 5);
    draw_figure_layout(FIG_SPOOL_1);
    EXPECT_EQ(pixel(0, 241), 5);
}

TEST_F(ProblemRun, FrameProtocol) {
    const FigureLayout& l = FIG_CRANK->layout;
    bool tables = true;
    video::select_draw_page(0);
    draw_figure_frame(FIG_CRANK, 0, FRAME_PROBLEM_PAGE, 60, tables);
    EXPECT_FALSE(tables); // the figure clears the flag once it has built its tables
    video::select_draw_page(1);
    draw_figure_layout(FIG_CRANK);
    draw_figure_frame(FIG_CRANK, 0, FRAME_START, 60, tables);
    // the left panel looks the same at frames -1 and 0
    for (int y = 0; y <= l.y_layout; ++y)
        ASSERT_EQ(row_of(0, 0, 318, y), row_of(1, 0, 318, y)) << y;
    // the drawing areas with their sunken edges
    video::select_draw_page(1);
    EXPECT_TRUE(all_of(8, 31, 308, 45, 11)); // above the mechanism
    EXPECT_TRUE(all_of(328, 31, 628, 45, 11));
    EXPECT_EQ(pixel(7, 100), 0);
    EXPECT_EQ(pixel(100, 30), 0);
    EXPECT_EQ(pixel(309, 100), 14);
    EXPECT_EQ(pixel(310, 100), 14);
    EXPECT_EQ(pixel(100, 174), 14);

    // between the first and the last frame the right given data is blanked in colour 6
    video::select_draw_page(0);
    draw_figure_frame(FIG_CRANK, 0, 1, 60, tables);
    video::select_draw_page(1);
    draw_figure_frame(FIG_CRANK, 0, 2, 60, tables);
    EXPECT_TRUE(all_of(330, 5, 630, 26, 6));
    // the cleared part of the area, above the guide the mechanism moves along
    EXPECT_TRUE(all_of(328, 31 + 19, 628, 85, 11));
    // the final frame redraws it with the final given data
    draw_figure_frame(FIG_CRANK, 0, 61, 60, tables);
    int ink = 0;
    for (int x = 330; x <= 630; ++x)
        for (int y = 5; y <= 26; ++y) ink += pixel(x, y) == 0;
    EXPECT_GT(ink, 200);
    release_figure_tables(FIG_CRANK);
    release_figure_tables(FIG_CRANK); // harmless when none are held
}

TEST_F(ProblemRun, RollingBodiesTakeTheirColourWithTheirTables) {
    // the colour table holds 14, 10, 3 and 6 only
    for (int r : {0, 2185, 16384, 32767}) {
        const int colour = BODY_COLOURS[static_cast<size_t>(body_colour_index(r))];
        EXPECT_TRUE(colour == 14 || colour == 10 || colour == 3 || colour == 6) << r;
    }
    EXPECT_EQ(body_colour_index(32767), 15);
    EXPECT_EQ(body_colour_index(32766), 14);
    platform::seed_random(7);
    const int first = platform::random_next();
    platform::seed_random(7);
    bool tables = true;
    draw_figure_frame(FIG_SPOOL_1, 0, FRAME_PROBLEM_PAGE, 66, tables);
    EXPECT_EQ(body_colour, BODY_COLOURS[static_cast<size_t>(body_colour_index(first))]);
    const int next = platform::random_next();
    platform::seed_random(7);
    platform::random_next();
    EXPECT_EQ(next, platform::random_next()); // the tables drew one value
}

TEST_F(ProblemRun, MessageBoxesLeaveTheModuleSettingsAsFound) {
    using test_support::ModuleState;
    test_support::unusual_module_state();
    const ModuleState before = ModuleState::now();
    show_feedback(true);
    test_support::expect_same_state(before, ModuleState::now(), false);
    show_refusal();
    test_support::expect_same_state(before, ModuleState::now(), false);
    type_keys("Enter Enter");
    show_press_any_key(220);
    show_completion(250);
    test_support::expect_same_state(before, ModuleState::now(), false);
}
