// The solver of the individual assignment against values worked out by hand from the
// formulas of the two groups: the defaults, the second example, every group number, the
// data lines and the degenerate data that have no finite answer.
#include "assignment/solver.hpp"

#include "support/shown_values.hpp"
#include "text/strings.hpp"

#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using assignment::AssignmentAnswers;
using assignment::compute_assignment;
using namespace text::literals;
using test_support::shown_values;
using Values = std::vector<std::string>;

namespace {

struct Data {
    double a, b, alpha, beta, omega1, L1, L2, R1, r2;
};
AssignmentAnswers solve(const Data& d) {
    return compute_assignment(d.a, d.b, d.alpha, d.beta, d.omega1, d.L1, d.L2, d.R1, d.r2);
}

constexpr Data DEFAULTS = {6, 11, 9, 11, 3, 1.44, 1.62, 0.62, 0.45};
// The data of the group tables: alpha 30, beta 20, omega1 2.5, L1 1.2, L2 1.5, R1 0.8, r2 0.3.
Data table_data(int a, int b) {
    return {double(a), double(b), 30, 20, 2.5, 1.2, 1.5, 0.8, 0.3};
}

constexpr double SHOWN = 0.0005; // three decimals, as the answers are printed

} // namespace

TEST(AssignmentSolver, Defaults) {
    const AssignmentAnswers r = solve(DEFAULTS);
    EXPECT_NEAR(r.u, 0.6842, 0.00005);
    EXPECT_NEAR(r.omega2, 2.700, SHOWN);
    EXPECT_NEAR(r.v_D, 0.697, SHOWN);
    EXPECT_EQ(shown_values(r.data_line),
              (Values{"6", "11", "9", "11", "3", "1.44", "1.62", "-", "-"}));
    // the answers where the columns of "%8.3lf\t\t  %7.3lf" put them
    EXPECT_EQ(r.answer_line, "   2.700\t\t    0.697\n");
}

TEST(AssignmentSolver, SecondExample) {
    const AssignmentAnswers r = solve({1, 5, 30, 45, 2, 1, 2, 0.62, 0.45});
    EXPECT_NEAR(r.u, 4.000, SHOWN);
    EXPECT_NEAR(r.omega2, 1.732, SHOWN);
    EXPECT_NEAR(r.v_D, 2.828, SHOWN);
    EXPECT_EQ(r.answer_line, "   1.732\t\t    2.828\n");
}

TEST(AssignmentSolver, EveryFirstGroup) {
    struct Row {
        std::vector<int> groups;
        double u, omega2, v_D; // with B 11
    };
    const std::vector<Row> rows = {
        {{1, 5}, 6.000, 3.464, 6.385},         {{2, 4, 16}, 3.000, 0.000, 3.193},
        {{3, 6}, 1.732, 2.309, 1.843},         {{7, 12}, 2.052, 1.064, 2.184},
        {{8, 9, 10, 11}, 3.144, 1.064, 3.346}, {{13}, 4.727, 3.562, 5.030},
        {{14}, 1.891, 3.686, 2.013},           {{15}, 1.419, 1.069, 1.510},
        {{17}, 1.112, 0.838, 1.183},           {{18}, 4.716, 1.596, 5.019},
    };
    int covered = 0;
    for (const Row& row : rows)
        for (int a : row.groups) {
            const AssignmentAnswers r = solve(table_data(a, 11));
            EXPECT_NEAR(r.u, row.u, SHOWN) << "A " << a;
            EXPECT_NEAR(r.omega2, row.omega2, SHOWN) << "A " << a;
            EXPECT_NEAR(r.v_D, row.v_D, SHOWN) << "A " << a;
            ++covered;
        }
    EXPECT_EQ(covered, 18);
}

TEST(AssignmentSolver, EverySecondGroup) {
    struct Row {
        std::vector<int> groups;
        double v_D; // with A 6: u = 1.732
    };
    const std::vector<Row> rows = {
        {{1, 2, 3, 4}, 2.532}, {{5}, 1.225},  {{6, 7}, 1.345},   {{8}, 2.449},
        {{9}, 2.960},          {{10}, 1.266}, {{11, 12}, 1.843}, {{13}, 2.747},
        {{14, 17, 18}, 1.092}, {{15}, 1.382}, {{16}, 2.542},
    };
    int covered = 0;
    for (const Row& row : rows)
        for (int b : row.groups) {
            const AssignmentAnswers r = solve(table_data(6, b));
            EXPECT_NEAR(r.u, 1.732, SHOWN) << "B " << b;
            EXPECT_NEAR(r.v_D, row.v_D, SHOWN) << "B " << b;
            ++covered;
        }
    EXPECT_EQ(covered, 18);
}

