// The results file's text of a run: the header, a row per sample, the cells in full
// precision, and values that are not numbers as empty cells.
#include "manipulator/run_record.hpp"

#include "manipulator/params.hpp"
#include "support/simulation_run.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace manipulator;
using namespace test_support;

namespace {

std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells(1);
        for (char c : line) {
            if (c == ',')
                cells.emplace_back();
            else
                cells.back() += c;
        }
        rows.push_back(cells);
    }
    return rows;
}

TEST(RunRecord, EverySampleInFullPrecision) {
    start_demonstration(false);
    simulate_motion(params, control_program);
    const auto rows = csv_rows(results_csv());
    ASSERT_EQ(rows.size(), 102u);
    for (const auto& row : rows) ASSERT_EQ(row.size(), 14u);
    for (size_t k = 0; k < SAMPLE_COUNT; ++k) {
        const auto& cells = rows[k + 1];
        const SampleState& s = simulation_record.states[k];
        // %.17g reads back as the very same double.
        EXPECT_EQ(std::stod(cells[0]), s.t) << k;
        EXPECT_EQ(std::stod(cells[8]), simulation_record.samples[k].results[OMEGA1]) << k;
        EXPECT_EQ(std::stod(cells[11]), simulation_record.samples[k].results[V_C]) << k;
        EXPECT_EQ(std::stod(cells[12]), s.x_D) << k;
    }
    // The eleven table rows are the states of samples 0, 10, ..., 100.
    for (size_t j = 0; j < TABLE_ROWS; ++j) {
        const TableRow& t = simulation_record.rows[j];
        const auto& cells = rows[1 + 10 * j];
        const double expected[] = {t.t, t.x_M, t.y_M, t.v_Mx, t.v_My, t.phi1, t.phi2, t.phi3};
        for (size_t i = 0; i < 8; ++i) EXPECT_EQ(std::stod(cells[i]), expected[i]) << j << " " << i;
    }
    // Step rule at sample 0: M and D where they start.
    EXPECT_EQ(rows[1][1], "-1.113");
    EXPECT_EQ(rows[1][2], "0.80000000000000004");
}

TEST(RunRecord, ValuesThatAreNotNumbersAreEmptyCells) {
    ASSERT_TRUE(start_variant(
        false, 16, {"#w#<1z#==v#<Mx#=/0", "#w#<2z#==sqrt(-1)", "#w#<3z#==0", "v#<Cy#==0"}));
    simulate_motion(params, control_program);
    const auto rows = csv_rows(results_csv());
    ASSERT_EQ(rows.size(), 102u);
    EXPECT_EQ(rows[0][11], "v_Cy"); // variant 16 rolls on a vertical guide
    EXPECT_EQ(rows[1][8], "");      // omega1z: infinite
    EXPECT_EQ(rows[1][9], "");      // omega2z: no number
    EXPECT_EQ(rows[1][10], "0");
    EXPECT_EQ(rows[2][5], ""); // phi1 after one step with an infinite omega1z
    EXPECT_NE(rows[2][1], ""); // M follows the law whatever the formulas say
}

} // namespace
