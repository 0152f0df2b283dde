// One whole run of the manipulator's motion (201 steps, the samples, the progress box):
// the demonstration's built-in law against variant 1 driven by the same law typed as the
// four control formulas and evaluated at every step.
#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "formula/parser.hpp"
#include "manipulator/control_program.hpp"
#include "manipulator/params.hpp"
#include "manipulator/simulation.hpp"
#include "manipulator/task.hpp"
#include "manipulator/variant_layout.hpp"
#include "platform/graphics.hpp"
#include "platform/host.hpp"
#include "text/line_buffer.hpp"
#include "ui/panels.hpp"
#include "video/video_state.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace manipulator;

// The demonstration's law for the mechanism of variant 1.
constexpr const char* FORMULAS[4] = {
    "#w#<3z#==v#<My#=/(2cos#f#<3#=+sin#f#<3#=)r#<3#=",
    "v#<Cx#==v#<Mx#=-#w#<3z#=r#<3#=(cos#f#<3#=-2sin#f#<3#=)",
    "#w#<1z#==(#w#<3z#=r#<3#=cos(#f#<3#=-#f#<2#=)+v#<Cx#=cos#f#<2#=)/r#<1#=sin(#f#<2#=-#f#<1#=)",
    "#w#<2z#==(#w#<3z#=r#<3#=cos(#f#<3#=-#f#<1#=)+v#<Cx#=cos#f#<1#=)/r#<2#=sin(#f#<1#=-#f#<2#=)",
};

void start_machine() {
    platform::Host h = platform::host();
    h.display_available = [] { return true; };
    h.open_screen = [](int, int, bool) { return true; };
    platform::install_host(h);
    bgi::set_detected_adapter(false);
    int driver = bgi::EGA, mode = bgi::EGAHI;
    bgi::registerfarbgidriver(&bgi::EGAVGA_driver_far);
    bgi::initgraph(&driver, &mode, "");
    video::init_video_state(false, 639, 349);
    text::init_text_area(639, 349);
    text::allocate_line_buffer(video::vs.bytes_per_row, false);
    app::init_dialog_settings();
}

void start_variant(int variant) {
    start_machine();
    app::current_variant = static_cast<int16_t>(variant);
    init_control_formulas();
    init_formula_variables('x');
    reset_manipulator_params();
    if (variant == 0) return;
    load_variant_layout();
    for (int s = 0; s < 4; ++s) {
        ControlFormula& f = control_formulas[static_cast<size_t>(s)];
        ui::HeapText error;
        int value_count = TASK_VARIABLES, length = 0;
        formula::parse_expression(0, 0, 0, 0, FORMULAS[s], nullptr, task_variables.data(),
                                  TASK_VARIABLES - 1, error, task_values.data(), value_count,
                                  formula::VALUE_SLOTS, f.code, length);
        f.code_length = length;
        f.value_count = value_count;
        f.constants.assign(task_values.begin() + TASK_VARIABLES, task_values.begin() + value_count);
        f.empty = false;
    }
    build_control_program(control_formulas, task_values, control_program);
}

void BM_SimulateDemonstration(benchmark::State& state) {
    start_variant(0);
    for (auto _ : state) {
        simulate_motion();
        reset_manipulator_params(); // the demonstration overwrites the velocity of D
        benchmark::ClobberMemory();
    }
}

void BM_SimulateTypedFormulas(benchmark::State& state) {
    start_variant(1);
    if (!control_program.built) state.SkipWithError("the formulas did not compile");
    for (auto _ : state) {
        simulate_motion();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_SimulateDemonstration)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulateTypedFormulas)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
