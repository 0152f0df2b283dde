// The panel of the comparison screen and the screen itself: its four boxes placed from the
// widths of their texts, the positions it reports, and the header, the data line and the
// answers where the panel leaves room for them.
#include "assignment/comparison.hpp"

#include "assignment/assignment_data.hpp"
#include "support/shown_values.hpp"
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
        EXPECT_EQ(item.box.x1, e.x1) << i;
        EXPECT_EQ(item.box.y1, e.y1) << i;
        EXPECT_EQ(item.box.x2, e.x2) << i;
        EXPECT_EQ(item.box.y2, e.y2) << i;
        EXPECT_EQ(item.text_x, e.text_x) << i;
        EXPECT_EQ(item.text_y, e.text_y) << i;
        EXPECT_EQ(item.frame_style, 7) << i;
        EXPECT_EQ(item.text_colour, 0) << i;
        EXPECT_EQ(item.fill_colours, ui::display.panel_colour) << i;
    }
    EXPECT_STREQ(panel.items[3].text.get(), "Ответы^2:^42^b#w#<2#= =^120v#<D#= ="_cp);
    ui::release_panel(panel);
}

TEST(ComparisonPanel, TheScreenPrintsWhereThePanelSays) {
    for (bool hercules : {false, true}) {
        start_task_screens(hercules);
        reset_assignment_data();
        const int w = text::text_width(COMPARISON_HEADER);
        const int x = ui::display.max_x / 2 - w / 2;
        std::vector<std::string> lines;
        {
            DrawnTexts drawn;
            show_comparison();
            lines = drawn.texts();
        }
        ASSERT_GE(lines.size(), 3u);
        const size_t n = lines.size();
        EXPECT_EQ(lines[n - 3], "A    B    #a    #b    #w#<1#=\tL#<1#=\tL#<2#=\tR#<1#=\t r#<2#=");
        EXPECT_EQ(shown_values(lines[n - 2]),
                  (std::vector<std::string>{"6", "11", "9", "11", "3", "1.44", "1.62", "-", "-"}));
        EXPECT_EQ(lines[n - 1], "   2.700\t\t    0.697\\n");
        // the plaque spans the screen from y 102 to 297, black above and below
        EXPECT_EQ(pixel(x, 101), 0);
        EXPECT_EQ(pixel(x, 298), 0);
        EXPECT_NE(pixel(ui::display.max_x / 2, 102 + 65), 0); // inside the greeting's box
    }
}

