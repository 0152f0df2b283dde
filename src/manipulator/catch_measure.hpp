// The manipulator's catch measured (the port's --hints): at every sample of a run, how far
// the end of the third link, placed by the link angles and lengths, is from the gripper M,
// and how far the guided point C is from its guide; after the animation one box with the
// largest of each and whether the links followed the gripper.
#pragma once

#include "manipulator/simulation.hpp"

#include <array>
#include <string>
#include <vector>

namespace manipulator {

// Set by the port's --hints: the box is shown after the animation.
extern bool catch_box_enabled;

// The links follow while both distances stay within this share of r1 + r2 + r3: clear of
// the explicit Euler drift of right formulas (up to about 2.2 % of it in a run of the
// defaults) and far below the gaps of wrong ones (15 % and more).
inline constexpr double CATCH_BOUND_SHARE = 0.03;
inline constexpr double NEVER_LEFT = -1;

struct CatchMeasure {
    double bound = 0;                // metres
    double tip_gap = 0;              // the largest distance of the link's end from M
    double guide_gap = 0;            // the largest distance of C from its guide
    double tip_left_at = NEVER_LEFT; // the first time beyond the bound
    double guide_left_at = NEVER_LEFT;
    bool tip_reached = false; // the link's end was within the bound of M at some sample
    int guide_kind = 0;
    WorldPoint guide_at{}; // C at the first sample: its guide runs through it
    int samples = 0;
};
extern CatchMeasure catch_measure;

// A new run of a mechanism of reach r1 + r2 + r3 on a guide of the given kind.
void catch_measure_start(double reach, int guide_kind);
// One sample at time t: the joints of the link angles (J3 = C, J4 the link's end) and M.
void catch_measure_sample(double t, const std::array<WorldPoint, 5>& joints, WorldPoint m);
// Whether both distances stayed within the bound over the whole run.
bool links_follow(const CatchMeasure& c);

// The lines of the box, in the markup of the screen texts.
std::vector<std::string> catch_box_lines(const CatchMeasure& c);
// The box over the last frame of the animation, until a key.
void show_catch_box();

} // namespace manipulator
