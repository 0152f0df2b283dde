// The catch measured during a run: the demonstration's own Euler drift, one variant of each
// kind of guide with control formulas derived from its layout, wrong formulas, and the
// measure and the box's lines on samples made by hand.
#include "manipulator/catch_measure.hpp"

#include "host/picture.hpp"
#include "manipulator/animation.hpp"
#include "manipulator/params.hpp"
#include "manipulator/variant_layout.hpp"
#include "support/english_screens.hpp"
#include "support/simulation_run.hpp"
#include "text/strings.hpp"
#include "video/raster.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace manipulator;
using namespace test_support;
using namespace text::literals;

namespace {

double reach() {
    return params.r1 + params.r2 + params.r3;
}

// M put on the tip of the arm at the start, as a student enters x_M(0) and y_M(0).
void gripper_on_the_tip() {
    const double phi0[3] = {params.phi1_0, params.phi2_0, params.phi3_0};
    const auto j = link_joints(phi0, compute_link_lengths(params.r1, params.r2, params.r3));
    params.x_M0 = j[4].x;
    params.y_M0 = j[4].y;
}

// Control formulas derived from the layouts. With ci = cos phi_i, si = sin phi_i and
// u(phi) = (-sin phi, cos phi), the velocity of a joint is the sum over the links before it
// of omega_k L_k u(phi_k) turned by the link's quarter turns; the tip J4 must move with M,
// and C = J3 along its guide with v_C.
//
// Variant 16 (a wheel on a vertical guide): J3 = J2 - r3 (c3, s3), J4 = J2 + r3 (c3, s3), so
// J4 - J3 moves with 2 omega3 r3 (-s3, c3) = v_M - (0, v_C); J2 from the components of
// v_J3 + omega3 r3 (-s3, c3) across the first two links.
const std::array<const char*, 4> VARIANT_16 = {
    "#w#<3z#==-v#<Mx#=/2r#<3#=sin#f#<3#=",
    "v#<Cy#==v#<My#=-2#w#<3z#=r#<3#=cos#f#<3#=",
    "#w#<1z#==(#w#<3z#=r#<3#=sin(#f#<2#=-#f#<3#=)+v#<Cy#=sin#f#<2#=)/r#<1#=sin(#f#<2#=-#f#<1#=)",
    "#w#<2z#==(#w#<3z#=r#<3#=sin(#f#<1#=-#f#<3#=)+v#<Cy#=sin#f#<1#=)/r#<2#=sin(#f#<1#=-#f#<2#=)",
};
// Variant 10 (a slider between horizontal guides): J4 = J1 + 2 r2 (-s2, c2) follows M through
// the first two links alone; then C = J2 + r3 (c3, s3) is kept at its height by omega3.
const std::array<const char*, 4> VARIANT_10 = {
    "#w#<1z#==(v#<My#=cos#f#<2#=-v#<Mx#=sin#f#<2#=)/r#<1#=cos(#f#<1#=-#f#<2#=)",
    "#w#<2z#==-(v#<Mx#=cos#f#<1#=+v#<My#=sin#f#<1#=)/2r#<2#=cos(#f#<1#=-#f#<2#=)",
    "#w#<3z#==-(#w#<1z#=r#<1#=cos#f#<1#=+#w#<2z#=r#<2#=cos#f#<2#=)/r#<3#=cos#f#<3#=",
    "v#<Cx#==-(#w#<1z#=r#<1#=sin#f#<1#=+#w#<2z#=r#<2#=sin#f#<2#=+#w#<3z#=r#<3#=sin#f#<3#=)",
};
// Variant 9 (a slider between vertical guides), the demonstration's mechanism: J4 - J3
// moves with omega3 r3 (c3 - 2 s3, 2 c3 + s3) = v_M - (0, v_C).
const std::array<const char*, 4> VARIANT_9 = {
    "#w#<3z#==v#<Mx#=/(cos#f#<3#=-2sin#f#<3#=)r#<3#=",
    "v#<Cy#==v#<My#=-#w#<3z#=r#<3#=(2cos#f#<3#=+sin#f#<3#=)",
    "#w#<1z#==(#w#<3z#=r#<3#=cos(#f#<3#=-#f#<2#=)+v#<Cy#=sin#f#<2#=)/r#<1#=sin(#f#<2#=-#f#<1#=)",
    "#w#<2z#==(#w#<3z#=r#<3#=cos(#f#<3#=-#f#<1#=)+v#<Cy#=sin#f#<1#=)/r#<2#=sin(#f#<1#=-#f#<2#=)",
};

class CatchOnCards : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(CatchOnCards, TheDemonstrationsDriftStaysWithinTheBound) {
    start_demonstration(GetParam());
    simulate_motion(params, control_program);
    const CatchMeasure& c = catch_measure;
    EXPECT_EQ(c.samples, SAMPLE_COUNT);
    EXPECT_NEAR(c.bound, CATCH_BOUND_SHARE * reach(), 1e-12);
    // The tip starts within 0.001 m of M; Euler's steps then drift it away a little.
    EXPECT_GT(c.tip_gap, 0.01);
    EXPECT_LT(c.tip_gap, c.bound);
    EXPECT_GT(c.guide_gap, 0.001);
    EXPECT_LT(c.guide_gap, c.bound);
    EXPECT_TRUE(links_follow(c));
}

TEST_P(CatchOnCards, RightFormulasOfEachKindOfGuideFollow) {
    struct Run {
        int variant;
        const std::array<const char*, 4>* formulas;
        double phi1_0, phi2_0; // NAN: the default
    };
    const Run runs[] = {
        {1, &DEMONSTRATION_FORMULAS, NAN, NAN}, // a wheel on a horizontal guide
        {16, &VARIANT_16, NAN, NAN},
        // From the defaults the tip's way to D crosses the circle where the first two links
        // fold (cos(phi1 - phi2) = 0), which no formulas get through: a start away from it.
        {10, &VARIANT_10, 1.5, 2.5},
        {9, &VARIANT_9, NAN, NAN},
    };
    for (const Run& run : runs) {
        ASSERT_TRUE(start_variant(GetParam(), run.variant, *run.formulas)) << run.variant;
        if (!std::isnan(run.phi1_0)) params.phi1_0 = run.phi1_0;
        if (!std::isnan(run.phi2_0)) params.phi2_0 = run.phi2_0;
        gripper_on_the_tip();
        simulate_motion(params, control_program);
        EXPECT_TRUE(links_follow(catch_measure))
            << "variant " << run.variant << ": " << catch_measure.tip_gap << " "
            << catch_measure.guide_gap;
    }
}

TEST_P(CatchOnCards, WrongFormulasLeave) {
    // The demonstration's law with the sign of omega3 turned: the tip leaves at once.
    std::array<const char*, 4> sign = DEMONSTRATION_FORMULAS;
    sign[0] = "#w#<3z#==-v#<My#=/(2cos#f#<3#=+sin#f#<3#=)r#<3#=";
    ASSERT_TRUE(start_variant(GetParam(), 1, sign));
    simulate_motion(params, control_program);
    EXPECT_FALSE(links_follow(catch_measure));
    EXPECT_GT(catch_measure.tip_left_at, 0);
    EXPECT_GT(catch_measure.tip_gap, 10 * catch_measure.bound);
    // Links that never move: C stays on its guide, the tip stays behind.
    ASSERT_TRUE(
        start_variant(GetParam(), 1, {"#w#<1z#==0", "#w#<2z#==0", "#w#<3z#==0", "v#<Cx#==0"}));
    simulate_motion(params, control_program);
    EXPECT_GT(catch_measure.tip_left_at, 0);
    EXPECT_EQ(catch_measure.guide_left_at, NEVER_LEFT);
    EXPECT_EQ(catch_measure.guide_gap, 0);
    // omega1 of variant 9 written as for a horizontal guide (cos phi2 for sin phi2): C
    // leaves its vertical guide.
    std::array<const char*, 4> guide = VARIANT_9;
    guide[2] = "#w#<1z#==(#w#<3z#=r#<3#=cos(#f#<3#=-#f#<2#=)+v#<Cy#=cos#f#<2#=)/"
               "r#<1#=sin(#f#<2#=-#f#<1#=)";
    ASSERT_TRUE(start_variant(GetParam(), 9, guide));
    gripper_on_the_tip();
    simulate_motion(params, control_program);
    EXPECT_GT(catch_measure.guide_left_at, 0);
}

TEST(CatchMeasure, TheLargestDistancesAndTheFirstTimesBeyondTheBound) {
    // Reach 1 m: the bound is CATCH_BOUND_SHARE m. Joints J3 = C and J4 = the tip.
    const double b = CATCH_BOUND_SHARE;
    auto joints = [](WorldPoint c, WorldPoint tip) {
        return std::array<WorldPoint, 5>{{{0, 0}, {0, 0}, {0, 0}, c, tip}};
    };
    catch_measure_start(1.0, GUIDE_SLIDER_HORIZONTAL); // C guided along x
    catch_measure_sample(0.0, joints({0.5, 0.2}, {1, 1}), {1, 1});
    catch_measure_sample(0.1, joints({0.9, 0.2 + b / 2}, {1, 1}), {1 + 0.59 * b, 1 + 0.79 * b});
    EXPECT_TRUE(links_follow(catch_measure)); // at the bound, not beyond
    catch_measure_sample(0.2, joints({0.1, 0.2 - 2 * b}, {1, 1}), {1, 1 + 3 * b});
    catch_measure_sample(0.3, joints({0.1, 0.2}, {1, 1}), {1, 1 + 2 * b});
    EXPECT_NEAR(catch_measure.tip_gap, 3 * b, 1e-12);
    EXPECT_NEAR(catch_measure.guide_gap, 2 * b, 1e-12); // x along the guide does not count
    EXPECT_EQ(catch_measure.tip_left_at, 0.2);
    EXPECT_EQ(catch_measure.guide_left_at, 0.2);

    catch_measure_start(1.0, GUIDE_WHEEL_VERTICAL); // C guided along y
    catch_measure_sample(0.0, joints({0.5, 0.2}, {1, 1}), {1, 1});
    catch_measure_sample(0.1, joints({0.5, 5.0}, {1, 1}), {1, 1});
    EXPECT_TRUE(links_follow(catch_measure));
    catch_measure_sample(0.4, joints({0.5 + 1.5 * b, 5.0}, {1, 1}), {1, 1});
    EXPECT_EQ(catch_measure.guide_left_at, 0.4);
    EXPECT_EQ(catch_measure.tip_left_at, NEVER_LEFT);

    // A distance that is no number leaves at once.
    catch_measure_start(1.0, GUIDE_WHEEL_HORIZONTAL);
    catch_measure_sample(0.0, joints({0, 0}, {1, 1}), {1, 1});
    catch_measure_sample(0.5, joints({0, 0}, {NAN, 1}), {1, 1});
    EXPECT_EQ(catch_measure.tip_left_at, 0.5);
}

TEST(CatchMeasure, TheBoxSaysWhetherAndWhenTheLinksLeft) {
    CatchMeasure c;
    c.bound = 0.06;
    c.tip_gap = 0.0304;
    c.guide_gap = 0.01949;
    auto lines = catch_box_lines(c);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Наибольший отход конца звена 3 от схвата M^2: 0.030 м"_cp);
    EXPECT_EQ(lines[1], "Наибольший отход точки C от направляющей^2: 0.019 м"_cp);
    EXPECT_EQ(lines[2], "Звенья следуют за схватом^2."_cp);
    c.tip_gap = 1.2051;
    c.tip_left_at = 0.01134;
    c.tip_reached = true;
    lines = catch_box_lines(c);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Наибольший отход конца звена 3 от схвата M^2: 1.205 м"_cp);
    EXPECT_EQ(lines[2], "Звено 3 отходит от схвата при t = 0.01 с^2."_cp);
    c.guide_gap = HUGE_VAL;
    c.guide_left_at = 0.25;
    lines = catch_box_lines(c);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Наибольший отход точки C от направляющей^2: ******* м"_cp);
    EXPECT_EQ(lines[3], "Точка C уходит с направляющей при t = 0.25 с^2."_cp);
}

TEST(CatchMeasure, TheBoxInEnglish) {
    const EnglishScreens english;
    CatchMeasure c;
    c.bound = 0.06;
    c.tip_gap = 0.0304;
    c.guide_gap = 0.01949;
    auto lines = catch_box_lines(c);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Largest deviation of the end of link 3 from gripper M: 0.030 m");
    EXPECT_EQ(lines[1], "Largest deviation of point C from the guide: 0.019 m");
    EXPECT_EQ(lines[2], "The links follow the gripper.");
    c.tip_gap = HUGE_VAL;
    c.tip_left_at = 0.01134;
    c.tip_reached = true;
    c.guide_left_at = 0.25;
    lines = catch_box_lines(c);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Largest deviation of the end of link 3 from gripper M: ******* m");
    EXPECT_EQ(lines[2], "Link 3 leaves the gripper at t = 0.01 s.");
    EXPECT_EQ(lines[3], "Point C leaves the guide at t = 0.25 s.");
    c.tip_reached = false;
    lines = catch_box_lines(c);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "The end of link 3 does not reach gripper M.");
}

