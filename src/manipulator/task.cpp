/*
 * Keeps the four control formulas and puts them into their starting state, each with its own text
 * before empty_formula clears the compiled part.
 */
#include "manipulator/task.hpp"

#include "task/values.hpp"
#include "text/heap_text.hpp"

namespace manipulator {

std::array<ControlFormula, 4> control_formulas;

void empty_formula(ControlFormula& f) {
    f.code.reset();
    f.code_length = 0;
    f.value_count = task::TASK_VARIABLES;
    f.constants.clear();
    f.empty = true;
}

void init_control_formulas() {
    for (ControlFormula& f : control_formulas) {
        f.text = text::dup_text("");
        empty_formula(f);
    }
}

} // namespace manipulator
