// The fourteen parameters of the manipulator task. Slots 2 to 7 of the task's value table
// are the very storage of r1 .. phi3_0.
#pragma once

#include "task/values.hpp"

namespace manipulator {

struct ManipulatorParams {
    double& r1 = task::task_values[task::SLOT_R1];
    double& r2 = task::task_values[task::SLOT_R2];
    double& r3 = task::task_values[task::SLOT_R3];
    double& phi1_0 = task::task_values[task::SLOT_PHI1];
    double& phi2_0 = task::task_values[task::SLOT_PHI2];
    double& phi3_0 = task::task_values[task::SLOT_PHI3];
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

// The defaults of the fourteen fields and sample_step = tau / 100.
void set_default_params();

// Fills the variable table of the task: names and flags, the guide letter of slot 13
// ('x' or 'y'), pi and one degree in slots 0 and 1.
void init_formula_variables(char guide_letter = 'x');

} // namespace manipulator
