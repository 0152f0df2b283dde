/*
 * Walks the row from the first result up to question q, because where each result starts depends
 * on the end of the one before it.
 */
#include "problems/result_row.hpp"

#include "text/markup.hpp"

#include <algorithm>

namespace problems {

int result_text_x(const QuestionSet& set, int q) {
    int x = 0, end = 0;
    for (int i = 0; i <= q && i < set.question_count; ++i) {
        const Question& shown = set.questions[static_cast<size_t>(i)];
        const int own_x = question_result_x(shown);
        x = i == 0 ? own_x : std::max<int>(own_x, end + RESULT_GAP);
        end = x + text::text_width(question_result(shown));
    }
    return x;
}

} // namespace problems
