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

// The simulation and its results come with their own part of the subsystem; until then
// each step returns at once.
void load_variant_layout() {}
void simulate_motion() {}
void show_simulation_results() {}

} // namespace manipulator
