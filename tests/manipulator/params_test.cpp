// The manipulator's parameters and the variable table of its control formulas.
#include "manipulator/params.hpp"
#include "text/heap_text.hpp"

#include "formula/parser.hpp"
#include "manipulator/task.hpp"

#include <gtest/gtest.h>
#include <numbers>

using namespace manipulator;

// The values are compared exactly because defaults are stored as given; only the sample step is
// computed, tau / 100 = 0.01134, so it gets the tolerant comparison.
TEST(ManipulatorParams, DefaultsAndFields) {
    set_default_params();
    EXPECT_EQ(params.r1, 0.953);
    EXPECT_EQ(params.phi3_0, 2.87);
    EXPECT_EQ(params.x_D0, -0.748);
    EXPECT_EQ(params.tau, 1.134);
    EXPECT_DOUBLE_EQ(params.sample_step, 1.134 / 100);
    // Fields are numbered from 1, so entry 0 of the bounds table is not looked at.
    for (int n = 1; n <= 14; ++n) {
        const auto& b = task::PARAM_BOUNDS[static_cast<size_t>(n)];
        EXPECT_LE(b.lower, b.default_value) << n;
        EXPECT_LE(b.default_value, b.upper) << n;
        EXPECT_EQ(param_field(n), b.default_value) << n;
    }
    // Comparing addresses shows that param_field gives access to the form's record itself, so a
    // write through it changes params.
    EXPECT_EQ(&param_field(1), &params.r1);
    EXPECT_EQ(&param_field(14), &params.tau);
    // a record of its own, field by field in the form's order
    ManipulatorParams p;
    // Each field gets a different number, so two fields swapped in the order would show: r3, the
    // third, must read 103.
    for (int n = 1; n <= 14; ++n) param_field(p, n) = 100 + n;
    const ManipulatorParams& q = p;
    EXPECT_EQ(q.r3, 103);
    EXPECT_EQ(q.phi1_0, 104);
    EXPECT_EQ(param_field(q, 11), 111);
    EXPECT_EQ(q.v_Dx, 111);
    EXPECT_EQ(q.tau, 114);
    EXPECT_EQ(params.r3, 0.457); // the form's record is another
}

TEST(ManipulatorParams, TheFormulaVariablesOfARecordInTheirSlots) {
    formula::ValueTable values{};
    // A mark just past phi3's slot: it must still be -1 after the call, as slots 0, 1 and 9 must
    // still be 0.
    values[8] = -1;
    ManipulatorParams p;
    p.r1 = 1.1, p.r2 = 1.2, p.r3 = 1.3, p.phi1_0 = 0.1, p.phi2_0 = 0.2, p.phi3_0 = 0.3;
    put_param_slots(p, values);
    // slots 2 .. 7: r1, r2, r3, phi1, phi2, phi3
    const double expected[] = {0, 0, 1.1, 1.2, 1.3, 0.1, 0.2, 0.3, -1, 0};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(values[i], expected[i]) << i;
    // the record and the table stay apart
    values[2] = 5;
    // Changes made after the call must not pass either way, since the slots hold copies.
    EXPECT_EQ(p.r1, 1.1);
    p.phi3_0 = 4;
    EXPECT_EQ(values[7], 0.3);
}

TEST(ManipulatorParams, FormulaVariables) {
    init_control_formulas();
    init_formula_variables('y');
    ASSERT_EQ(task::task_variables.size(), 14u);
    EXPECT_EQ(task::task_variables[0].name, "#p");
    EXPECT_EQ(task::task_variables[1].name, "^o");
    EXPECT_EQ(task::task_variables[5].name, "#f#<1#=");
    EXPECT_EQ(task::task_variables[13].name, "v#<Cy#=");
    // Entries 10 to 13 are the targets of the control formulas, undefined while no formula is
    // entered.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(
            (task::task_variables[static_cast<size_t>(i)].flags & formula::VARIABLE_DEFINED) != 0,
            i < 10)
            << i;
    EXPECT_DOUBLE_EQ(task::task_values[0], std::numbers::pi);
    EXPECT_DOUBLE_EQ(task::task_values[1], std::numbers::pi / 180);

    // a compiled control law: its target is defined the next time the table is filled
    text::HeapText error;
    // Slots from TASK_VARIABLES up lie past the variables' own values.
    int first_free = task::TASK_VARIABLES, length = 0;
    ControlFormula& f = control_formulas[0];
    ASSERT_EQ(formula::parse_expression(
                  {0, 0, 0, 0}, "#w#<1z#==2r#<1#=", nullptr, task::task_variables.data(), 13, error,
                  task::task_values.data(), first_free, formula::VALUE_SLOTS, f.code, length),
              formula::PARSE_OK);
    // The parser leaves the length in a local, so the record is completed by hand before the table
    // is filled again.
    f.code_length = length;
    f.empty = false;
    init_formula_variables('x');
    EXPECT_EQ(task::task_variables[13].name, "v#<Cx#=");
    // Only the first formula was entered, so the second target stays undefined.
    EXPECT_TRUE(task::task_variables[10].flags & formula::VARIABLE_DEFINED);
    EXPECT_FALSE(task::task_variables[11].flags & formula::VARIABLE_DEFINED);
    // The formulas and the table are global, so they are reset for the tests that follow.
    init_control_formulas();
    init_formula_variables();
}
