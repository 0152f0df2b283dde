/*
 * Turns a simulation run into two outputs: a structured "simulation" event for the platform's
 * record and a CSV table offered for saving. The input parameters are copied by run_input and
 * later passed to finish_run, which writes the event and then hands over a callback that owns a
 * copy of the numbers. The results are read from shared globals such as simulation_record,
 * catch_measure and current_layout, so finish_run must be called while these still describe the
 * same run. results_csv builds the same text at once from what the globals hold at that moment.
 */
#include "manipulator/run_record.hpp"

#include "manipulator/catch_measure.hpp"
#include "manipulator/params.hpp"
#include "manipulator/simulation.hpp"
#include "manipulator/task.hpp"
#include "manipulator/variant_layout.hpp"
#include "platform/record.hpp"
#include "platform/results_file.hpp"
#include "text/readable_text.hpp"
#include "ui/settings.hpp"

#include <cmath>
#include <cstdio>
#include <vector>

namespace manipulator {

namespace {

// The names of the fourteen parameters, by field number from 1.
constexpr std::array<const char*, 14> PARAM_NAMES = {"r1",     "r2",   "r3",    "phi1_0", "phi2_0",
                                                     "phi3_0", "x_M0", "y_M0",  "x_D0",   "y_D0",
                                                     "v_Dx",   "v_Dy", "delta", "tau"};

int variant_number() {
    return ui::current_variant == 0 ? DEMONSTRATION_NUMBER : ui::current_variant;
}

// Seventeen significant digits let a double be read back exactly: 0.1 is written as
// 0.10000000000000001. A value that is not finite gives an empty cell, so the later columns keep
// their places.
std::string cell(double v) {
    if (!std::isfinite(v)) return {};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

void record_run(const RunInput& input) {
    if (!platform::record_enabled()) return;
    std::vector<platform::RecordField> params_fields;
    for (size_t i = 0; i < PARAM_NAMES.size(); ++i)
        params_fields.push_back({PARAM_NAMES[i], platform::json_number(input.params[i])});
    std::vector<platform::RecordField> fields = {
        {"variant", platform::json_integer(variant_number())},
        {"demonstration", platform::json_bool(ui::current_variant == 0)},
        {"params", platform::json_object(params_fields)},
    };
    // The demonstration's formulas are its own; a variant's as the student typed them.
    if (ui::current_variant != 0) {
        std::vector<std::string> formulas;
        // A formula that is empty or has no text is entered as null rather than skipped, so a
        // formula's position in the list still tells which one it is.
        for (const ControlFormula& f : control_formulas)
            formulas.push_back(f.empty || !f.text
                                   ? platform::JSON_NULL
                                   : platform::json_text(text::readable_text(f.text.get())));
        fields.push_back({"formulas", platform::json_list(formulas)});
    }
    // How well the links followed the gripper, measured at every sample of the run.
    fields.push_back({"catch", platform::json_object({
                                   {"tip_gap", platform::json_number(catch_measure.tip_gap)},
                                   {"guide_gap", platform::json_number(catch_measure.guide_gap)},
                                   {"bound", platform::json_number(catch_measure.bound)},
                                   {"follows", platform::json_bool(links_follow(catch_measure))},
                               })});
    platform::record_event("simulation", fields);
}

} // namespace

// Fields are numbered from 1 and the array from 0: field 14, tau, lands in params[13], matching
// its place in PARAM_NAMES.
RunInput run_input(const ManipulatorParams& p) {
    RunInput input;
    for (int n = 1; n <= 14; ++n) input.params[static_cast<size_t>(n - 1)] = param_field(p, n);
    return input;
}

namespace {

// The columns of the results' file, one row a sample, and the letter of v_C's axis.
struct ResultsTable {
    char guide = 'x';
    // The column order is fixed in two places, the row initialiser in results_table and the header
    // in csv_text; change both together.
    std::array<std::array<double, 14>, SAMPLE_COUNT> rows{};
};

ResultsTable results_table() {
    ResultsTable table;
    table.guide = guide_letter(current_layout);
    for (size_t k = 0; k < SAMPLE_COUNT; ++k) {
        const SampleState& s = simulation_record.states[k];
        const auto& r = simulation_record.samples[k].results;
        table.rows[k] = {s.t,    s.x_M,     s.y_M,     s.v_Mx,    s.v_My, s.phi1, s.phi2,
                         s.phi3, r[OMEGA1], r[OMEGA2], r[OMEGA3], r[V_C], s.x_D,  s.y_D};
    }
    return table;
}

std::string csv_text(const ResultsTable& table) {
    std::string out =
        std::string("t,x_M,y_M,v_Mx,v_My,phi1,phi2,phi3,omega1z,omega2z,omega3z,v_C") +
        table.guide + ",x_D,y_D\n";
    for (const auto& row : table.rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += ',';
            out += cell(row[i]);
        }
        out += '\n';
    }
    return out;
}

} // namespace

std::string results_csv() {
    return csv_text(results_table());
}

// The offer is made even when recording is off. The guide letter and variant number are fixed here
// too, along with the numbers.
void finish_run(const RunInput& input) {
    record_run(input);
    // The run's numbers are kept as they are now; their text is made only when saved.
    platform::offer_results([table = results_table()] { return csv_text(table); },
                            variant_number());
}

} // namespace manipulator
