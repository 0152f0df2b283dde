// The answers of the individual assignment: the first group of bodies (number A) turns the
// motion of the driving link into the angular velocity omega2 of rod 2 and the speed u of
// the connection point, the second group (number B) turns u into the speed v_D of point D.
// Each group number selects one closed formula.
#pragma once

#include <string>

namespace assignment {

// The header over the data line: the names of the nine fields.
extern const char* const COMPARISON_HEADER;
// The labels of the answers, drawn from the header's start.
extern const char* const COMPARISON_ANSWERS;
// The answers' line is placed this far right of the header's start (and its numbers 96
// pixels further).
inline constexpr int ANSWERS_DX = 34;

struct AssignmentAnswers {
    double u = 0, omega2 = 0, v_D = 0;
    std::string data_line;   // the data, each value centred under its heading of the header
    std::string answer_line; // omega2 and v_D after their labels
};

// The inputs as doubles in the order A, B, alpha, beta (degrees), omega1, L1, L2, R1, r2.
// The group numbers count as whole numbers, truncated; the angles and omega1 count as
// entered, and the data line shows them so (a whole value as an integer, one with a
// fraction with its decimals). An answer with no finite value is shown by its sign
// (infinity, or "не определен"). Neighbouring values stand a blank apart at the least, and
// each answer a blank from the "=" before it.
AssignmentAnswers compute_assignment(double a, double b, double alpha, double beta, double omega1,
                                     double L1, double L2, double R1, double r2);

// Prints the data line at (x - 8, y) and the two answers at (x2 + 96, y2), in the current
// drawing colour.
void solve_assignment(double a, double b, double alpha, double beta, double omega1, double L1,
                      double L2, double R1, double r2, int x, int y, int x2, int y2);

} // namespace assignment
