#include "manipulator/task.hpp"

namespace manipulator {

std::array<ControlFormula, 4> control_formulas;

void init_control_formulas() {
    for (ControlFormula& f : control_formulas) {
        f.text = ui::dup_text("");
        f.code.reset();
        f.code_length = 0;
        f.value_count = 14;
        f.constants.clear();
        f.empty = true;
    }
}

} // namespace manipulator
