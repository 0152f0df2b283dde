// The manipulator task as the main loop runs it: parameters, control formulas, the
// simulation and its results.
#pragma once

#include "formula/tables.hpp"
#include "text/heap_text.hpp"
#include "ui/panels.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace manipulator {

// One of the four control formulas: its text, its compiled program and its constants.
struct ControlFormula {
    text::HeapText text;
    formula::CompiledCode code; // first word the assigned variable's slot, last word -1
    int code_length = 0;
    int value_count = 0; // 14 plus the number of constants
    std::vector<double> constants;
    bool empty = true;
};
extern std::array<ControlFormula, 4> control_formulas;
// The slot without a formula: no code, no constants, the value count of the variables alone,
// empty; its text stays as the start of the next entry.
void empty_formula(ControlFormula& f);
// Each slot: an empty text of its own, no code, no constants, empty.
void init_control_formulas();

struct ControlProgram;

void reset_manipulator_params();
void load_variant_layout();
void edit_manipulator_params(ui::Panel& panel);
// The formula menu; a finish with all four formulas in place joins them into program.
void edit_control_formulas(ui::Panel& panel, ControlProgram& program);
void show_simulation_results();

} // namespace manipulator
