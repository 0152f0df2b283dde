// The run of the motion: the demonstration's figures computed from the step rule, the
// variant table and the layouts, the guides, the progress bar, the student's program in
// place of the built-in law, and results that are not finite numbers.
#include "manipulator/simulation.hpp"

#include "manipulator/variant_layout.hpp"
#include "support/simulation_run.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace manipulator;
using namespace test_support;

namespace {

constexpr double EPS = 1e-6;

const Sample& sample(int k) {
    return simulation_record.samples[static_cast<size_t>(k)];
}
const TableRow& row(int j) {
    return simulation_record.rows[static_cast<size_t>(j)];
}

void expect_point(ScreenPoint p, int x, int y) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
}

} // namespace

TEST(Simulation, DemonstrationStartsWhereTheStepRuleSays) {
    start_demonstration(false);
    EXPECT_NEAR(time_constant(), 0.297114, EPS);
    simulate_motion(params, control_program);
    EXPECT_NEAR(row(0).v_Mx, 3.228483, EPS);
    EXPECT_NEAR(row(0).v_My, -6.167420, EPS);
    EXPECT_NEAR(sample(0).results[OMEGA1], -8.961361, EPS);
    EXPECT_NEAR(sample(0).results[OMEGA2], -7.643981, EPS);
    EXPECT_NEAR(sample(0).results[OMEGA3], 8.137516, EPS);
    EXPECT_NEAR(sample(0).results[V_C], 8.806293, EPS);
    const double phi0[3] = {0.9, 3.37, 2.87};
    const auto joints = link_joints(phi0, compute_link_lengths(params.r1, params.r2, params.r3));
    EXPECT_NEAR(joints[4].x, -1.113105, EPS); // the tip on the default M
    EXPECT_NEAR(joints[4].y, 0.799922, EPS);
    EXPECT_NEAR(joints[3].x, -0.355205, EPS); // C
    EXPECT_NEAR(joints[3].y, 0.114479, EPS);
    expect_point(sample(0).d, 229, 217);
    expect_point(sample(0).joints[0], 319, 174); // O at the screen centre
    expect_point(sample(0).joints[3], 277, 164);
    expect_point(sample(0).joints[4], 184, 104);
    expect_point(sample(0).m, 184, 104);
    EXPECT_EQ(sample(0).spokes, (std::array<int16_t, 4>{0, -10, -14, 0}));
}

TEST(Simulation, DemonstrationMiddleAndEnd) {
    start_demonstration(false);
    const ManipulatorParams after = simulate_motion(params, control_program);
    // step 100 is sample 50, table row 5
    EXPECT_NEAR(row(5).t, 100 * 1.134 / 200, 1e-12);
    EXPECT_NEAR(row(5).x_M, 0.335289, EPS);
    EXPECT_NEAR(row(5).y_M, 0.166029, EPS);
    EXPECT_NEAR(row(5).phi1, -0.298998, EPS);
    EXPECT_NEAR(row(5).phi2, 1.244030, EPS);
    EXPECT_NEAR(row(5).phi3, 3.559204, EPS);
    EXPECT_NEAR(row(10).t, 1.134, 1e-12); // the last sample at tau
    EXPECT_NEAR(row(10).x_M, -0.742762, EPS);
    EXPECT_NEAR(row(10).y_M, 0.584593, EPS);
    // the velocity of D keeps the last overwrite, from D at step 200 (-0.735023, 0.557029)
    EXPECT_NEAR(after.v_Dx, -4 * 0.557029, 2e-6);
    EXPECT_NEAR(after.v_Dy, 4 * (-0.735023 + 0.3), 2e-6);
    EXPECT_NEAR(after.v_Dx, -2.228117, EPS);
    EXPECT_NEAR(after.v_Dy, -1.740092, EPS);
    // in the parameters the run left; the record it was given is untouched
    EXPECT_EQ(params.v_Dx, 0.232);
    EXPECT_EQ(params.v_Dy, -0.154);
}

