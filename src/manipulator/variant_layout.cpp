/*
 * Turns a variant number into the mechanism that the simulation moves and draws. The table is
 * written as rows, checked and rearranged into columns at compile time, and variant_row gathers
 * one variant back from the columns. load_variant_layout picks the layout and use_layout puts it
 * in force, setting current_layout, the letter of v_C and pivot_position together.
 * compute_link_lengths and the joint calculation of simulation.cpp read that shared state, so the
 * layout has to be loaded before a run.
 */
#include "manipulator/variant_layout.hpp"

#include "task/values.hpp"
#include "ui/settings.hpp"

namespace manipulator {

ManipulatorVariant current_layout = DEMONSTRATION_LAYOUT;
// Starts at (0, 0) although current_layout is filled from the beginning, so the demonstration too
// needs a use_layout call before O stands relative to the screen centre.
PivotPosition pivot_position;
// run_steps copies this clock into its own state and advances the copy, so a run leaves these
// zeros as they are for the next one.
SimulationClock simulation_clock;

namespace {

// The thirty variants as the task's table lists them, one row per variant.
// clang-format off
constexpr std::array<ManipulatorVariant, VARIANT_COUNT> VARIANT_ROWS = {{
    //   link 1    link 2         link 3         link 4      guide varied  pivot
    //  len turns  from ang len turns  from ang len turns  from ang len turns  kind  x    dx    dy
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 1,       2, 3, 2, 0,       0,  0,     0,   85}, //  1
    {1, 0,      1, 2, 1, 1,       2, 3, 1, 0,       1, 2, 2, 0,       4,  1,   100,   85}, //  2
    {1, 0,      0, 1, 2, 1,       1, 3, 1, 0,       2, 2, 1, 0,       5,  1,     0,    0}, //  3
    {2, 0,      1, 1, 1, 1,       2, 3, 1, 0,       1, 2, 1, 0,       0,  0,     0,    0}, //  4
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 0,       2, 2, 2, 0,       0,  0,     0,   85}, //  5
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 0,       2, 3, 1, 2,       0,  1,     0,  -42}, //  6
    {1, 0,      0, 1, 2, 1,       1, 3, 1, 0,       2, 2, 1, 0,       4,  1,     0,    0}, //  7
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 0,       3, 3, 2, 3,       0,  1,     0,   85}, //  8
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 1,       2, 3, 2, 0,       5,  1,     0,   85}, //  9
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 0,       1, 2, 2, 1,       4,  0,     0,    0}, // 10
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 0,       3, 3, 2, 0,       0,  0,     0,   85}, // 11
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 0,       2, 2, 2, 0,       4,  1,     0,  -85}, // 12
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 3,       3, 3, 2, 0,       0,  0,     0,   85}, // 13
    {1, 1,      0, 1, 1, 0,       1, 3, 1, 0,       2, 2, 1, 0,       4,  1,     0,   85}, // 14
    {2, 0,      1, 1, 1, 3,       2, 3, 1, 0,       1, 2, 1, 0,       0,  0,     0,   85}, // 15
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 2,       2, 3, 1, 0,       1,  0,   100,    0}, // 16
    {2, 0,      1, 1, 1, 3,       2, 3, 1, 0,       1, 2, 1, 0,       5,  1,     0,   85}, // 17
    {1, 0,      1, 2, 1, 2,       2, 3, 1, 0,       1, 2, 2, 0,       4,  0,     0,   85}, // 18
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 2,       2, 3, 1, 0,       0,  1,     0,   85}, // 19
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 0,       2, 3, 2, 2,       5,  1,     0,  -85}, // 20
    {1, 0,      1, 2, 1, 1,       2, 3, 1, 0,       1, 2, 2, 0,       5,  0,     0,    0}, // 21
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 0,       2, 3, 2, 1,       0,  1,   100,   85}, // 22
    {1, 0,      1, 2, 1, 2,       2, 3, 1, 0,       1, 2, 2, 0,       5,  0,     0,    0}, // 23
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 2,       2, 3, 1, 0,       5,  0,     0,   85}, // 24
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 2,       2, 3, 1, 0,       0,  1,     0,   85}, // 25
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 0,       2, 3, 2, 1,       5,  0,   100,  -85}, // 26
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 2,       2, 3, 2, 0,       5,  1,  -100,   85}, // 27
    {2, 0,      1, 1, 1, 1,       2, 3, 1, 0,       1, 2, 1, 0,       5,  0,     0,   85}, // 28
    {1, 0,      1, 1, 1, 0,       1, 3, 1, 0,       2, 2, 1, 0,       0,  0,     0,    0}, // 29
    {1, 0,      1, 2, 1, 0,       2, 3, 1, 0,       3, 3, 2, 0,       0,  0,  -100,  -85}, // 30
}};
// clang-format on

