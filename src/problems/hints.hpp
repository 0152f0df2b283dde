// Hints for wrong answers (the port's --hints): the kind of a wrong answer recognised from
// its values and the reference's at random points of the question's own ranges, and one
// short line that says what is wrong without giving the answer away.
#pragma once

#include "problems/questions.hpp"

#include <cstdint>
#include <string>

namespace problems {

// Set by the port's --hints: wrong answers get a hint line under the reproach.
extern bool hints_enabled;

// What a wrong answer was found to be, in the order the findings are tried.
// Each holds at every point tried, by a margin far above the pass tolerance; where none
// is sure, there is none.
enum class Finding : uint8_t {
    None,            // none of the others: no line
    Sign,            // the answer is -(reference)
    Factor,          // answer / reference is one constant k != 1
    Term,            // answer - reference is one constant c != 0
    MissingQuantity, // the reference changes with a typed quantity changed alone (the others
                     // held), the answer does not and does not contain it
    ExtraQuantity,   // the answer changes with a typed quantity changed alone, the reference
                     // does not
    ComplementAngle, // the reference with an angle theta replaced by pi/2 - theta
    NotComputable,   // the answer has no value at any point (a division by zero, a root or
                     // logarithm of a negative value)
};

struct Hint {
    Finding finding = Finding::None;
    int slot = -1; // the quantity of the findings that name one
};

// Classifies the answer compiled in answer against the reference of question q (from 0);
// the value table's quantity slots are left as the last point drew them. The points come
// from a generator of the classifier's own, so the program's random sequence is untouched
// and the same answer always gets the same finding.
Hint classify_answer(const QuestionSet& set, int q, const CompiledAnswer& answer);

// The hint line of a finding, in the markup of the screen texts; empty for Finding::None.
std::string hint_text(const QuestionSet& set, Hint hint);

// After the check of an answer: the hint of a wrong answer when hints are on, else none.
void note_answer(const QuestionSet& set, int q, const CompiledAnswer& answer, bool right);
// The hint line of the last checked answer ("" when it got none).
const char* last_hint();

} // namespace problems
