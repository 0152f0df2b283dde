// The manipulator task's variable and value tables. The problems' answer checking and the
// calculator of the data forms compute in them as well, so they stand below every activity.
#pragma once

#include "formula/tables.hpp"
#include "ui/data_form.hpp"

#include <array>
#include <cstddef>

namespace task {

// The task's values: the fourteen formula variables in the slots below, then the constants
// of the control formulas and the intermediate results.
extern formula::ValueTable task_values;
// The task's fourteen formula variables, named as the student types them.
extern formula::VariableTable task_variables;
inline constexpr int TASK_VARIABLES = 14;

// The meaning of each variable slot.
enum TaskSlot : std::size_t {
    SLOT_PI = 0,       // #p: pi
    SLOT_DEGREE = 1,   // ^o: one degree in radians
    SLOT_R1 = 2,       // r1 .. r3: the link lengths, the parameters of fields 1..3
    SLOT_R2 = 3,       //
    SLOT_R3 = 4,       //
    SLOT_PHI1 = 5,     // phi1 .. phi3: the current link angles; at the start fields 4..6
    SLOT_PHI2 = 6,     //
    SLOT_PHI3 = 7,     //
    SLOT_V_MX = 8,     // v_Mx, v_My: the commanded velocity of the gripper point M
    SLOT_V_MY = 9,     //
    SLOT_OMEGA1Z = 10, // omega1z .. omega3z: the angular velocities of the links (results)
    SLOT_OMEGA2Z = 11, //
    SLOT_OMEGA3Z = 12, //
    SLOT_V_C = 13,     // v_Cx or v_Cy: the velocity of the guided point C (result)
};
static_assert(SLOT_V_C + 1 == TASK_VARIABLES);

// The letter of v_C's name ("v#<Cx#=" or "v#<Cy#="): 'x' or 'y', after the axis the
// layout guides C along. The setter does nothing while the variable table is not filled.
char v_c_letter();
void set_v_c_letter(char letter);

// The default value and the bounds of the fourteen parameters, indexed by field number;
// entry 0 unused.
using ParamBounds = ui::FieldBounds;
inline constexpr std::array<ParamBounds, 15> PARAM_BOUNDS = {{
    {0, 0, 0},
    {0.953, 0.37, 1.4},    // 1 r1
    {0.847, 0.37, 1.4},    // 2 r2
    {0.457, 0.37, 1.4},    // 3 r3
    {0.9, 0.05, 6.2},      // 4 phi1_0
    {3.37, 0.05, 6.2},     // 5 phi2_0
    {2.87, 0.05, 6.2},     // 6 phi3_0
    {-1.113, -5, 5},       // 7 x_M0
    {0.8, -5, 5},          // 8 y_M0
    {-0.748, -5, 5},       // 9 x_D0
    {-0.5, -5, 5},         // 10 y_D0
    {0.232, -2, 2},        // 11 v_Dx
    {-0.154, -2, 2},       // 12 v_Dy
    {0.022, 0.009, 0.059}, // 13 delta
    {1.134, 1, 2},         // 14 tau
}};

} // namespace task