TEST(CatchMeasure, ALinksEndThatNeverComesNearMDoesNotReachIt) {
    // The end starts beyond the bound and stays there: it never reached M.
    catch_measure_start(1.0, GUIDE_SLIDER_HORIZONTAL);
    const std::array<WorldPoint, 5> joints{{{0, 0}, {0, 0}, {0, 0}, {0.5, 0.2}, {1, 1}}};
    for (double t : {0.0, 0.1, 0.2}) catch_measure_sample(t, joints, {1 + 40 * t + 0.5, 1});
    EXPECT_FALSE(catch_measure.tip_reached);
    EXPECT_EQ(catch_measure.tip_left_at, 0.0);
    std::vector<std::string> lines = catch_box_lines(catch_measure);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "Конец звена 3 не достигает схвата M^2."_cp);
    // Within the bound once, then away: it left.
    catch_measure_sample(0.3, joints, {1, 1});
    catch_measure_sample(0.4, joints, {2, 1});
    lines = catch_box_lines(catch_measure);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "Звено 3 отходит от схвата при t = 0.00 с^2."_cp);
}

TEST_P(CatchOnCards, Variant3AtItsDefaultsStartsAwayFromMAndNeverReachesIt) {
    ASSERT_TRUE(
        start_variant(GetParam(), 3, {"#w#<1z#==0", "#w#<2z#==0", "#w#<3z#==0", "v#<Cy#==0"}));
    simulate_motion(params, control_program);
    EXPECT_GT(catch_measure.tip_gap, 1.2);
    EXPECT_FALSE(catch_measure.tip_reached);
    const std::vector<std::string> lines = catch_box_lines(catch_measure);
    EXPECT_EQ(lines.back(), "Конец звена 3 не достигает схвата M^2."_cp);
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("отходит"_cp) != std::string::npos; }),
              0);
}

TEST_P(CatchOnCards, TheBoxStandsOverTheLastFrameAndPutsItBack) {
    start_demonstration(GetParam());
    simulate_motion(params, control_program);
    type_keys("\"x\"");
    run_animation();
    const platform::Picture before = platform::capture_page(GetParam(), 0);
    bool shown = false;
    at_key_waits({{1, [&] {
                       // the box differs from the frame under it
                       shown = platform::capture_page(GetParam(), 0).pixels != before.pixels;
                   }}});
    type_keys("\"x\"");
    show_catch_box();
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_TRUE(shown);
    EXPECT_EQ(platform::capture_page(GetParam(), 0).pixels, before.pixels);
    if (!GetParam()) video::set_plane_mask(15);
}

INSTANTIATE_TEST_SUITE_P(Cards, CatchOnCards, ::testing::Values(false, true),
                         [](const auto& card) { return card.param ? "Hercules" : "EGA"; });
