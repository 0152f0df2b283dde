// The row of result texts under a problem's figure: each result at its own x, unless the
// result before it would run into it.
#pragma once

#include "problems/questions.hpp"

namespace problems {

// The space kept between one result text and the next on the row.
inline constexpr int RESULT_GAP = 6;

// The x at which the result text of question q is drawn: its own x where the texts before
// it end at least RESULT_GAP pixels to its left, else RESULT_GAP after the end of the
// previous one.
int result_text_x(const QuestionSet& set, int q);

} // namespace problems
