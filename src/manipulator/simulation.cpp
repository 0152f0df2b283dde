#include "manipulator/simulation.hpp"

#include "formula/fast_evaluator.hpp"
#include "machine/graphics.hpp"
#include "manipulator/catch_measure.hpp"
#include "manipulator/control_program.hpp"
#include "manipulator/params.hpp"
#include "manipulator/progress.hpp"
#include "manipulator/run_record.hpp"
#include "manipulator/variant_layout.hpp"
#include "ui/settings.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace manipulator {

SimulationRecord simulation_record;

namespace {

// Wheel heights Rh in pixels.
constexpr int WHEEL_HEIGHT_EGA = 13, WHEEL_HEIGHT_HERCULES = 12;

// The demonstration's part D circles about (-0.3, 0) at 4 rad/s.
constexpr double DEMO_CIRCLE_X = -0.3;
constexpr double DEMO_ANGULAR_SPEED = 4;

// The rails: strips of the guides stay within them.
constexpr int STRIP_THICKNESS_H = 7, STRIP_THICKNESS_V = 10;

// Stops at -32767 rather than -32768, because the lowest 16-bit value is NOT_FINITE and a far-off
// point must not turn into that mark.
int16_t saturate(int v) {
    return static_cast<int16_t>(std::clamp(v, -32767, 32767));
}

using Vec = WorldPoint;

// dir(theta, q): the unit vector at theta turned by q counterclockwise quarter turns.
Vec direction(double c, double s, int quarter_turns) {
    // The mask folds the count into 0..3, so table values need no range check here. Each case
    // swaps and negates the components instead of calling sin and cos again.
    switch (quarter_turns & 3) {
    case 1:
        return {-s, c};
    case 2:
        return {-c, -s};
    case 3:
        return {s, -c};
    default:
        return {c, s};
    }
}

struct Scale {
    int sx, sy;
    PivotPosition pivot;
};

// World y points up and screen y down, hence the minus. One coordinate that is not finite marks
// both, so a half-valid point cannot arise. With the pivot at x 320, a point 0.5 m to the right
// gives 0.5 * 122 = 61 and lands on column 381. The sum is formed in int and saturated afterwards,
// so it cannot wrap.
ScreenPoint screen_point(Vec p, const Scale& scale) {
    const int16_t px = to_pixels(p.x * scale.sx), py = to_pixels(p.y * scale.sy);
    if (px == NOT_FINITE || py == NOT_FINITE) return {NOT_FINITE, NOT_FINITE};
    return {saturate(scale.pivot.x + px), saturate(scale.pivot.y - py)};
}

// The state one step works on: the positions of M and D, the link angles (the formula
// variables, so that the formulas read them), the wheel angle and the time.
struct State {
    double x_M, y_M, x_D, y_D;
    double* phi; // phi[0..2]
    SimulationClock clock;
};

// The demonstration's own formulas for its layout, with ci = cos phi_i, si = sin phi_i.
// Returns the wheel's angular velocity.
double demonstration_results(formula::ValueTable& v, const std::array<double, 4>& c,
                             const std::array<double, 4>& s) {
    const double r1 = v[2], r2 = v[3], r3 = v[4];
    const double phi1 = v[task::SLOT_PHI1], phi2 = v[task::SLOT_PHI1 + 1],
                 phi3 = v[task::SLOT_PHI1 + 2];
    const double v_Mx = v[task::SLOT_V_MX], v_My = v[task::SLOT_V_MY];
    const double omega3 = v_My / ((2 * c[3] + s[3]) * r3);
    const double v_C = v_Mx - omega3 * r3 * (c[3] - 2 * s[3]);
    const double omega1 =
        (omega3 * r3 * std::cos(phi3 - phi2) + v_C * c[2]) / (r1 * std::sin(phi2 - phi1));
    const double omega2 =
        (omega3 * r3 * std::cos(phi3 - phi1) + v_C * c[1]) / (r2 * std::sin(phi1 - phi2));
    v[task::SLOT_OMEGA1Z] = omega1;
    v[task::SLOT_OMEGA2Z] = omega2;
    v[task::SLOT_OMEGA3Z] = omega3;
    v[task::SLOT_V_C] = v_C;
    return -v_C / WHEEL_RADIUS;
}

// The joints from the cosines and sines of the angles (index 1..3), each link from its
// joint along its angle.
std::array<Vec, 5> joints_of(const std::array<double, 4>& c, const std::array<double, 4>& s,
                             const std::array<double, 4>& lengths) {
    const ManipulatorVariant& l = current_layout;
    const std::array<int, 4> from = {0, l.from_joint2, l.from_joint3, l.from_joint4};
    const std::array<int, 4> angle = {1, l.angle_no2, l.angle_no3, l.angle_no4};
    const std::array<int, 4> turns = {l.quarter_turns1, l.quarter_turns2, l.quarter_turns3,
                                      l.quarter_turns4};
    std::array<Vec, 5> joint{};
    // Joints are filled in order, and a link reads its start from those already computed, so a
    // link must start at an earlier joint. joint[0] stays at the origin, which is O. In the
    // demonstration layout links 3 and 4 both start at joint 2, so the chain branches there.
    for (size_t link = 0; link < 4; ++link) {
        const auto a = static_cast<size_t>(angle[link]);
        const Vec d = direction(c[a], s[a], turns[link]);
        const Vec& start = joint[static_cast<size_t>(from[link] & 3)];
        joint[link + 1] = {start.x + lengths[link] * d.x, start.y + lengths[link] * d.y};
    }
    return joint;
}

void record_sample(int k, const State& st, const std::array<double, 4>& c,
                   const std::array<double, 4>& s, const std::array<double, 4>& lengths,
                   const Scale& scale) {
    const formula::ValueTable& v = task::task_values;
    Sample& out = simulation_record.samples[static_cast<size_t>(k)];
    for (int r = 0; r < RESULT_COUNT; ++r)
        out.results[static_cast<size_t>(r)] = v[static_cast<size_t>(task::SLOT_OMEGA1Z + r)];
    if (k % SAMPLES_PER_ROW == 0)
        simulation_record.rows[static_cast<size_t>(k / SAMPLES_PER_ROW)] = {
            st.clock.t,         st.x_M,    st.y_M,    v[task::SLOT_V_MX],
            v[task::SLOT_V_MY], st.phi[0], st.phi[1], st.phi[2]};
    simulation_record.states[static_cast<size_t>(k)] = {
        st.clock.t, st.x_M, st.y_M, v[task::SLOT_V_MX], v[task::SLOT_V_MY], st.phi[0], st.phi[1],
        st.phi[2],  st.x_D, st.y_D};

    const std::array<Vec, 5> joint = joints_of(c, s, lengths);
    for (size_t j = 0; j < joint.size(); ++j) out.joints[j] = screen_point(joint[j], scale);
    out.d = screen_point({st.x_D, st.y_D}, scale);
    out.m = screen_point({st.x_M, st.y_M}, scale);

    const double spoke = SPOKE_FACTOR * WHEEL_RADIUS;
    const double psi = st.clock.psi;
    if (std::isfinite(psi)) {
        const double sp = std::sin(psi), cp = std::cos(psi);
        out.spokes = {static_cast<int16_t>(-to_pixels(spoke * sp * scale.sx)),
                      static_cast<int16_t>(-to_pixels(spoke * cp * scale.sy)),
                      static_cast<int16_t>(-to_pixels(spoke * cp * scale.sx)),
                      to_pixels(spoke * sp * scale.sy)};
    } else {
        out.spokes = {NOT_FINITE, 0, 0, 0};
    }
}

} // namespace