TEST(Simulation, ParametersComeOutUnchanged) {
    start_demonstration(false);
    const ManipulatorParams after = simulate_motion(params, control_program);
    for (int n = 1; n <= 14; ++n) {
        const double default_value = task::PARAM_BOUNDS[static_cast<size_t>(n)].default_value;
        EXPECT_EQ(param_field(n), default_value) << n;
        if (n == 11 || n == 12) continue; // the velocity of D
        EXPECT_EQ(param_field(after, n), default_value) << n;
    }
    EXPECT_EQ(simulation_clock.psi, 0);
    EXPECT_EQ(simulation_clock.t, 0);
    // a second run starts from the same state and records the same motion
    const Sample first = sample(100);
    simulate_motion(params, control_program);
    EXPECT_EQ(sample(100).results, first.results);
}

TEST(Simulation, HerculesScale) {
    start_demonstration(true);
    simulate_motion(params, control_program);
    EXPECT_EQ(simulation_record.scale_y, 78);
    EXPECT_EQ(simulation_record.wheel_height, 12);
    // O at the centre of 720 x 348; J3 at (-0.355205, 0.114479)
    expect_point(sample(0).joints[0], 359, 173);
    expect_point(sample(0).joints[3], 359 - 42, 173 - 9);
}

TEST(Simulation, TauOfOneSecond) {
    start_demonstration(false);
    param_field(14) = 1;
    params.sample_step = 0.01;
    simulate_motion(params, control_program);
    for (int j = 0; j < TABLE_ROWS; ++j) EXPECT_NEAR(row(j).t, 0.1 * j, 1e-12);
}

TEST(Simulation, ProgressBarFilledToTheEnd) {
    start_demonstration(false);
    simulate_motion(params, control_program);
    const int cx = ui::display.centre_x;
    for (int x = cx - 113; x <= cx + 116; ++x)
        for (int y = 185; y <= 195; ++y) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(pixel(cx - 114, 190), 0); // the bar's frame, two pixels wide
    EXPECT_EQ(pixel(cx - 115, 190), 0);
    EXPECT_EQ(pixel(cx - 116, 190), 15); // the box's fill
}

TEST(Simulation, VariantTableRows) {
    // rows as the table lists them
    const ManipulatorVariant v2 = variant_row(2);
    EXPECT_EQ(v2.quarter_turns2, 1);
    EXPECT_EQ(v2.from_joint4, 1);
    EXPECT_EQ(v2.guide_kind, 4);
    EXPECT_EQ(v2.pivot_dx, 100);
    EXPECT_EQ(v2.pivot_dy, 85);
    const ManipulatorVariant v14 = variant_row(14);
    EXPECT_EQ(v14.quarter_turns1, 1);
    EXPECT_EQ(v14.from_joint2, 0);
    EXPECT_EQ(v14.from_joint3, 1);
    const ManipulatorVariant v30 = variant_row(30);
    EXPECT_EQ(v30.from_joint4, 3);
    EXPECT_EQ(v30.pivot_dx, -100);
    EXPECT_EQ(v30.pivot_dy, -85);
    EXPECT_EQ(variant_row(6).pivot_dy, -42);
    EXPECT_EQ(variant_row(27).pivot_dx, -100);
    // the demonstration is variant 1 apart from the guide letter's neighbours
    const ManipulatorVariant v1 = variant_row(1);
    EXPECT_EQ(v1.varied_x, 0);
    EXPECT_EQ(v1.pivot_dy, 85);
    int guide_kinds[6] = {};
    for (int v = 1; v <= VARIANT_COUNT; ++v) ++guide_kinds[variant_row(v).guide_kind];
    EXPECT_EQ(guide_kinds[0], 13);
    EXPECT_EQ(guide_kinds[1], 1);
    EXPECT_EQ(guide_kinds[4], 6);
    EXPECT_EQ(guide_kinds[5], 10);
}

TEST(Simulation, LoadedLayoutSetsLetterAndPivot) {
    start_task_screens(false);
    init_formula_variables('x');
    ui::current_variant = 3; // a slider between vertical guides
    load_variant_layout();
    EXPECT_EQ(current_layout.guide_kind, 5);
    EXPECT_EQ(task::task_variables[13].name, "v#<Cy#=");
    EXPECT_EQ(pivot_position.x, 319);
    EXPECT_EQ(pivot_position.y, 174);
    ui::current_variant = 26;
    load_variant_layout();
    EXPECT_EQ(pivot_position.x, 319 + 100);
    EXPECT_EQ(pivot_position.y, 174 - 85);
    // the demonstration's layout brings the letter x back
    ui::current_variant = 0;
    reset_manipulator_params();
    EXPECT_EQ(task::task_variables[13].name, "v#<Cx#=");
    EXPECT_EQ(pivot_position.x, 319);
}

