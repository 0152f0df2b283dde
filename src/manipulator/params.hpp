// The fourteen parameters of the manipulator task, a plain record: the form and the data file
// work on params, a run on the copy it is given. The control formulas and the calculator
// read r1 .. phi3 in slots 2 to 7 of the task's value table, filled from a record where
// they are read.
#pragma once

#include "task/values.hpp"

namespace manipulator {

struct ManipulatorParams {
    double r1 = 0.953;
    double r2 = 0.847;
    double r3 = 0.457;
    double phi1_0 = 0.9;
    double phi2_0 = 3.37;
    double phi3_0 = 2.87;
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
// The parameters of the form, the data file and the main loop's runs.
extern ManipulatorParams params;

// Field number 1..14 (the order of the form and of the data file) of a record.
double& param_field(ManipulatorParams& p, int number);
double param_field(const ManipulatorParams& p, int number);
// The same of the form's record.
double& param_field(int number);

// The link lengths and the start angles of p as the formula variables r1 .. r3 and
// phi1 .. phi3: slots 2 to 7 of values.
void put_param_slots(const ManipulatorParams& p, formula::ValueTable& values);

// The defaults of the fourteen fields and sample_step = tau / 100.
void set_default_params();

// Fills the variable table of the task: names and flags, the guide letter of slot 13
// ('x' or 'y'), pi and one degree in slots 0 and 1.
void init_formula_variables(char guide_letter = 'x');

} // namespace manipulator
