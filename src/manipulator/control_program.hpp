// The four control formulas joined into the one program that the simulation evaluates at
// every step.
#pragma once

#include "formula/tables.hpp"
#include "manipulator/task.hpp"

#include <cstdint>
#include <vector>

namespace manipulator {

struct ControlProgram {
    std::vector<int16_t> code;
    int first_free_slot = 0; // after the constants of all four formulas
    bool built = false;
};
// Joins the four formulas in slot order: each formula's constants are copied into values
// after those of the formulas before it, and its references to them (words of 14 and more)
// move by the same offset. Returns 0, or without changing anything
// formula::PARSE_TOO_MANY_CONSTANTS when the constants together do not fit into the value table,
// formula::PARSE_TOO_LONG when the evaluator would run out of slots for the intermediate results.
int build_control_program(const std::array<ControlFormula, 4>& formulas,
                          formula::ValueTable& values, ControlProgram& program);

} // namespace manipulator
