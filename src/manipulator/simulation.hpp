// The motion of the manipulator: the gripper point M steered towards the moving part D
// by a proportional law, the control formulas asked at every step how the links and the
// guided point C must move, the link angles integrated by the explicit Euler method, and
// samples recorded for the animation, the graphs and the table.
#pragma once

#include "manipulator/control_program.hpp"
#include "manipulator/params.hpp"

#include "video/rect.hpp"

#include <array>
#include <cstdint>
#include <limits>

namespace manipulator {

inline constexpr int SIMULATION_STEPS = 201; // Euler steps of tau / 200
inline constexpr int SAMPLE_COUNT = 101;     // every second step
inline constexpr int TABLE_ROWS = 11;        // every tenth sample
inline constexpr int SAMPLES_PER_ROW = 10;
inline constexpr int PROGRESS_SEGMENTS = 10;

// Screen scale in x: pixels per metre (y: the same times the screen's aspect).
inline constexpr int SCALE_X = 122;
// The wheel: radius 18 pixels, its spokes 0.8 of it.
inline constexpr double WHEEL_RADIUS = 18.0 / SCALE_X; // metres
inline constexpr double SPOKE_FACTOR = 0.8;

// A screen position in 16-bit pixels. A coordinate that is not a finite number is stored
// as NOT_FINITE; finite ones saturate at +-32767, so the mark is never a real position.
inline constexpr int16_t NOT_FINITE = std::numeric_limits<int16_t>::min();
struct ScreenPoint {
    int16_t x = 0, y = 0;
};
constexpr bool is_finite(ScreenPoint p) {
    return p.x != NOT_FINITE && p.y != NOT_FINITE;
}
// trunc(v + 0.5) in 16 bits, saturated; NOT_FINITE for a value that is not finite.
int16_t to_pixels(double v);

// The four formula results in the order of their variables.
enum Result { OMEGA1, OMEGA2, OMEGA3, V_C, RESULT_COUNT };

struct Sample {
    std::array<double, RESULT_COUNT> results{};
    std::array<ScreenPoint, 5> joints{}; // J0 = O, J1 .. J4 (J3 = C, J4 the tip of the arm)
    ScreenPoint d{}, m{};
    // The wheel's spokes: C +- (a, b) and C +- (c, d); a NOT_FINITE when the wheel angle is
    // not a finite number.
    std::array<int16_t, 4> spokes{};
};

struct TableRow {
    double t, x_M, y_M, v_Mx, v_My, phi1, phi2, phi3;
};
// The state at every sample, for the results file: the quantities of the table rows and
// the position of D.
struct SampleState {
    double t, x_M, y_M, v_Mx, v_My, phi1, phi2, phi3, x_D, y_D;
};

// A strip of a guide: the rectangle, and the row (horizontal strip) or column (vertical)
// of its surface line, on the side facing C.
struct GuideStrip {
    video::Rect rect;
    int16_t surface;
    bool horizontal;
};
struct GuideGeometry {
    int count = 0;
    std::array<GuideStrip, 2> strips{};
};

struct SimulationRecord {
    std::array<Sample, SAMPLE_COUNT> samples{};
    std::array<TableRow, TABLE_ROWS> rows{};
    std::array<SampleState, SAMPLE_COUNT> states{};
    GuideGeometry guide;
    int guide_kind = 0;
    int wheel_height = 13; // Rh: the wheel is 2 Rh + 1 pixels high
    int scale_y = 87;      // pixels per metre in y
};
extern SimulationRecord simulation_record;

// The run from the parameters p with the control program: 201 steps whatever the values,
// the record filled; without a built program the four results stay zero (the demonstration
// computes its own). The formulas find r1 .. r3 of p in their slots of the task's value
// table and the angles, moving from the start angles of p, in theirs; after the run the
// slots hold r1 .. phi3_0 of p. Returns the parameters as the run leaves them: p, but for
// the demonstration, which overwrites the velocity of D at every step and leaves its last.
ManipulatorParams simulate_motion(ManipulatorParams p, const ControlProgram& program);

// The time constant of the steering law, T = -tau / ln delta: the gain 1/T brings the
// relative distance from M to D down to delta in the time tau.
double time_constant(const ManipulatorParams& p = params);

// The joints J0 .. J4 in metres (y up) of the current layout for the link angles
// phi[0..2] and the drawing lengths of the links.
struct WorldPoint {
    double x, y;
};
std::array<WorldPoint, 5> link_joints(const double phi[3], const std::array<double, 4>& lengths);

// Strips of the guide of a kind for C at (x3, y3) on the screen, kept within the rails.
GuideGeometry guide_geometry(int guide_kind, ScreenPoint c, int wheel_height);

} // namespace manipulator