TEST(Simulation, LinkLengthsFollowTheirAngles) {
    start_task_screens(false);
    ui::current_variant = 3; // link 2 twice r1, link 3 r3, link 4 r2
    load_variant_layout();
    const auto l = compute_link_lengths(params.r1, params.r2, params.r3);
    EXPECT_DOUBLE_EQ(l[0], 0.953);
    EXPECT_DOUBLE_EQ(l[1], 2 * 0.953);
    EXPECT_DOUBLE_EQ(l[2], 0.457);
    EXPECT_DOUBLE_EQ(l[3], 0.847);
}

TEST(Simulation, GuidesOfEachKind) {
    start_task_screens(false);
    struct Case {
        int kind;
        std::vector<GuideStrip> strips;
    };
    const ScreenPoint c{300, 150};
    const std::vector<Case> cases = {
        {0, {{60, 164, 580, 170, 164, true}}},                                 // floor, Rh 13
        {1, {{319, 40, 328, 310, 319, false}}},                                // wall on the right
        {4, {{60, 137, 580, 143, 143, true}, {60, 157, 580, 163, 157, true}}}, // ceiling, floor
        {5, {{281, 40, 290, 310, 290, false}, {310, 40, 319, 310, 310, false}}}, // two walls
    };
    for (const Case& k : cases) {
        const GuideGeometry g = guide_geometry(k.kind, c, 13);
        ASSERT_EQ(g.count, static_cast<int>(k.strips.size())) << k.kind;
        for (size_t i = 0; i < k.strips.size(); ++i) {
            const GuideStrip &a = g.strips[i], &b = k.strips[i];
            EXPECT_EQ(std::tie(a.rect.x1, a.rect.y1, a.rect.x2, a.rect.y2, a.surface, a.horizontal),
                      std::tie(b.rect.x1, b.rect.y1, b.rect.x2, b.rect.y2, b.surface, b.horizontal))
                << k.kind << " strip " << i;
        }
    }
    // kept within the rails; none for a point that is not finite
    EXPECT_EQ(guide_geometry(0, {300, 400}, 13).strips[0].rect.y2, 320);
    EXPECT_EQ(guide_geometry(1, {-5000, 100}, 13).strips[0].rect.x1, 40);
    EXPECT_EQ(guide_geometry(0, {NOT_FINITE, NOT_FINITE}, 13).count, 0);
}

TEST(Simulation, ScreenPixelsSaturate) {
    EXPECT_EQ(to_pixels(10.27), 10);
    EXPECT_EQ(to_pixels(-0.4), 0); // trunc(x + 0.5) rounds toward zero
    EXPECT_EQ(to_pixels(-0.6), 0);
    EXPECT_EQ(to_pixels(-1.6), -1);
    EXPECT_EQ(to_pixels(1e9), 32767);
    EXPECT_EQ(to_pixels(-1e9), -32767);
    EXPECT_EQ(to_pixels(INFINITY), NOT_FINITE);
    EXPECT_EQ(to_pixels(NAN), NOT_FINITE);
}

TEST(Simulation, TypedFormulasOfTheDemonstrationsLaw) {
    ASSERT_TRUE(start_variant(false, 1, DEMONSTRATION_FORMULAS));
    const ManipulatorParams after = simulate_motion(params, control_program);
    // D moves at its constant velocity: the closed formulas with v_M of step 0
    const double T = time_constant();
    const double vmx = (-0.748 + 1.113) / T + 0.232, vmy = (-0.5 - 0.8) / T - 0.154;
    const double p1 = 0.9, p2 = 3.37, p3 = 2.87, r1 = 0.953, r2 = 0.847, r3 = 0.457;
    const double w3 = vmy / ((2 * std::cos(p3) + std::sin(p3)) * r3);
    const double vc = vmx - w3 * r3 * (std::cos(p3) - 2 * std::sin(p3));
    const double w1 = (w3 * r3 * std::cos(p3 - p2) + vc * std::cos(p2)) / (r1 * std::sin(p2 - p1));
    const double w2 = (w3 * r3 * std::cos(p3 - p1) + vc * std::cos(p1)) / (r2 * std::sin(p1 - p2));
    EXPECT_NEAR(sample(0).results[OMEGA1], w1, 1e-12);
    EXPECT_NEAR(sample(0).results[OMEGA2], w2, 1e-12);
    EXPECT_NEAR(sample(0).results[OMEGA3], w3, 1e-12);
    EXPECT_NEAR(sample(0).results[V_C], vc, 1e-12);
    // the wheel turns: psi' = -v_C / R, so the spokes of sample 1 have moved
    EXPECT_NE(sample(1).spokes, sample(0).spokes);
    EXPECT_EQ(after.v_Dx, 0.232); // a variant's D keeps its velocity
    // the mechanism follows M: the tip stays on the gripper up to the Euler steps' error
    for (int k = 0; k < SAMPLE_COUNT; ++k) {
        EXPECT_NEAR(sample(k).joints[4].x, sample(k).m.x, 3) << k;
        EXPECT_NEAR(sample(k).joints[4].y, sample(k).m.y, 3) << k;
    }
}

