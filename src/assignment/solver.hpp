// The answers of the individual assignment: the first group of bodies (number A) turns the
// motion of the driving link into the angular velocity omega2 of rod 2 and the speed u of
// the connection point, the second group (number B) turns u into the speed v_D of point D.
// Each group number selects one closed formula.
#pragma once

#include <string>

namespace assignment {

struct AssignmentAnswers {
    double u = 0, omega2 = 0, v_D = 0;
    std::string data_line;   // the data as the comparison screen prints them
    std::string answer_line; // omega2 and v_D in their two columns
};

// The inputs as doubles in the order A, B, alpha, beta (degrees), omega1, L1, L2, R1, r2.
// The group numbers count as whole numbers, truncated; the angles and omega1 count as
// entered, and the data line shows them so (a whole value as an integer, one with a
// fraction with its decimals). An answer with no finite value is shown by its sign
// (infinity, or "не определен"), padded to its column.
AssignmentAnswers compute_assignment(double a, double b, double alpha, double beta, double omega1,
                                     double L1, double L2, double R1, double r2);

// Prints the data line at (x - 8, y) and the two answers at (x2 + 96, y2), in the current
// drawing colour.
void solve_assignment(double a, double b, double alpha, double beta, double omega1, double L1,
                      double L2, double R1, double r2, int x, int y, int x2, int y2);

} // namespace assignment
