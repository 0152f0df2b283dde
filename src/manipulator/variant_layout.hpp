// How the drawn mechanism of the current variant is built, and the part of the simulation
// state that the parameters reset. The table of the thirty variants and the simulation
// itself fill in the rest; the forms read only the guide kind and the varied coordinate.
#pragma once

#include <cstdint>

namespace manipulator {

struct ManipulatorVariant {
    uint8_t len_factor1, quarter_turns1;
    uint8_t from_joint2, angle_no2, len_factor2, quarter_turns2;
    uint8_t from_joint3, angle_no3, len_factor3, quarter_turns3;
    uint8_t from_joint4, angle_no4, len_factor4, quarter_turns4;
    uint8_t guide_kind; // 0, 1 wheel on a horizontal / vertical guide; 4, 5 slider
    uint8_t varied_x;   // 1: the range of D is for x_D0, 0: for y_D0
    int8_t pivot_dx, pivot_dy;
};

// The demonstration variant's mechanism: variant 1 apart from the last three fields.
inline constexpr ManipulatorVariant DEMONSTRATION_LAYOUT = {1, 0, 1, 2, 1, 0, 2, 3, 1,
                                                            1, 2, 3, 2, 0, 0, 1, 0, 0};

// The layout the task runs with; the demonstration's until a variant's layout is loaded.
extern ManipulatorVariant current_layout;

// Odd guide kinds guide C along y: the letter of the result variable v_C and of the
// instruction of the formula menu.
constexpr char guide_letter(const ManipulatorVariant& layout) {
    return (layout.guide_kind & 1) ? 'y' : 'x';
}

// The wheel angle and the time of the simulation: 0 at the start of every run.
struct SimulationClock {
    double psi = 0;
    double t = 0;
};
extern SimulationClock simulation_clock;

} // namespace manipulator