TEST(Simulation, SliderKeepsTheWheelStill) {
    ASSERT_TRUE(
        start_variant(false, 2, {"#w#<1z#==1", "#w#<2z#==-1", "#w#<3z#==0.5", "v#<Cx#==3"}));
    simulate_motion(params, control_program);
    for (int k = 0; k < SAMPLE_COUNT; ++k) ASSERT_EQ(sample(k).spokes, sample(0).spokes) << k;
    EXPECT_EQ(sample(0).spokes, (std::array<int16_t, 4>{0, -10, -14, 0}));
    EXPECT_NEAR(row(10).phi1, 0.9 + 1.134, 1e-9); // omega1z = 1 for the time tau
    EXPECT_EQ(sample(50).results[V_C], 3);
}

TEST(Simulation, UnassignedResultStartsAtZero) {
    ASSERT_TRUE(start_variant(false, 1, {"#w#<1z#==1", "#w#<2z#==2", "#w#<3z#==3", "v#<Cx#==4"}));
    // slot 1 corrected to assign the result of slot 3: omega1z is assigned by no formula
    task::task_variables[10].flags = 0;
    task::task_variables[12].flags = 0;
    ASSERT_TRUE(fill_formula_slot(1, "#w#<3z#==5"));
    ASSERT_EQ(build_control_program(control_formulas, task::task_values, control_program), 0);
    task::task_values[10] = 99; // left by earlier work
    simulate_motion(params, control_program);
    EXPECT_EQ(sample(0).results[OMEGA1], 0);
    EXPECT_EQ(sample(0).results[OMEGA3], 3);
    EXPECT_EQ(row(10).phi1, 0.9);
}

TEST(Simulation, ResultsThatAreNotNumbers) {
    ASSERT_TRUE(start_variant(
        false, 1, {"#w#<1z#==v#<Mx#=/0", "#w#<2z#==sqrt(-1)", "#w#<3z#==ln0", "v#<Cx#==#w#<1z#="}));
    simulate_motion(params, control_program); // all 201 steps
    EXPECT_TRUE(std::isinf(sample(0).results[OMEGA1]));
    EXPECT_TRUE(std::isnan(sample(0).results[OMEGA2]));
    EXPECT_FALSE(is_finite(sample(1).joints[1])); // the angles are no numbers any more
    EXPECT_TRUE(is_finite(sample(0).joints[1]));  // the start still is
    EXPECT_EQ(sample(1).spokes[0], NOT_FINITE);
    EXPECT_TRUE(is_finite(sample(100).m)); // M follows the law whatever the formulas say
    EXPECT_TRUE(std::isfinite(row(10).x_M));
    EXPECT_EQ(task::task_values[task::SLOT_PHI1], 0.9); // the start angle put back
}

