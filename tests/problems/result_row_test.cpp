// The row of result texts: every result of every problem stands clear of the one before
// it, at its own x wherever it fits there.
#include "problems/catalogue.hpp"
#include "problems/result_row.hpp"

#include "support/problem_cards.hpp"
#include "text/markup.hpp"

#include <gtest/gtest.h>
#include <string>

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
            EXPECT_LE(end, app::display.max_x - 11) << "past the strip";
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
