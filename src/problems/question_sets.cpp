// The textbook's question sets by the names the session record gives them: each builds its
// set for a type and a version from the textbook problem's file that asks it.
#include "problems/catalogue.hpp"
#include "problems/problem_list.hpp"

namespace problems {

namespace {

template <const QuestionSetRecord& SET> QuestionSet from_problem_files(int type, Version version) {
    return builtin_question_set(&SET, type, version);
}

} // namespace

// clang-format off
constinit const QuestionSetRecord CRANK_SET = {"QS_CRANK", from_problem_files<CRANK_SET>, true};
constinit const QuestionSetRecord SQUARE_A_SET = {"QS_SQUARE_A", from_problem_files<SQUARE_A_SET>, false};
constinit const QuestionSetRecord SPOOL_SET = {"QS_SPOOL", from_problem_files<SPOOL_SET>, false};
constinit const QuestionSetRecord SLIDER_ROD_SET = {"QS_SLIDER_ROD", from_problem_files<SLIDER_ROD_SET>, true};
constinit const QuestionSetRecord OFFSET_CRANK_SET = {"QS_OFFSET_CRANK", from_problem_files<OFFSET_CRANK_SET>, false};
constinit const QuestionSetRecord SQUARE_B_SET = {"QS_SQUARE_B", from_problem_files<SQUARE_B_SET>, false};
// clang-format on

} // namespace problems