int16_t to_pixels(double v) {
    // Tested before the cast, because converting NaN or an out-of-range value to an integer is
    // undefined. The clamp below handles large finite values for the same reason.
    if (!std::isfinite(v)) return NOT_FINITE;
    return static_cast<int16_t>(std::trunc(std::clamp(v + 0.5, -32767.0, 32767.0)));
}

GuideGeometry guide_geometry(int guide_kind, ScreenPoint c, int wheel_height) {
    GuideGeometry g;
    if (!is_finite(c)) return g;
    const text::Box& rail = ui::rail_limits;
    auto horizontal = [&](int top, int surface_offset) {
        const int y1 = std::clamp(top, int{rail.y1}, rail.y2 - (STRIP_THICKNESS_H - 1));
        g.strips[static_cast<size_t>(g.count++)] = {{60, y1, 580, y1 + STRIP_THICKNESS_H - 1},
                                                    static_cast<int16_t>(y1 + surface_offset),
                                                    true};
    };
    auto vertical = [&](int left, int surface_offset) {
        const int x1 = std::clamp(left, int{rail.x1}, rail.x2 - (STRIP_THICKNESS_V - 1));
        g.strips[static_cast<size_t>(g.count++)] = {{x1, 40, x1 + STRIP_THICKNESS_V - 1, 310},
                                                    static_cast<int16_t>(x1 + surface_offset),
                                                    false};
    };
    switch (guide_kind) {
    case GUIDE_WHEEL_HORIZONTAL: // a floor under the wheel
        horizontal(c.y + wheel_height + 1, 0);
        break;
    case GUIDE_WHEEL_VERTICAL: // a wall right of the wheel
        vertical(c.x + 19, 0);
        break;
    case GUIDE_SLIDER_HORIZONTAL: // a ceiling and a floor
        horizontal(c.y - 13, 6);
        horizontal(c.y + 7, 0);
        break;
    case GUIDE_SLIDER_VERTICAL: // two walls
        vertical(c.x - 19, 9);
        vertical(c.x + 10, 0);
        break;
    default:
        break;
    }
    return g;
}

// Follows from exp(-tau / T) = delta. For delta between 0 and 1 the logarithm is negative and T
// positive: tau = 3 and delta = 0.05 give about 1.0. At delta = 1 the logarithm is 0 and T becomes
// infinite, so the pull towards D vanishes.
double time_constant(const ManipulatorParams& p) {
    return -p.tau / std::log(p.delta);
}

