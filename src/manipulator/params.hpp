// The fourteen parameters of the manipulator task and the numeric tables of its control
// formulas. Slots 2 to 7 of the task's value table are the very storage of r1 .. phi3_0.
#pragma once

#include "formula/tables.hpp"

#include <array>

namespace manipulator {

// The task's values: variables 0..13, then constants and intermediate results.
extern formula::ValueTable task_values;
// The task's fourteen formula variables.
extern formula::VariableTable task_variables;
inline constexpr int TASK_VARIABLES = 14;

struct ManipulatorParams {
    double& r1 = task_values[2];
    double& r2 = task_values[3];
    double& r3 = task_values[4];
    double& phi1_0 = task_values[5];
    double& phi2_0 = task_values[6];
    double& phi3_0 = task_values[7];
    double x_M0 = -1.113;
    double y_M0 = 0.8;
    double x_D0 = -0.748;
    double y_D0 = -0.5;
    double v_Dx = 0.232;
    double v_Dy = -0.154;
    double delta = 0.022;
    double tau = 1.134;
    double sample_step = 1.134 / 100; // tau / 100
};
extern ManipulatorParams params;

// Field number 1..14 (the order of the form and of the data file).
double& param_field(int number);

struct ParamBounds {
    double default_value, lower, upper; // inclusive bounds
};
// Indexed by field number; entry 0 unused.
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

// The defaults of the fourteen fields and sample_step = tau / 100.
void set_default_params();

// Fills the variable table of the task: names and flags, the guide letter of slot 13
// ('x' or 'y'), pi and one degree in slots 0 and 1.
void init_formula_variables(char guide_letter = 'x');

} // namespace manipulator