// The rows above stored column by column.
constexpr VariantColumns to_columns(const std::array<ManipulatorVariant, VARIANT_COUNT>& rows) {
    // The braces zero every array, so a field left out of the loop would still compile and read as
    // 0 for all variants; rows_valid looks at the rows and would not notice.
    VariantColumns c{};
    for (size_t i = 0; i < rows.size(); ++i) {
        const ManipulatorVariant& r = rows[i];
        c.len_factor1[i] = r.len_factor1;
        c.quarter_turns1[i] = r.quarter_turns1;
        c.from_joint2[i] = r.from_joint2;
        c.angle_no2[i] = r.angle_no2;
        c.len_factor2[i] = r.len_factor2;
        c.quarter_turns2[i] = r.quarter_turns2;
        c.from_joint3[i] = r.from_joint3;
        c.angle_no3[i] = r.angle_no3;
        c.len_factor3[i] = r.len_factor3;
        c.quarter_turns3[i] = r.quarter_turns3;
        c.from_joint4[i] = r.from_joint4;
        c.angle_no4[i] = r.angle_no4;
        c.len_factor4[i] = r.len_factor4;
        c.quarter_turns4[i] = r.quarter_turns4;
        c.guide_kind[i] = r.guide_kind;
        c.varied_x[i] = r.varied_x;
        c.pivot_dx[i] = r.pivot_dx;
        c.pivot_dy[i] = r.pivot_dy;
    }
    return c;
}

// Every link starts at an earlier joint and follows one of the three angles; the guide is
// one of the four kinds.
constexpr bool rows_valid() {
    for (const ManipulatorVariant& r : VARIANT_ROWS) {
        // joints_of places the joints in order, so a link may start only at a joint already
        // computed; a later one would still be at (0, 0).
        if (r.from_joint2 > 1 || r.from_joint3 > 2 || r.from_joint4 > 3) return false;
        // Index 0 of the cosines and sines in run_steps belongs to the wheel angle, so a link with
        // angle number 0 would turn with the wheel.
        for (int a : {r.angle_no2, r.angle_no3, r.angle_no4})
            if (a < 1 || a > 3) return false;
        for (int f : {r.len_factor1, r.len_factor2, r.len_factor3, r.len_factor4})
            if (f < 1 || f > 2) return false;
        // Kinds 2 and 3 would pass is_wheel, being below 4, yet guide_geometry has no strips for
        // them.
        if (r.guide_kind != 0 && r.guide_kind != 1 && r.guide_kind != 4 && r.guide_kind != 5)
            return false;
    }
    return true;
}
// A row that breaks these rules stops the build. Quarter turns are left out, as direction masks
// them to 0..3.
static_assert(rows_valid());

// Any number other than 1 or 2 gives r3, so the 1..3 check in rows_valid matters here as well.
double angle_length(const std::array<double, 3>& r, int angle_no) {
    return angle_no == 1 ? r[0] : angle_no == 2 ? r[1] : r[2];
}

} // namespace

constexpr VariantColumns VARIANT_COLUMNS = to_columns(VARIANT_ROWS);
const VariantColumns VARIANT_TABLE = VARIANT_COLUMNS;

// The number must be 1 to 30: it is not checked here, and 0 would wrap round to a huge index.
// load_variant_layout tests it first.
ManipulatorVariant variant_row(int variant) {
    const auto i = static_cast<size_t>(variant - 1);
    const VariantColumns& c = VARIANT_TABLE;
    // The values are matched to the fields by position, so this order must follow the declaration
    // of ManipulatorVariant; two swapped uint8_t fields would compile silently.
    return {c.len_factor1[i], c.quarter_turns1[i], c.from_joint2[i], c.angle_no2[i],
            c.len_factor2[i], c.quarter_turns2[i], c.from_joint3[i], c.angle_no3[i],
            c.len_factor3[i], c.quarter_turns3[i], c.from_joint4[i], c.angle_no4[i],
            c.len_factor4[i], c.quarter_turns4[i], c.guide_kind[i],  c.varied_x[i],
            c.pivot_dx[i],    c.pivot_dy[i]};
}

void use_layout(const ManipulatorVariant& layout) {
    current_layout = layout;
    task::set_v_c_letter(guide_letter(layout));
    // The centre is read at the time of the call, so a later change of the display needs another
    // call. Variant 2, with offsets (100, 85), puts O 100 pixels right of the centre and 85 below
    // it.
    pivot_position = {static_cast<int16_t>(ui::display.centre_x + layout.pivot_dx),
                      static_cast<int16_t>(ui::display.centre_y + layout.pivot_dy)};
}

void load_variant_layout() {
    const int v = ui::current_variant;
    // The demonstration's 0 fails the range test and applies the layout in force again, which
    // still renews the letter and the pivot.
    use_layout(v >= 1 && v <= VARIANT_COUNT ? variant_row(v) : current_layout);
}

std::array<double, 4> compute_link_lengths(double r1, double r2, double r3) {
    const ManipulatorVariant& l = current_layout;
    const std::array<double, 3> r = {r1, r2, r3};
    // Element 0 belongs to link 1. In variant 3, link 2 follows angle 1 with factor 2, link 3
    // angle 3 and link 4 angle 2, so r1 = 0.5, r2 = 0.4, r3 = 0.3 give 0.5, 1.0, 0.3, 0.4.
    return {l.len_factor1 * r1, l.len_factor2 * angle_length(r, l.angle_no2),
            l.len_factor3 * angle_length(r, l.angle_no3),
            l.len_factor4 * angle_length(r, l.angle_no4)};
}

} // namespace manipulator