std::array<WorldPoint, 5> link_joints(const double phi[3], const std::array<double, 4>& lengths) {
    std::array<double, 4> c{}, s{};
    // Angles are numbered from 1 as in the layout, so index 0 stays unused and phi[0] goes to
    // index 1.
    for (size_t k = 1; k <= 3; ++k) {
        c[k] = std::cos(phi[k - 1]);
        s[k] = std::sin(phi[k - 1]);
    }
    return joints_of(c, s, lengths);
}

namespace {

// The 201 steps from the parameters p and the control program, in a state of their own;
// only the demonstration changes p (its velocity of D). The record is filled.
void run_steps(ManipulatorParams& p, const ControlProgram& control) {
    formula::ValueTable& v = task::task_values;
    SimulationRecord& rec = simulation_record;
    const bool demonstration = ui::current_variant == 0;
    const int guide_kind = current_layout.guide_kind;

    // h = tau / 200; the y scale in 32-bit integers (87 on EGA, 78 on Hercules).
    const double h = p.sample_step / 2;
    int x_aspect = ui::display.aspect_x, y_aspect = ui::display.aspect_y;
    if (y_aspect <= 0) bgi::getaspectratio(&x_aspect, &y_aspect);
    const Scale scale{SCALE_X, static_cast<int>(int32_t{SCALE_X} * x_aspect / y_aspect),
                      pivot_position};
    rec.guide_kind = guide_kind;
    rec.wheel_height = ui::display.is_hercules ? WHEEL_HEIGHT_HERCULES : WHEEL_HEIGHT_EGA;
    rec.scale_y = scale.sy;
    const double T = time_constant(p);

    progress_open(SIMULATION_STEPS, PROGRESS_SEGMENTS);
    const std::array<double, 4> lengths = compute_link_lengths(p.r1, p.r2, p.r3);
    catch_measure_start(p.r1 + p.r2 + p.r3, guide_kind);
    // The formulas read the link lengths and the current angles in their slots; the angles
    // move there from the start angles of p.
    put_param_slots(p, v);
    double* const phi = &v[task::SLOT_PHI1];
    State st{p.x_M0, p.y_M0, p.x_D0, p.y_D0, phi, simulation_clock};
    double psi_dot = 0;
    // A result that no formula assigns carries nothing over from earlier work.
    for (size_t slot = task::SLOT_OMEGA1Z; slot <= task::SLOT_V_C; ++slot) v[slot] = 0;
    // One program, 201 steps: prepared once for the evaluator's fast form.
    formula::FastProgram program;
    if (control.built)
        formula::prepare_fast_program(program, control.code.data(),
                                      static_cast<int>(control.code.size()),
                                      control.first_free_slot, formula::VALUE_SLOTS);

    for (int i = 0; i < SIMULATION_STEPS; ++i) {
        const std::array<double, 4> c = {std::cos(st.clock.psi), std::cos(phi[0]), std::cos(phi[1]),
                                         std::cos(phi[2])};
        const std::array<double, 4> s = {std::sin(st.clock.psi), std::sin(phi[0]), std::sin(phi[1]),
                                         std::sin(phi[2])};
        if (demonstration) {
            p.v_Dx = -DEMO_ANGULAR_SPEED * st.y_D;
            p.v_Dy = DEMO_ANGULAR_SPEED * (st.x_D - DEMO_CIRCLE_X);
        }
        v[task::SLOT_V_MX] = (st.x_D - st.x_M) / T + p.v_Dx;
        v[task::SLOT_V_MY] = (st.y_D - st.y_M) / T + p.v_Dy;
        if (demonstration) {
            psi_dot = demonstration_results(v, c, s);
        } else if (control.built) {
            formula::run_fast_program(program, v.data());
            if (is_wheel(guide_kind)) psi_dot = -v[task::SLOT_V_C] / WHEEL_RADIUS;
        }
        if (i % 2 == 0) {
            record_sample(i / 2, st, c, s, lengths, scale);
            catch_measure_sample(st.clock.t, joints_of(c, s, lengths), {st.x_M, st.y_M});
        }

        st.x_M += v[task::SLOT_V_MX] * h;
        st.y_M += v[task::SLOT_V_MY] * h;
        st.x_D += p.v_Dx * h;
        st.y_D += p.v_Dy * h;
        for (int k = 0; k < 3; ++k) phi[k] += v[static_cast<size_t>(task::SLOT_OMEGA1Z + k)] * h;
        st.clock.psi += psi_dot * h;
        st.clock.t += h;
        while (i >= progress_threshold()) progress_step();
    }
    // The start angles back in their slots, where the calculator finds them.
    put_param_slots(p, v);
    rec.guide = guide_geometry(guide_kind, rec.samples[0].joints[3], rec.wheel_height);
}

} // namespace

ManipulatorParams simulate_motion(ManipulatorParams p, const ControlProgram& program) {
    const RunInput input = run_input(p);
    run_steps(p, program);
    progress_finish();
    finish_run(input);
    return p;
}

} // namespace manipulator
