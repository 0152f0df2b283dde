#include "task/values.hpp"

#include <numbers>

namespace task {

namespace {
constexpr std::size_t V_C_LETTER = 4; // the place of the letter in "v#<Cx#="
} // namespace

// pi, one degree, and the default link lengths and start angles in slots 2 to 7 until a
// record of parameters is put there.
formula::ValueTable task_values = [] {
    formula::ValueTable v{};
    v[SLOT_PI] = std::numbers::pi;
    v[SLOT_DEGREE] = std::numbers::pi / 180;
    for (int n = 1; n <= 6; ++n)
        v[static_cast<size_t>(n + 1)] = PARAM_BOUNDS[static_cast<size_t>(n)].default_value;
    return v;
}();
formula::VariableTable task_variables;

char v_c_letter() {
    return task_variables[SLOT_V_C].name[V_C_LETTER];
}

void set_v_c_letter(char letter) {
    if (task_variables.size() >= TASK_VARIABLES) task_variables[SLOT_V_C].name[V_C_LETTER] = letter;
}

} // namespace task