TEST(Simulation, TheFormulasReadTheRecordTheRunIsGiven) {
    // a slider (no wheel): the results are the slots the formulas read
    ASSERT_TRUE(start_variant(false, 2,
                              {"#w#<1z#==r#<1#=", "#w#<2z#==#f#<1#=", "#w#<3z#==r#<3#=-r#<2#=",
                               "v#<Cx#==#f#<3#=+#f#<2#="}));
    // the slots hold something else, as a problem run or another record may leave them
    for (size_t slot = task::SLOT_R1; slot <= task::SLOT_PHI3; ++slot)
        task::task_values[slot] = 100;
    ManipulatorParams p;
    p.r1 = 1.2, p.r2 = 0.5, p.r3 = 0.375, p.phi1_0 = 1, p.phi2_0 = 2, p.phi3_0 = 3;
    simulate_motion(p, control_program);
    EXPECT_EQ(sample(0).results[OMEGA1], 1.2);
    EXPECT_EQ(sample(0).results[OMEGA2], 1.0);
    EXPECT_EQ(sample(0).results[OMEGA3], -0.125);
    EXPECT_EQ(sample(0).results[V_C], 5.0);
    // the angles move in their slots from the start angles: phi1 at r1 for the time tau,
    // phi3 at r3 - r2, phi2 at the angle phi1 itself
    EXPECT_NEAR(row(10).phi1, 1 + 1.2 * 1.134, 1e-9);
    EXPECT_NEAR(row(10).phi3, 3 - 0.125 * 1.134, 1e-9);
    EXPECT_NEAR(sample(100).results[OMEGA2], row(10).phi1, 1e-12);
    EXPECT_GT(row(10).phi2, 2 + 1.134);
    // afterwards the slots hold the record's lengths and start angles
    const double slots[] = {1.2, 0.5, 0.375, 1, 2, 3};
    for (size_t i = 0; i < std::size(slots); ++i)
        EXPECT_EQ(task::task_values[task::SLOT_R1 + i], slots[i]) << i;
    // and the form's parameters were not the run's
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(param_field(n), task::PARAM_BOUNDS[static_cast<size_t>(n)].default_value) << n;
}

TEST(Simulation, TwoRecordsTwoRuns) {
    ASSERT_TRUE(start_variant(false, 1, DEMONSTRATION_FORMULAS));
    // the closed formulas of the demonstration's law at step 0 for a record
    const auto law = [](const ManipulatorParams& p) {
        const double T = -p.tau / std::log(p.delta);
        const double vmx = (p.x_D0 - p.x_M0) / T + p.v_Dx, vmy = (p.y_D0 - p.y_M0) / T + p.v_Dy;
        const double p1 = p.phi1_0, p2 = p.phi2_0, p3 = p.phi3_0;
        const double w3 = vmy / ((2 * std::cos(p3) + std::sin(p3)) * p.r3);
        const double vc = vmx - w3 * p.r3 * (std::cos(p3) - 2 * std::sin(p3));
        const double w1 =
            (w3 * p.r3 * std::cos(p3 - p2) + vc * std::cos(p2)) / (p.r1 * std::sin(p2 - p1));
        const double w2 =
            (w3 * p.r3 * std::cos(p3 - p1) + vc * std::cos(p1)) / (p.r2 * std::sin(p1 - p2));
        return std::array<double, RESULT_COUNT>{w1, w2, w3, vc};
    };
    ManipulatorParams a, b;
    b.r1 = 1.1, b.r2 = 0.9, b.r3 = 0.6, b.phi1_0 = 1.2, b.phi2_0 = 3.1, b.phi3_0 = 2.5;
    b.x_M0 = -1.2, b.y_M0 = 1, b.delta = 0.05, b.tau = 1.5, b.sample_step = 0.015;
    simulate_motion(a, control_program);
    const SimulationRecord first = simulation_record;
    simulate_motion(b, control_program);
    const SimulationRecord second = simulation_record;
    for (int r = 0; r < RESULT_COUNT; ++r) {
        const auto i = static_cast<size_t>(r);
        EXPECT_NEAR(first.samples[0].results[i], law(a)[i], 1e-12) << r;
        EXPECT_NEAR(second.samples[0].results[i], law(b)[i], 1e-12) << r;
        EXPECT_NE(first.samples[0].results[i], second.samples[0].results[i]) << r;
    }
    EXPECT_NEAR(second.rows[10].t, 1.5, 1e-12);
    EXPECT_EQ(second.rows[0].phi1, 1.2);
    // the first record again: the same motion as its first run, whatever ran in between
    simulate_motion(a, control_program);
    for (size_t k = 0; k < SAMPLE_COUNT; ++k) {
        ASSERT_EQ(simulation_record.samples[k].results, first.samples[k].results) << k;
        ASSERT_EQ(simulation_record.states[k].phi3, first.states[k].phi3) << k;
    }
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(param_field(n), task::PARAM_BOUNDS[static_cast<size_t>(n)].default_value) << n;
}
