#include "manipulator/params.hpp"

#include "manipulator/task.hpp"
#include "manipulator/variant_layout.hpp"
#include "ui/settings.hpp"

#include <numbers>

namespace manipulator {

ManipulatorParams params;

namespace {

struct VariableStart {
    const char* name;
    bool defined;
};
// Slot, name as stored, defined at the start.
constexpr std::array<VariableStart, task::TASK_VARIABLES> TASK_VARIABLE_TABLE = {{
    {"#p", true},     // 0: pi
    {"^o", true},     // 1: one degree in radians
    {"r#<1#=", true}, // 2..4: the link lengths
    {"r#<2#=", true},
    {"r#<3#=", true},
    {"#f#<1#=", true}, // 5..7: the current link angles
    {"#f#<2#=", true},
    {"#f#<3#=", true},
    {"v#<Mx#=", true}, // 8, 9: the commanded velocity of the gripper point M
    {"v#<My#=", true},
    {"#w#<1z#=", false}, // 10..12: the angular velocities (results)
    {"#w#<2z#=", false},
    {"#w#<3z#=", false},
    {"v#<Cx#=", false}, // 13: the velocity of the guided point C (result)
}};

// Field number 1..14 of a record, const or not.
template <class Params> auto& field_of(Params& p, int number) {
    switch (number) {
    case 1:
        return p.r1;
    case 2:
        return p.r2;
    case 3:
        return p.r3;
    case 4:
        return p.phi1_0;
    case 5:
        return p.phi2_0;
    case 6:
        return p.phi3_0;
    case 7:
        return p.x_M0;
    case 8:
        return p.y_M0;
    case 9:
        return p.x_D0;
    case 10:
        return p.y_D0;
    case 11:
        return p.v_Dx;
    case 12:
        return p.v_Dy;
    case 13:
        return p.delta;
    default:
        return p.tau;
    }
}

} // namespace

double& param_field(ManipulatorParams& p, int number) {
    return field_of(p, number);
}

double param_field(const ManipulatorParams& p, int number) {
    return field_of(p, number);
}

double& param_field(int number) {
    return param_field(params, number);
}

void put_param_slots(const ManipulatorParams& p, formula::ValueTable& values) {
    values[task::SLOT_R1] = p.r1;
    values[task::SLOT_R2] = p.r2;
    values[task::SLOT_R3] = p.r3;
    values[task::SLOT_PHI1] = p.phi1_0;
    values[task::SLOT_PHI2] = p.phi2_0;
    values[task::SLOT_PHI3] = p.phi3_0;
}

void set_default_params() {
    for (int n = 1; n <= 14; ++n)
        param_field(n) = task::PARAM_BOUNDS[static_cast<size_t>(n)].default_value;
    params.sample_step = params.tau / 100;
}

void reset_manipulator_params() {
    set_default_params();
    simulation_clock = {};
    // The demonstration runs on its own mechanism, whose guide letter is "x"; a variant's is
    // loaded when its task starts.
    if (ui::current_variant == 0) use_layout(DEMONSTRATION_LAYOUT);
}

void init_formula_variables(char guide_letter) {
    task::task_variables.assign(task::TASK_VARIABLES, {});
    for (int i = 0; i < task::TASK_VARIABLES; ++i) {
        task::task_variables[static_cast<size_t>(i)].name =
            TASK_VARIABLE_TABLE[static_cast<size_t>(i)].name;
        task::task_variables[static_cast<size_t>(i)].flags =
            TASK_VARIABLE_TABLE[static_cast<size_t>(i)].defined ? formula::VARIABLE_DEFINED : 0;
    }
    task::set_v_c_letter(guide_letter);
    // the targets of the accepted control formulas have their values
    for (const ControlFormula& f : control_formulas)
        if (!f.empty && f.code && f.code[0] >= 0 && f.code[0] < task::TASK_VARIABLES)
            task::task_variables[static_cast<size_t>(f.code[0])].flags |= formula::VARIABLE_DEFINED;
    task::task_values[task::SLOT_PI] = std::numbers::pi;
    task::task_values[task::SLOT_DEGREE] = std::numbers::pi / 180;
}

} // namespace manipulator