TEST(AssignmentSolver, DataLineShowsTheRadiiOnlyForTheGroupsThatUseThem) {
    // omega1 2.5 with its decimal, the lengths and radii with two
    for (int b : {6, 7, 9})
        EXPECT_EQ(
            shown_values(solve(table_data(6, b)).data_line),
            (Values{"6", std::to_string(b), "30", "20", "2.5", "1.20", "1.50", "0.80", "0.30"}))
            << b;
    for (int b : {1, 3, 5, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
        const std::string line = solve(table_data(6, b)).data_line;
        EXPECT_EQ(shown_values(line),
                  (Values{"6", std::to_string(b), "30", "20", "2.5", "1.20", "1.50", "-", "-"}))
            << b << ": " << line;
    }
}

TEST(AssignmentSolver, AnglesAndOmegaCountAsEntered) {
    // The defaults with alpha 9.7: A 6 gives u = omega1 L1 tg alpha = 3 * 1.44 * tg 9.7 deg
    // = 4.32 * 0.170933 = 0.738431 and omega2 = omega1 L1 / (L2 cos alpha)
    // = 4.32 / (1.62 * 0.985703) = 4.32 / 1.596840 = 2.705344; B 11 gives
    // v_D = u / cos beta = 0.738431 / cos 11 deg = 0.738431 / 0.981627 = 0.752252.
    Data d = DEFAULTS;
    d.alpha = 9.7;
    const AssignmentAnswers r = solve(d);
    EXPECT_NEAR(r.u, 0.7384, 0.00005);
    EXPECT_NEAR(r.omega2, 2.705344, 0.000001);
    EXPECT_NEAR(r.v_D, 0.752252, 0.000001);
    EXPECT_EQ(r.answer_line, "   2.705\t\t    0.752\n");
    EXPECT_EQ(shown_values(r.data_line),
              (Values{"6", "11", "9.7", "11", "3", "1.44", "1.62", "-", "-"}));

    // beta 11.9 as well: v_D = 0.738431 / cos 11.9 deg = 0.738431 / 0.978509 = 0.754649
    d.beta = 11.9;
    EXPECT_NEAR(solve(d).v_D, 0.754649, 0.000001);

    // omega1 2.5 counts and shows as 2.5: the answers are those of 2.5, not of 2
    Data half = table_data(6, 11), two = table_data(6, 11);
    two.omega1 = 2;
    EXPECT_EQ(shown_values(solve(half).data_line)[4], "2.5");
    EXPECT_EQ(shown_values(solve(two).data_line)[4], "2");
    EXPECT_NEAR(solve(half).omega2 / solve(two).omega2, 1.25, 1e-12);
}

TEST(AssignmentSolver, DataColumnsWithFractions) {
    struct Case {
        double alpha, beta, omega1;
        Values columns; // the three columns after A and B
    };
    const Case cases[] = {
        {9, 11, 3, {"9", "11", "3"}},                           // whole values as ever
        {45.25, 0.5, 41.5, {"45.25", "0.5", "41.5"}},           // the fewest decimals that give it
        {9.125, 12.345, 0.01, {"9.125", "12.35", "0.01"}},      // at most what five characters hold
        {88.9999, 1.0626, 2.0001, {"89.00", "1.063", "2.000"}}, // rounded to that width
    };
    for (const Case& c : cases) {
        Data d = DEFAULTS;
        d.alpha = c.alpha, d.beta = c.beta, d.omega1 = c.omega1;
        const Values shown = shown_values(solve(d).data_line);
        ASSERT_EQ(shown.size(), 9u);
        EXPECT_EQ(Values(shown.begin() + 2, shown.begin() + 5), c.columns) << solve(d).data_line;
    }
}

// Kept apart from the table below, which clang 14 cannot compile with literals of this kind
// inside it.
const std::string UNDEFINED = "не определен"_cp;

TEST(AssignmentSolver, AnswersWithoutAFiniteValueShowTheirSign) {
    struct Case {
        const char* what;
        Data data;
        Values answers;
    };
    auto with = [](void (*change)(Data&)) {
        Data d = DEFAULTS;
        change(d);
        return d;
    };
    const std::vector<Case> cases = {
        {"A 1, alpha 0", with([](Data& d) { d.a = 1, d.b = 5, d.alpha = 0; }), {"#@", "#@"}},
        {"A 18, alpha 0", with([](Data& d) { d.a = 18, d.alpha = 0; }), {"0.000", UNDEFINED}},
        {"beta 0, B 1", with([](Data& d) { d.beta = 0, d.b = 1; }), {"2.700", "#@"}},
        {"R1 = r2, B 9", with([](Data& d) { d.R1 = d.r2 = 0.5, d.b = 9; }), {"2.700", "#@"}},
        {"A 13 at the pole",
         with([](Data& d) { d.a = 13, d.alpha = 0, d.beta = 0, d.L1 = 2.6, d.L2 = 1; }),
         {"#@", UNDEFINED}},
    };
    for (const Case& c : cases) {
        const AssignmentAnswers r = solve(c.data);
        EXPECT_EQ(shown_values(r.answer_line), c.answers) << c.what;
        EXPECT_EQ(r.answer_line.find("inf"), std::string::npos) << c.what;
        EXPECT_EQ(r.answer_line.find("nan"), std::string::npos) << c.what;
    }
}

TEST(AssignmentSolver, ANearlyZeroCosineGivesTheLargeNumberItLeadsTo) {
    // B 15 at beta 60 divides by cos 90 degrees as computed, 6.1e-17: a number, not a sign
    Data d = DEFAULTS;
    d.b = 15;
    d.beta = 60;
    const AssignmentAnswers r = solve(d);
    EXPECT_TRUE(std::isfinite(r.v_D));
    EXPECT_GT(r.v_D, 1e16);
    // the second column: too wide for its box with 17 digits and three decimals, it is
    // shown with an exponent
    const Values shown = shown_values(r.answer_line);
    ASSERT_EQ(shown.size(), 2u) << r.answer_line;
    EXPECT_NE(shown[1].find("e+16"), std::string::npos) << shown[1];
    EXPECT_NEAR(std::strtod(shown[1].c_str(), nullptr) / r.v_D, 1, 0.001) << shown[1];
}
