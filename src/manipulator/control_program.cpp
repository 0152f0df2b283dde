/*
 * Joins four compiled formulas into one word list and moves their constant references to a shared
 * area of the value table. The new code is gathered in a local vector and both limits are tested
 * on it first. Values and program are written only afterwards, so a refused join leaves the
 * previous program usable.
 */
#include "manipulator/control_program.hpp"

#include "formula/parser.hpp"
#include "manipulator/params.hpp"

namespace manipulator {

namespace {

// Whether the evaluator, starting its intermediate results at first_free, finds a slot
// for every operation (it tests before each one, the final store of a formula included).
bool fits_evaluation(const std::vector<int16_t>& code, int first_free) {
    int next = first_free;
    for (int16_t w : code) {
        // Words from 0 up name value slots and take no new one; negative words are operations.
        if (w >= 0) continue;
        if (next >= formula::VALUE_SLOTS) return false;
        if (w != formula::OP_STORE) ++next;
    }
    return true;
}

} // namespace

int build_control_program(const std::array<ControlFormula, 4>& formulas,
                          formula::ValueTable& values, ControlProgram& program) {
    int constants = 0;
    for (const ControlFormula& f : formulas) constants += f.value_count - task::TASK_VARIABLES;
    const int first_free = task::TASK_VARIABLES + constants;
    if (first_free > formula::VALUE_SLOTS) return formula::PARSE_TOO_MANY_CONSTANTS;

    std::vector<int16_t> code;
    int running = task::TASK_VARIABLES;
    for (const ControlFormula& f : formulas) {
        // With value counts 16, 14, 15 and 14 the offsets are 0, 2, 2 and 3: word 14 of the third
        // formula becomes 16, while words 0 to 13 stay shared.
        const int offset = running - task::TASK_VARIABLES;
        for (int i = 0; i < f.code_length; ++i) {
            const int16_t w = f.code[static_cast<size_t>(i)];
            code.push_back(w >= task::TASK_VARIABLES ? static_cast<int16_t>(w + offset) : w);
        }
        running += f.value_count - task::TASK_VARIABLES;
    }
    if (!fits_evaluation(code, first_free)) return formula::PARSE_TOO_LONG;

    // The same order as in the first pass, so that each constant lands where its moved words
    // point.
    running = task::TASK_VARIABLES;
    for (const ControlFormula& f : formulas)
        for (double c : f.constants) values[static_cast<size_t>(running++)] = c;
    program.code = std::move(code);
    program.first_free_slot = first_free;
    program.built = true;
    return formula::PARSE_OK;
}

} // namespace manipulator
