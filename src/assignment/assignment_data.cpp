/*
 * Holds the one shared set of assignment data and gives access to it by field number, keeping the
 * integer group numbers in step with their doubles.
 */
#include "assignment/assignment_data.hpp"

namespace assignment {

AssignmentData data;

double& assignment_field(int n) {
    switch (n) {
    case 1:
        return data.group_a;
    case 2:
        return data.group_b;
    case 3:
        return data.alpha;
    case 4:
        return data.beta;
    case 5:
        return data.omega1;
    case 6:
        return data.L1;
    case 7:
        return data.R1;
    case 8:
        return data.L2;
    // Field 9, and also any number outside 1 to 8.
    default:
        return data.r2;
    }
}

int group_number(double stored) {
    // 6.4 gives 6 and 6.5 gives 7; this rounding suits positive values only.
    return static_cast<int>(stored + 0.5);
}

void store_assignment_field(int n, double value) {
    assignment_field(n) = value;
    if (n == GROUP_A) data.a = group_number(value);
    if (n == GROUP_B) data.b = group_number(value);
}

void reset_assignment_data() {
    for (int n = 1; n <= ASSIGNMENT_FIELDS; ++n)
        store_assignment_field(n, ASSIGNMENT_BOUNDS[static_cast<std::size_t>(n)].default_value);
}

} // namespace assignment
