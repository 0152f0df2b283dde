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

// The task's screens come with their own subsystem; until then each step returns at once.
void reset_manipulator_params() {}
void load_variant_layout() {}
void edit_manipulator_params(ui::Panel&) {}
void edit_control_formulas(ui::Panel&) {}
void simulate_motion() {}
void show_simulation_results() {}

} // namespace manipulator