namespace {

constexpr int BLANK = 8; // the width of a blank: the least room between two texts
constexpr int PANEL_Y = 102;

// The runs of columns from x1 to x2 with ink (pixels of the colour) in rows y1 to y2,
// runs less than a blank apart counted as one: the texts of a line as the eye parts them.
struct InkRun {
    int left, right;
    int centre() const { return (left + right) / 2; }
};
std::vector<InkRun> ink_runs(int x1, int x2, int y1, int y2, int colour) {
    std::vector<InkRun> runs;
    for (int x = x1; x <= x2; ++x) {
        bool ink = false;
        for (int y = y1; y <= y2 && !ink; ++y) ink = pixel(x, y) == colour;
        if (!ink) continue;
        if (!runs.empty() && x - runs.back().right - 1 < BLANK)
            runs.back().right = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

std::string describe(const std::vector<InkRun>& runs) {
    std::string out;
    for (const InkRun& r : runs)
        out += std::to_string(r.left) + "-" + std::to_string(r.right) + " ";
    return out;
}

} // namespace

// The data line and the answers of the comparison screen measured on the drawn glyphs,
// for values of every width the form takes: each value under its heading with a blank at
// the least on each side, inside its box, and each answer a blank at the least from its
// "=" and from the next label.
TEST(ComparisonScreen, EveryValueStandsUnderItsHeadingApartFromItsNeighbours) {
    struct Case {
        const char* what;
        AssignmentData d;
        size_t words = 0; // answers of two words ("не определен")
    };
    auto with = [](double a, double b, double alpha, double beta, double omega1, double L1 = 1.44,
                   double R1 = 0.62, double L2 = 1.62, double r2 = 0.45) {
        AssignmentData d;
        d.group_a = a, d.group_b = b, d.a = static_cast<int>(a), d.b = static_cast<int>(b);
        d.alpha = alpha, d.beta = beta, d.omega1 = omega1;
        d.L1 = L1, d.R1 = R1, d.L2 = L2, d.r2 = r2;
        return d;
    };
    const Case cases[] = {
        {"defaults", with(6, 11, 9, 11, 3)},
        {"two fractions filling their columns", with(6, 11, 12.35, 45.25, 3)},
        {"a fraction of three decimals", with(6, 11, 9.75, 0.001, 3)},
        {"every column at its widest", with(18, 6, 88.12, 45.25, 41.25, 4.8, 5.6, 4.5, 3.3)},
        {"every width of the angles and omega1", with(1, 9, 5, 0.5, 12.5, 0.01, 0.62, 0.01, 0.45)},
        {"and again", with(18, 7, 0.125, 1, 0.01, 4.8, 0.01, 0.01, 3.3)},
        {"answers of 100 and more", with(18, 9, 9.75, 0.001, 41.5)},
        {"answers of 1000 and more", with(18, 6, 88.999, 88.125, 41.5, 4.8, 5.6, 4.5, 3.3)},
        {"an answer without a finite value", with(6, 1, 9, 0, 3)},
        {"an answer of 17 digits", with(6, 15, 9, 60, 3)},
        {"an undefined answer", with(18, 11, 0, 11, 3), 1},
    };
    for (bool hercules : {false, true})
        for (const Case& c : cases) {
            start_task_screens(hercules);
            data = c.d;
            show_comparison();
            const int max_x = ui::display.max_x, cx = max_x / 2;
            const int w = text::text_width(COMPARISON_HEADER);
            const int o = cx - w / 2 - 30;
            const int inside_left = o + 5, inside_right = max_x - o - 4; // the boxes' fill
            const int header_ink = hercules ? 0 : 1, data_ink = 0;
            const std::string what = std::string(c.what) + (hercules ? ", Hercules" : ", EGA");
            // the header (y 191: its subscripts end above row 212) and the data line (y 207)
            const std::vector<InkRun> headings =
                ink_runs(inside_left, inside_right, PANEL_Y + 89, PANEL_Y + 109, header_ink);
            const std::vector<InkRun> values =
                ink_runs(inside_left, inside_right, PANEL_Y + 111, PANEL_Y + 126, data_ink);
            ASSERT_EQ(headings.size(), 9u) << what << ": " << describe(headings);
            ASSERT_EQ(values.size(), 9u) << what << ": " << describe(values);
            for (size_t i = 0; i < 9; ++i) {
                EXPECT_LE(values[i].left, headings[i].centre()) << what << ", column " << i;
                EXPECT_GE(values[i].right, headings[i].centre()) << what << ", column " << i;
            }
            EXPECT_GE(values.front().left, inside_left + BLANK) << what;
            EXPECT_LE(values.back().right, inside_right - BLANK) << what;
            // the answers' box: the title, omega2, "=", the answer, v_D, "=", the answer
            const std::vector<InkRun> answers =
                ink_runs(inside_left, inside_right, PANEL_Y + 146, PANEL_Y + 168, data_ink);
            const std::vector<InkRun> labels =
                ink_runs(inside_left, inside_right, PANEL_Y + 146, PANEL_Y + 168, header_ink);
            if (hercules) {
                EXPECT_EQ(answers.size(), 7 + c.words) << what << ": " << describe(answers);
            } else {
                // on EGA the labels are blue: the title and the two answers are black
                ASSERT_EQ(answers.size(), 3 + c.words) << what << ": " << describe(answers);
                ASSERT_EQ(labels.size(), 4u) << what << ": " << describe(labels);
                EXPECT_GE(answers[1].left - labels[1].right - 1, BLANK) << what;
                EXPECT_GE(labels[2].left - answers[1].right - 1, BLANK) << what;
                EXPECT_GE(answers[2].left - labels[3].right - 1, BLANK) << what;
                EXPECT_GE(answers[2].left - answers[1].right - 1, BLANK) << what;
            }
            EXPECT_LE(answers.back().right, inside_right - BLANK) << what;
        }
}
