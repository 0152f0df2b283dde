// What a run of the simulation leaves outside the screen: its event in the session record
// (the variant, the fourteen parameters, the four formulas as typed) and its samples as the
// text of a CSV file, offered for saving (--results-csv, F11 in the window).
#pragma once

#include <array>
#include <string>

namespace manipulator {

struct ManipulatorParams;

// The parameters as a run starts, in the order of their field numbers.
struct RunInput {
    std::array<double, 14> params{};
};
RunInput run_input(const ManipulatorParams& p);

// A finished run: its event in the record, its samples offered as a CSV file.
void finish_run(const RunInput& input);

// The samples of simulation_record: a header of plain names, then one row per sample (t,
// the quantities of the table, x_D and y_D), numbers with %.17g and a dot, a value that is
// not a finite number as an empty cell.
std::string results_csv();

} // namespace manipulator
