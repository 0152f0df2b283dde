// How the drawn mechanism of the current variant is built: the table of the thirty
// variants, the demonstration's own layout, the pivot's place on the screen and the
// drawing lengths of the four links.
#pragma once

#include <array>
#include <cstdint>

namespace manipulator {

// The drawn mechanism is a chain of joints J0 (the fixed pivot O) to J4; J3 is the guided
// point C, J4 the tip of the arm. Link k starts at joint from_joint k, follows the link
// angle angle_no k (and its length r), is drawn len_factor k times as long and turned by
// quarter_turns k counterclockwise quarter turns. Link 1 starts at O and follows phi1, r1.
struct ManipulatorVariant {
    uint8_t len_factor1, quarter_turns1;
    uint8_t from_joint2, angle_no2, len_factor2, quarter_turns2;
    uint8_t from_joint3, angle_no3, len_factor3, quarter_turns3;
    uint8_t from_joint4, angle_no4, len_factor4, quarter_turns4;
    uint8_t guide_kind;        // 0, 1 wheel on a horizontal / vertical guide; 4, 5 slider
    uint8_t varied_x;          // 1: the range of D is for x_D0, 0: for y_D0
    int8_t pivot_dx, pivot_dy; // screen offset of O from the screen centre (y down)
};

// Guide kinds.
inline constexpr int GUIDE_WHEEL_HORIZONTAL = 0;
inline constexpr int GUIDE_WHEEL_VERTICAL = 1;
inline constexpr int GUIDE_SLIDER_HORIZONTAL = 4;
inline constexpr int GUIDE_SLIDER_VERTICAL = 5;
constexpr bool is_wheel(int guide_kind) {
    return guide_kind < GUIDE_SLIDER_HORIZONTAL;
}
// Odd kinds guide C along y.
constexpr bool guided_along_y(int guide_kind) {
    return (guide_kind & 1) != 0;
}

inline constexpr int VARIANT_COUNT = 30;

// The layouts of variants 1 to 30, column by column: each array holds one field of every
// variant, variant v at index v - 1.
struct VariantColumns {
    std::array<uint8_t, VARIANT_COUNT> len_factor1, quarter_turns1;
    std::array<uint8_t, VARIANT_COUNT> from_joint2, angle_no2, len_factor2, quarter_turns2;
    std::array<uint8_t, VARIANT_COUNT> from_joint3, angle_no3, len_factor3, quarter_turns3;
    std::array<uint8_t, VARIANT_COUNT> from_joint4, angle_no4, len_factor4, quarter_turns4;
    std::array<uint8_t, VARIANT_COUNT> guide_kind, varied_x;
    std::array<int8_t, VARIANT_COUNT> pivot_dx, pivot_dy;
};
extern const VariantColumns VARIANT_TABLE;

// The demonstration variant is typed, and labelled, as the number after the table's last
// variant, and kept as 0.
inline constexpr int DEMONSTRATION_NUMBER =
    static_cast<int>(std::tuple_size_v<decltype(VariantColumns::len_factor1)>) + 1;
static_assert(DEMONSTRATION_NUMBER == VARIANT_COUNT + 1 && DEMONSTRATION_NUMBER == 31,
              "the demonstration follows the last variant of the table");

// Row v - 1 of the table as one layout (v from 1 to 30).
ManipulatorVariant variant_row(int variant);

// The demonstration variant's mechanism: variant 1 apart from the last three fields.
inline constexpr ManipulatorVariant DEMONSTRATION_LAYOUT = {1, 0, 1, 2, 1, 0, 2, 3, 1,
                                                            1, 2, 3, 2, 0, 0, 1, 0, 0};

// The layout the task runs with; the demonstration's until a variant's layout is loaded.
extern ManipulatorVariant current_layout;

// Where O stands on the screen: the screen centre moved by the layout's pivot offsets.
struct PivotPosition {
    int16_t x = 0, y = 0;
};
extern PivotPosition pivot_position;

constexpr char guide_letter(const ManipulatorVariant& layout) {
    return guided_along_y(layout.guide_kind) ? 'y' : 'x';
}

// Makes layout the current one: the letter of v_C (slot 13 of the formula variables) and
// the pivot's screen position follow it.
void use_layout(const ManipulatorVariant& layout);
// The current variant's row of the table (variants 1 to 30; any other number keeps the
// layout in force).
void load_variant_layout();

// The drawing lengths of the four links in metres for the link lengths r1 .. r3:
// L1 = len_factor1 r1, Lk = len_factor k times the length of the angle link k follows.
std::array<double, 4> compute_link_lengths(double r1, double r2, double r3);

// The wheel angle and the time of the simulation: 0 at the start of every run.
struct SimulationClock {
    double psi = 0;
    double t = 0;
};
extern SimulationClock simulation_clock;

} // namespace manipulator
