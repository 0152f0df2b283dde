// The panel of the comparison screen and the screen itself: its four boxes placed from the
// widths of their texts, the positions it reports, and the header, the data line and the
// answers where the panel leaves room for them.
#include "assignment/comparison.hpp"

#include "assignment/assignment_data.hpp"
#include "support/task_screens.hpp"
#include "support/test_video.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"

#include <gtest/gtest.h>

using namespace assignment;
using namespace test_support;
using namespace text::literals;

TEST(ComparisonPanel, BoxesAndPositions) {
    start_task_screens(false);
    ui::Panel panel;
    const int w = 400; // the header's width
    const ComparisonPositions at = build_comparison_panel(panel, 195, w);
    const int cx = 319; // 639 / 2
    EXPECT_EQ(at.header_x, cx - w / 2);
    EXPECT_EQ(at.header_y, 89);
    EXPECT_EQ(at.answers_x, cx - w / 2 + 34);
    EXPECT_EQ(at.answers_y, 145);

    ASSERT_EQ(panel.items.size(), 4u);
    EXPECT_EQ(panel.entry_count, 0);
    const int t = text::text_width("\tУважаемый коллега^2!\t\nДавайте сравним результаты^2..."_cp);
    const int g = cx - t / 2 - 50, o = cx - w / 2 - 30;
    struct Expected {
        int x1, y1, x2, y2, text_x, text_y;
    };
    const Expected boxes[4] = {
        {0, 0, 639, 195, 0, 0},
        {g, 21, 639 - g, 59, cx - t / 2, 21},
        {o, 71, 639 - o, 129, cx - text::text_width("Исходные данные^2:"_cp) / 2, 71},
        {o, 141, 639 - o, 176, cx - w / 2, 141},
    };
    for (size_t i = 0; i < 4; ++i) {
        const ui::PanelItem& item = panel.items[i];
        const Expected& e = boxes[i];
        EXPECT_EQ(item.x1, e.x1) << i;
        EXPECT_EQ(item.y1, e.y1) << i;
        EXPECT_EQ(item.x2, e.x2) << i;
        EXPECT_EQ(item.y2, e.y2) << i;
        EXPECT_EQ(item.text_x, e.text_x) << i;
        EXPECT_EQ(item.text_y, e.text_y) << i;
        EXPECT_EQ(item.frame_style, 7) << i;
        EXPECT_EQ(item.text_colour, 0) << i;
        EXPECT_EQ(item.fill_colours, app::display.panel_colour) << i;
    }
    EXPECT_STREQ(panel.items[3].text.get(), "Ответы^2:^42^b#w#<2#= =^120v#<D#= ="_cp);
    ui::release_panel(panel);
}

TEST(ComparisonPanel, TheScreenPrintsWhereThePanelSays) {
    for (bool hercules : {false, true}) {
        start_task_screens(hercules);
        reset_assignment_data();
        const int w = text::text_width(COMPARISON_HEADER);
        const int x = app::display.max_x / 2 - w / 2;
        std::vector<std::string> lines;
        {
            DrawnTexts drawn;
            show_comparison();
            lines = drawn.texts();
        }
        ASSERT_GE(lines.size(), 3u);
        const size_t n = lines.size();
        EXPECT_EQ(lines[n - 3], "A    B    #a    #b    #w#<1#=\tL#<1#=\tL#<2#=\tR#<1#=\t r#<2#=");
        EXPECT_EQ(lines[n - 2], " 6   11    9   11    3     1.44   1.62^35#-   #-\t#-   #-");
        EXPECT_EQ(lines[n - 1], "   2.700\t\t    0.697\\n");
        // the plaque spans the screen from y 102 to 297, black above and below
        EXPECT_EQ(pixel(x, 101), 0);
        EXPECT_EQ(pixel(x, 298), 0);
        EXPECT_NE(pixel(app::display.max_x / 2, 102 + 65), 0); // inside the greeting's box
    }
}

TEST(ComparisonPanel, AColumnWithAFractionKeepsTheColumnsAfterItInPlace) {
    start_task_screens(false);
    reset_assignment_data();
    data.alpha = 9.7;
    data.omega1 = 2.5;
    std::vector<std::string> lines;
    {
        DrawnTexts drawn;
        show_comparison();
        lines = drawn.texts();
    }
    ASSERT_GE(lines.size(), 3u);
    const std::string line = lines[lines.size() - 2];
    EXPECT_EQ(line, " 6   11^2  9.7   11^2  2.5     1.44   1.62^35#-   #-\t#-   #-");
    // each column as wide on the screen as a whole value's: the lengths stand where they did
    const std::string whole = " 6   11    9   11    3     1.44   1.62^35#-   #-\t#-   #-";
    EXPECT_EQ(text::text_width(line.c_str()), text::text_width(whole.c_str()));
    EXPECT_EQ(text::text_width("^2  9.7"), text::text_width("    9"));
    EXPECT_EQ(text::text_width("45^2.25"), text::text_width("   45"));
}
