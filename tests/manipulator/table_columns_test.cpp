// The numeric table read back from the trace: every row's values stand apart as columns,
// right-aligned, at their own places where they fit, and all within the screen.
#include "manipulator/results.hpp"

#include "manipulator/simulation.hpp"
#include "platform/trace.hpp"
#include "support/simulation_run.hpp"
#include "text/markup.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace manipulator;
using namespace test_support;

namespace {

// A value as drawn: where its glyphs start and end (a positive value's sign place and the
// places after "0.0" are blank).
struct Cell {
    int x, width, ink_left, ink_right;
    std::string text;
};
Cell cell_at(int x, const std::string& text) {
    const int width = text::text_width(text.c_str());
    const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    return {x, width, x + width - text::text_width(text.substr(first).c_str()),
            x + text::text_width(text.substr(0, last + 1).c_str()), text};
}

// The table's right edges as the column table places them: X - 4.
constexpr std::array<int, 12> OWN_RIGHT = {46,  101, 156, 211, 266, 316,
                                           366, 416, 471, 526, 581, 636};
constexpr int FIRST_ROW_Y = 71, ROW_STEP = 14, GAP = 8;

// The values drawn on rows 71, 85, ..., 211 ("text PAGE X Y COLOUR TEXT" lines).
std::map<int, std::vector<Cell>> drawn_rows(const std::string& trace) {
    std::map<int, std::vector<Cell>> rows;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("text ", 0) != 0) continue;
        std::istringstream fields(line.substr(5));
        int page = 0, x = 0, y = 0, colour = 0;
        fields >> page >> x >> y >> colour;
        std::string text;
        std::getline(fields, text);
        text = text.substr(1);
        if (y < FIRST_ROW_Y || (y - FIRST_ROW_Y) % ROW_STEP != 0) continue;
        rows[y].push_back(cell_at(x, text));
    }
    for (auto& [y, cells] : rows)
        std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.x < b.x; });
    return rows;
}

// Shows the table of the record as it stands and checks its columns; returns the right
// edges of the columns.
std::array<int, 12> check_table(const char* what, int gap = GAP) {
    SCOPED_TRACE(what);
    // a file of its own: the cases run side by side
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    const std::string trace =
        ::testing::TempDir() + "table_" + test + "_" + std::to_string(::getpid()) + ".txt";
    platform::open_trace(trace);
    type_keys("\"x\"");
    show_numeric_table();
    platform::close_trace();
    const auto rows = drawn_rows(trace);
    std::remove(trace.c_str());
    EXPECT_EQ(rows.size(), 11u);
    std::array<int, 12> rights{};
    for (const auto& [y, cells] : rows) {
        EXPECT_EQ(cells.size(), 12u) << "row " << y;
        if (cells.size() != 12) continue;
        for (size_t i = 0; i < 12; ++i) {
            const int right = cells[i].x + cells[i].width;
            if (y == FIRST_ROW_Y) rights[i] = right;
            EXPECT_EQ(right, rights[i]) << "column " << i << " row " << y; // right-aligned
            if (i > 0) {
                const Cell& left = cells[i - 1];
                EXPECT_GE(cells[i].ink_left - left.ink_right, gap)
                    << "'" << left.text << "' '" << cells[i].text << "' row " << y;
            }
        }
        EXPECT_GE(cells[0].ink_left, 0);
        EXPECT_LE(rights[11], ui::display.max_x);
    }
    return rights;
}

class TableColumns : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(TableColumns, DemonstrationRun) {
    start_demonstration(GetParam());
    simulate_motion(params, control_program);
    const std::array<int, 12> rights = check_table("demonstration");
    // the columns that fit at their own places stay there: the time and the positions
    EXPECT_EQ(rights[0], OWN_RIGHT[0]);
    EXPECT_EQ(rights[1], OWN_RIGHT[1]);
}

TEST_P(TableColumns, NegativeValuesInEveryColumn) {
    start_demonstration(GetParam());
    simulate_motion(params, control_program);
    // a sign and one digit before the point in every column but the time's: 11 values of 47
    // pixels after the time's 38 leave 639 - 38 - 11 * 47 = 84 pixels of the EGA screen for
    // 11 gaps, so 7 each; the Hercules screen has room for 8
    for (TableRow& r : simulation_record.rows)
        r = {9.999, -1.548, -0.18, -9.999, -1.548, -0.18, -0.125, -1.548};
    for (Sample& s : simulation_record.samples) s.results = {-0.18, -9.999, -1.548, -0.18};
    check_table("negative values", GetParam() ? GAP : 7);
}

TEST_P(TableColumns, PositiveValuesKeepTheirPlaces) {
    start_demonstration(GetParam());
    simulate_motion(params, control_program);
    for (TableRow& r : simulation_record.rows) r = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    for (Sample& s : simulation_record.samples) s.results = {0.5, 0.5, 0.5, 0.5};
    const std::array<int, 12> rights = check_table("positive values");
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(rights[i], OWN_RIGHT[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Cards, TableColumns, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });
