// One whole run of the manipulator's motion (201 steps, the samples, the progress box):
// the demonstration's built-in law against variant 1 driven by the same law typed as the
// four control formulas and evaluated at every step; the progress box alone (opened as a
// run opens it, so put back as it was drawn, and drawn anew); and the same Euler loop over
// the same law in plain C++. After the table the figures of a run are printed side by
// side: with the box, without it (the run less the box alone) and in plain C++.
// On a busy machine: --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// (the medians are then printed).
#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "formula/parser.hpp"
#include "machine/graphics.hpp"
#include "manipulator/control_program.hpp"
#include "manipulator/params.hpp"
#include "manipulator/progress.hpp"
#include "manipulator/simulation.hpp"
#include "manipulator/task.hpp"
#include "manipulator/variant_layout.hpp"
#include "platform/host.hpp"
#include "text/heap_text.hpp"
#include "text/line_buffer.hpp"
#include "ui/panels.hpp"
#include "video/video_state.hpp"

#include "median_reporter.hpp"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

using namespace manipulator;

// The program the benchmarks' formulas are joined into.
ControlProgram control_program;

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
    ui::current_variant = static_cast<int16_t>(variant);
    init_control_formulas();
    init_formula_variables('x');
    reset_manipulator_params();
    if (variant == 0) return;
    load_variant_layout();
    for (int s = 0; s < 4; ++s) {
        ControlFormula& f = control_formulas[static_cast<size_t>(s)];
        text::HeapText error;
        int value_count = task::TASK_VARIABLES, length = 0;
        formula::parse_expression({0, 0, 0, 0}, FORMULAS[s], nullptr, task::task_variables.data(),
                                  task::TASK_VARIABLES - 1, error, task::task_values.data(),
                                  value_count, formula::VALUE_SLOTS, f.code, length);
        f.code_length = length;
        f.value_count = value_count;
        f.constants.assign(task::task_values.begin() + task::TASK_VARIABLES,
                           task::task_values.begin() + value_count);
        f.empty = false;
    }
    build_control_program(control_formulas, task::task_values, control_program);
}

void BM_SimulateDemonstration(benchmark::State& state) {
    start_variant(0);
    for (auto _ : state) {
        simulate_motion(params, control_program);
        reset_manipulator_params(); // the demonstration overwrites the velocity of D
        benchmark::ClobberMemory();
    }
}

void BM_SimulateTypedFormulas(benchmark::State& state) {
    start_variant(1);
    if (!control_program.built) state.SkipWithError("the formulas did not compile");
    for (auto _ : state) {
        simulate_motion(params, control_program);
        benchmark::ClobberMemory();
    }
}

// The box as a run draws it: opened, its ten segments filled as the steps go by, finished.
void progress_run() {
    progress_open(SIMULATION_STEPS, PROGRESS_SEGMENTS);
    for (int i = 0; i < SIMULATION_STEPS; ++i)
        while (i >= progress_threshold()) progress_step();
    progress_finish();
}

void BM_ProgressBox(benchmark::State& state) {
    start_variant(1);
    for (auto _ : state) {
        progress_run();
        benchmark::ClobberMemory();
    }
}

// Drawn anew every time: the pages alternate, so the box drawn last is never the one to
// put back.
void BM_ProgressBoxDrawn(benchmark::State& state) {
    start_variant(1);
    int page = 0;
    for (auto _ : state) {
        video::select_draw_page(page);
        bgi::setactivepage(page);
        progress_run();
        page = 1 - page;
        benchmark::ClobberMemory();
    }
    video::select_draw_page(0);
    bgi::setactivepage(0);
}

// ---- The same run in plain C++ ----

struct PlainSample {
    std::array<double, 4> results;
    std::array<int16_t, 14> screen; // D, J1..J4, M as x, y; the four spoke offsets
};

int16_t pixels(double v) {
    return static_cast<int16_t>(std::trunc(v + 0.5));
}

// simulate_motion's loop for variant 1's layout and the demonstration's law, written out:
// the angles' sines and cosines, the commanded velocity, the law, the samples (joints and
// screen positions at every second step), the Euler step.
void plain_run(std::array<PlainSample, 101>& out) {
    const ManipulatorParams& p = params;
    const double r1 = p.r1, r2 = p.r2, r3 = p.r3;
    const double h = p.sample_step / 2, T = -p.tau / std::log(p.delta);
    const int sx = SCALE_X, sy = SCALE_X * 100 / 140; // EGA's aspect
    const int ox = 320, oy = 175 + 85;
    double x_M = p.x_M0, y_M = p.y_M0, x_D = p.x_D0, y_D = p.y_D0;
    double phi1 = p.phi1_0, phi2 = p.phi2_0, phi3 = p.phi3_0, psi = 0, t = 0;
    const double v_Dx = p.v_Dx, v_Dy = p.v_Dy;
    for (int i = 0; i < SIMULATION_STEPS; ++i) {
        const double c1 = std::cos(phi1), s1 = std::sin(phi1), c2 = std::cos(phi2),
                     s2 = std::sin(phi2), c3 = std::cos(phi3), s3 = std::sin(phi3);
        const double v_Mx = (x_D - x_M) / T + v_Dx, v_My = (y_D - y_M) / T + v_Dy;
        const double w3 = v_My / ((2 * c3 + s3) * r3);
        const double v_C = v_Mx - w3 * r3 * (c3 - 2 * s3);
        const double w1 =
            (w3 * r3 * std::cos(phi3 - phi2) + v_C * c2) / (r1 * std::sin(phi2 - phi1));
        const double w2 =
            (w3 * r3 * std::cos(phi3 - phi1) + v_C * c1) / (r2 * std::sin(phi1 - phi2));
        const double psi_dot = -v_C / WHEEL_RADIUS;
        if (i % 2 == 0) {
            PlainSample& o = out[static_cast<size_t>(i / 2)];
            o.results = {w1, w2, w3, v_C};
            const double j1x = r1 * c1, j1y = r1 * s1;
            const double j2x = j1x + r2 * c2, j2y = j1y + r2 * s2;
            const double j3x = j2x - r3 * s3, j3y = j2y + r3 * c3;
            const double j4x = j2x + 2 * r3 * c3, j4y = j2y + 2 * r3 * s3;
            const double xs[6] = {x_D, j1x, j2x, j3x, j4x, x_M};
            const double ys[6] = {y_D, j1y, j2y, j3y, j4y, y_M};
            for (size_t k = 0; k < 6; ++k) {
                o.screen[2 * k] = static_cast<int16_t>(ox + pixels(xs[k] * sx));
                o.screen[2 * k + 1] = static_cast<int16_t>(oy - pixels(ys[k] * sy));
            }
            const double spoke = SPOKE_FACTOR * WHEEL_RADIUS, sp = std::sin(psi),
                         cp = std::cos(psi);
            o.screen[12] = static_cast<int16_t>(-pixels(spoke * sp * sx));
            o.screen[13] = static_cast<int16_t>(-pixels(spoke * cp * sy));
        }
        x_M += v_Mx * h;
        y_M += v_My * h;
        x_D += v_Dx * h;
        y_D += v_Dy * h;
        phi1 += w1 * h;
        phi2 += w2 * h;
        phi3 += w3 * h;
        psi += psi_dot * h;
        t += h;
    }
    benchmark::DoNotOptimize(t);
}

void BM_SimulatePlain(benchmark::State& state) {
    start_variant(1);
    std::array<PlainSample, 101> out{};
    for (auto _ : state) {
        plain_run(out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

// The run's figures after the table are read from the kept times (microseconds).
class RunReporter : public MedianReporter {
  public:
    double time(const char* name) const { return kept(name); }
};

} // namespace

int main(int argc, char** argv) {
    struct Named {
        const char* name;
        void (*run)(benchmark::State&);
    };
    constexpr Named BENCHMARKS[] = {{"demonstration", BM_SimulateDemonstration},
                                    {"typed formulas", BM_SimulateTypedFormulas},
                                    {"box", BM_ProgressBox},
                                    {"box drawn", BM_ProgressBoxDrawn},
                                    {"plain C++", BM_SimulatePlain}};
    for (const auto& [name, f] : BENCHMARKS)
        benchmark::RegisterBenchmark(name, f)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    RunReporter r;
    benchmark::RunSpecifiedBenchmarks(&r);
    const double run = r.time("typed formulas"), box = r.time("box");
    std::printf("\n%-34s %9s\n", "one run of 201 steps (variant 1)", "us");
    std::printf("%-34s %9.2f\n", "with the progress box", run);
    std::printf("%-34s %9.2f\n", "without it (less the box alone)", run - box);
    std::printf("%-34s %9.2f\n", "the same loop in plain C++", r.time("plain C++"));
    std::printf("%-34s %9.2f\n", "the box alone", box);
    std::printf("%-34s %9.2f\n", "the box drawn anew", r.time("box drawn"));
    benchmark::Shutdown();
    return 0;
}
