// The row of result texts: every result of every problem stands clear of the one before
// it, at its own x wherever it fits there, and inside its lit strip.
#include "machine/graphics.hpp"
#include "problems/catalogue.hpp"
#include "problems/figures.hpp"
#include "problems/result_row.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

#include "support/problem_cards.hpp"
#include "text/markup.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace problems;

TEST(ResultRow, NoResultRunsIntoTheNext) {
    test_support::start_problem_cards(false);
    int moved = 0;
    for (int p = 1; p <= PROBLEM_COUNT; ++p) {
        const ProblemEntry& e = CATALOGUE[static_cast<size_t>(p - 1)];
        const QuestionSet set = make_question_set(e.set, e.type, e.version);
        int end = -1000;
        for (int q = 0; q < set.question_count; ++q) {
            SCOPED_TRACE("problem " + std::to_string(p) + " question " + std::to_string(q + 1));
            const Question& question = set.questions[static_cast<size_t>(q)];
            const int x = result_text_x(set, q);
            const int width = text::text_width(question.result);
            EXPECT_GE(x, question.result_x); // never left of its own place
            EXPECT_GE(x - end, RESULT_GAP);  // clear of the text before it
            if (question.result_x - end >= RESULT_GAP) {
                EXPECT_EQ(x, question.result_x);
            }
            moved += x != question.result_x;
            end = x + width;
            EXPECT_LE(end, ui::display.max_x - 11) << "past the strip";
        }
    }
    // problem 24: "...b*b ," ran into "V_C = ..." at 267
    EXPECT_GE(moved, 1);
}

TEST(ResultRow, Problem24MovesOnlyItsThirdResult) {
    test_support::start_problem_cards(false);
    const ProblemEntry& e = CATALOGUE[23];
    const QuestionSet set = make_question_set(e.set, e.type, e.version);
    EXPECT_EQ(result_text_x(set, 0), 27);
    EXPECT_EQ(result_text_x(set, 1), 137);
    const int end = 137 + text::text_width(set.questions[1].result);
    ASSERT_GT(end + RESULT_GAP, 267); // as drawn at 267 the two would touch
    EXPECT_EQ(result_text_x(set, 2), end + RESULT_GAP);
}

namespace {

// The rows of the screen a result's drawn glyphs take, subscripts included: the pixels
// its printing changes.
struct Inked {
    int x1 = 1 << 20, y1 = 1 << 20, x2 = -1, y2 = -1;
};

Inked inked_by(int x, int y, const char* text) {
    const int max_x = bgi::getmaxx(), max_y = bgi::getmaxy();
    std::vector<int> before;
    for (int py = 0; py <= max_y; ++py)
        for (int px = 0; px <= max_x; ++px) before.push_back(bgi::getpixel(px, py));
    text::print_rich_text(x, y, text);
    Inked in;
    size_t i = 0;
    for (int py = 0; py <= max_y; ++py)
        for (int px = 0; px <= max_x; ++px, ++i)
            if (bgi::getpixel(px, py) != before[i]) {
                in.x1 = std::min(in.x1, px), in.x2 = std::max(in.x2, px);
                in.y1 = std::min(in.y1, py), in.y2 = std::max(in.y2, py);
            }
    return in;
}

} // namespace

// Every result stands inside its lit strip on both cards: the colour-6 strip where the set
// fills one, else the text strip under the panels inside its frame.
TEST(ResultRow, EveryResultInsideItsStrip) {
    for (const bool herc : {false, true}) {
        test_support::start_problem_cards(herc);
        const int max_x = ui::display.max_x, max_y = ui::display.max_y;
        for (int p = 1; p <= PROBLEM_COUNT; ++p) {
            const ProblemEntry& e = CATALOGUE[static_cast<size_t>(p - 1)];
            const QuestionSet set = make_question_set(e.set, e.type, e.version);
            video::select_draw_page(0);
            draw_figure_layout(e.figure);
            // the strip's inside
            int x1 = 3, y1 = e.figure->layout.y_layout + 4, x2 = max_x - 3, y2 = max_y - 3;
            if (set.result_strip) {
                video::fill_rect(10, max_y - 50, max_x - 11, max_y - 11, 6);
                x1 = 11, y1 = max_y - 49, x2 = max_x - 12, y2 = max_y - 12;
            }
            video::use_colour(ui::display.is_hercules ? (set.result_strip ? 0 : 15) : 0);
            for (int q = 0; q < set.question_count; ++q) {
                const Question& question = set.questions[static_cast<size_t>(q)];
                const Inked in =
                    inked_by(result_text_x(set, q), max_y - set.result_offset, question.result);
                SCOPED_TRACE(std::string(herc ? "Hercules" : "EGA") + ", problem " +
                             std::to_string(p) + ", result " + std::to_string(q + 1));
                ASSERT_GE(in.x2, 0) << "nothing drawn";
                EXPECT_GE(in.x1, x1);
                EXPECT_LE(in.x2, x2);
                EXPECT_GE(in.y1, y1) << "above the strip";
                EXPECT_LE(in.y2, y2) << "below the strip";
            }
        }
    }
}
