// The crank-slider mechanism whose slider's axis lies at the distance h below the crank's
// pivot O: crank OA = a, rod AB = b, C the middle of the rod. The crank turns from the
// variant's start by the variant's step; B slides right of A.
#include "problems/figure_drawings.hpp"
#include "problems/figure_parts.hpp"

#include "ui/settings.hpp"
#include "video/raster.hpp"
#include "video/shapes.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace problems {

using namespace parts;

namespace {

constexpr double DEGREE = std::numbers::pi / 180;
constexpr double HALF_WIDTH = 3.5;
constexpr int FACE = 6, HATCH = 5; // the axis' guide faces and hatching
constexpr int ARC_RADIUS = 22, FAR_ARC_RADIUS = 56;

// How the axis' distance h is set: given, or such that the rod is square to the crank at
// the last frame.
enum class Offset : uint8_t { GIVEN, ROD_SQUARE_TO_CRANK_AT_END };

struct OffsetCrank {
    double start; // degrees
    double step;  // radians a frame
    int crank_colour, rod_colour, slider_colour;
    int crank, rod; // pixels
    Offset offset;
    double h;     // pixels, where given
    Point pivot;  // O in the right panel
    int8_t angle; // the angle the final picture marks: 0 none, 1 at B (type 0), 2 at A (type 1)
};

// clang-format off
constexpr std::array<OffsetCrank, 6> VARIANTS = {{
    // start, step, colours, crank, rod, h, O
    {-22.5, 0.02356194490192345,  5, 10, 7, 44,  88, Offset::ROD_SQUARE_TO_CRANK_AT_END, 0, {432, 101}, 1},
    {-60,   0.02617993877991494,  7, 14, 5, 40, 110, Offset::GIVEN, 50, {420, 104}, 2},
    {60,    0.022706733568446227, 6, 10, 3, 40, 110, Offset::GIVEN, 40, {405, 100}, 0},
    {150,   0.031066860685499065, 3, 14, 6, 50, 110, Offset::GIVEN, 40, {400, 105}, 0},
    {210,   0.028797932657906436, 6, 10, 5, 40, 110, Offset::GIVEN, 60, {405, 104}, 0},
    // no lengths are given for this variant: the crank and the rod of the others
    {45,    0.02722713633111154,  3, 14, 7, 40, 110, Offset::GIVEN, 40, {410, 100}, 0},
}};
// clang-format on

enum CrankTable { A_X, A_Y, B_X, B_Y, CRANK_EX, CRANK_EY, ROD_EX, ROD_EY, OFFSET_TABLES };

struct Run {
    double h = 0;
    int axis = 0; // the axis' y from O on the screen
    int n = 0;
};
Run run;

const OffsetCrank& variant_of(int v) {
    return VARIANTS[static_cast<size_t>(v)];
}

double crank_angle(const OffsetCrank& v, int k) {
    return v.start * DEGREE + k * v.step;
}

void build(Figure figure, int variant, int n) {
    const OffsetCrank& v = variant_of(variant);
    const double a = v.crank, b = v.rod;
    if (v.offset == Offset::ROD_SQUARE_TO_CRANK_AT_END) {
        const double th = crank_angle(v, n);
        run.h = b * std::cos(th) - a * std::sin(th);
    } else {
        run.h = v.h;
    }
    run.axis = -trunc_y(run.h);
    run.n = n;
    FrameTables& t = tables_of(figure);
    for (int k = 0; k <= n; ++k) {
        const double th = crank_angle(v, k), c = std::cos(th), s = std::sin(th);
        const double drop = a * s + run.h; // A above the axis
        const double bx = std::sqrt(b * b - drop * drop);
        t.set_x(A_X, k, a * c);
        t.set_y(A_Y, k, a * s);
        // B from A, within the rod's length, which a byte holds; measured from where A and
        // the axis stand on the screen, so that the rod keeps its length there
        const double screen_drop = (run.axis - t.entry(A_Y, k)) / ui::display.aspect_ratio;
        t.set_x(B_X, k, std::sqrt(std::max(0.0, b * b - screen_drop * screen_drop)));
        t.set_y(B_Y, k, -drop);
        t.set_x(CRANK_EX, k, -HALF_WIDTH * s);
        t.set_y(CRANK_EY, k, HALF_WIDTH * c);
        t.set_x(ROD_EX, k, HALF_WIDTH * drop / b);
        t.set_y(ROD_EY, k, HALF_WIDTH * bx / b);
    }
}

Point pivot(int variant, bool right) {
    const Point o = variant_of(variant).pivot;
    return {o.x - (right ? 0 : PANEL_SHIFT), o.y};
}

MechanismPoints points(Figure figure, int variant, int k, bool right) {
    const FrameTables& t = tables_of(figure);
    const Point o = pivot(variant, right);
    const Point a{o.x + t.entry(A_X, k), o.y + t.entry(A_Y, k)};
    // B keeps to the axis: its y is the axis', whatever the truncation of A's
    const Point b{a.x + t.entry(B_X, k), o.y + run.axis};
    return {o, a, b, {(a.x + b.x) / 2, (a.y + b.y) / 2}};
}

void draw_fixed(Figure figure, int variant, bool right) {
    const Rect area = area_of(figure, right);
    const Point o = pivot(variant, right);
    const int y = o.y + run.axis;
    const int x1 = o.x + 20, x2 = area.x2 - 6;
    video::set_draw_colour(OUTLINE_COLOUR);
    video::hline(x1, x2, y - FACE);
    video::hline(x1, x2, y + FACE);
    video::use_colour(OUTLINE_COLOUR);
    video::hatch_rect(x1, y - FACE - HATCH, x2, y - FACE, 8);
    video::hatch_rect(x1, y + FACE, x2, y + FACE + HATCH, 8);
    // the crank's fixed bearing
    const Clip clip(area);
    fill_quad({{{o.x, o.y}, {o.x + 9, o.y + 12}, {o.x - 9, o.y + 12}, {o.x, o.y}}}, 7,
              OUTLINE_COLOUR);
    video::set_draw_colour(OUTLINE_COLOUR);
    video::hline(o.x - 13, o.x + 13, o.y + 12);
    video::hatch_rect(o.x - 13, o.y + 12, o.x + 13, o.y + 16, 6);
}

void draw_mechanism(Figure figure, int variant, int k, bool right) {
    const Clip clip(area_of(figure, right));
    const FrameTables& t = tables_of(figure);
    const OffsetCrank& v = variant_of(variant);
    const MechanismPoints p = points(figure, variant, k, right);
    draw_slider({p.b.x - 12, p.b.y - 3, p.b.x + 12, p.b.y + 3}, v.slider_colour);
    draw_bar(p.o, p.a, {t.entry(CRANK_EX, k), t.entry(CRANK_EY, k)}, v.crank_colour);
    draw_bar(p.a, p.b, {t.entry(ROD_EX, k), t.entry(ROD_EY, k)}, v.rod_colour);
    draw_hinge(p.o.x, p.o.y);
    draw_hinge(p.a.x, p.a.y);
    draw_hinge(p.b.x, p.b.y);
}

// Whether B moves right over the frame that leads into frame k (out of it at the start):
// B's distance along the axis, a cos th + sqrt(b^2 - (a sin th + h)^2), grows.
bool moves_right(Figure figure, int variant, int k) {
    const OffsetCrank& v = variant_of(variant);
    const auto along = [&](double th) {
        const double drop = v.crank * std::sin(th) + run.h;
        return v.crank * std::cos(th) + std::sqrt(std::max(0.0, v.rod * v.rod - drop * drop));
    };
    // as drawn, or where the drawing does not tell, as the mechanism moves
    const int k0 = k == 0 ? 0 : k - 1;
    const int drawn =
        points(figure, variant, k0 + 1, true).b.x - points(figure, variant, k0, true).b.x;
    if (drawn != 0) return drawn > 0;
    return along(crank_angle(v, k0 + 1)) > along(crank_angle(v, k0));
}

// Whether the rod does not turn at frame k: the crank upright, so that A moves along the
// axis as B does.
bool rod_at_rest(int variant, int k) {
    return std::abs(std::cos(crank_angle(variant_of(variant), k))) < 0.05;
}

void draw_velocity(const MechanismPoints& p, bool right_way) {
    if (right_way)
        draw_arrow_x(p.b.x + 16, p.b.x + 38, p.b.y);
    else
        draw_arrow_x(p.b.x - 16, p.b.x - 38, p.b.y);
}

void label_velocity(const MechanismPoints& p, bool right_way) {
    label_point({p.b.x + (right_way ? 47 : -47), p.b.y}, "V#<B", 90);
}

// The distance h: a dashed line square to the axis from O's level.
void draw_offset(const MechanismPoints& p) {
    const int x = p.o.x - 18;
    draw_line({p.o.x - 4, p.o.y}, {x - 4, p.o.y}, box_ink());
    draw_line({x, p.o.y}, {x, p.b.y}, box_ink(), 1, true);
    draw_line({x - 4, p.b.y}, {p.o.x + 18, p.b.y}, box_ink(), 1, true);
}

void label_offset(const MechanismPoints& p) {
    label_point({p.o.x - 18, (p.o.y + p.b.y) / 2}, "h", 180);
}

int degrees_of(int dx, int dy) {
    const double ar = ui::display.aspect_ratio;
    const double d = std::atan2(-dy / ar, dx) / DEGREE;
    return static_cast<int>(std::lround(d < 0 ? d + 360 : d));
}

// The points, each beyond its link's end, away from the links meeting there.
void label_points(const MechanismPoints& p) {
    const int crank = direction_of(p.o, p.a), rod = direction_of(p.a, p.b);
    label_point(p.o, "O", crank + 180);
    // A away from both links: opposite the middle of the directions to O and to B
    const double to_o = (crank + 180) * DEGREE, to_b = rod * DEGREE;
    const int away = static_cast<int>(std::lround(
        std::atan2(-(std::sin(to_o) + std::sin(to_b)), -(std::cos(to_o) + std::cos(to_b))) /
        DEGREE));
    label_point(p.a, "A", away);
    label_point(p.b, "B", 270);
    label_point(p.c, "C", rod + 90);
}

// The axis through B, dashed, on to the left beyond the velocity arrow: the side of an
// angle at B.
void draw_axis_side(const MechanismPoints& p, bool right_way) {
    if (right_way)
        draw_side(p.b, 180, 15, 80);
    else
        draw_side(p.b, 180, 49, 90);
}

void draw_start(Figure figure, int variant, bool right) {
    const Clip clip(area_of(figure, right));
    const MechanismPoints p = points(figure, variant, 0, right);
    const bool right_way = moves_right(figure, variant, 0);
    draw_velocity(p, right_way);
    draw_offset(p);
    draw_mark(p.c.x, p.c.y);
    // alpha: the crank from the axis' direction; beta: the rod from it. Where the support
    // or the guide leaves no room for alpha, its vertical angle above O between the crank
    // drawn on beyond O and the axis' other direction.
    const int crank = direction_of(p.o, p.a);
    if (angle_fits(p.o, crank, 0, ARC_RADIUS, "#a", 54)) {
        draw_side(p.o, 0, 4, 54);
        mark_angle(p.o, 0, crank, ARC_RADIUS, "#a");
    } else {
        draw_side(p.o, (crank + 180) % 360, 6, 50);
        draw_side(p.o, 180, 6, 50);
        mark_angle(p.o, 180, (crank + 180) % 360, ARC_RADIUS, "#a");
    }
    draw_axis_side(p, right_way);
    mark_angle(p.b, 180, direction_of(p.b, p.a), right_way ? ARC_RADIUS : FAR_ARC_RADIUS, "#b");
    label_velocity(p, right_way);
    label_offset(p);
    label_points(p);
}

void draw_final(Figure figure, int variant, int n) {
    const Clip clip(area_of(figure, true));
    const OffsetCrank& v = variant_of(variant);
    const MechanismPoints p = points(figure, variant, n, true),
                          before = points(figure, variant, n - 1, true);
    const bool right_way = moves_right(figure, variant, n);
    draw_velocity(p, right_way);
    draw_offset(p);
    draw_mark(p.c.x, p.c.y);
    if (v.angle == 1) { // gamma between the rod and the axis
        draw_axis_side(p, right_way);
        mark_angle(p.b, 180, direction_of(p.b, p.a), right_way ? ARC_RADIUS : FAR_ARC_RADIUS, "#g");
    }
    if (v.angle == 2) { // gamma between the rod and the upright through A
        draw_line({p.a.x, p.a.y + 4}, {p.a.x, p.a.y + 34}, box_ink(), 1, true);
        mark_angle(p.a, 270, direction_of(p.a, p.b), ARC_RADIUS, "#g");
    }
    label_velocity(p, right_way);
    label_offset(p);
    label_points(p);
    // the angular velocities, their labels printed over the picture after the animation:
    // the crank's about O, the rod's about C; the rod at rest has none
    const int crank = direction_of(p.o, p.a), rod = direction_of(p.a, p.b);
    mark_turn(p.o, v.step > 0, "1", crank + 90);
    const int rod_now = degrees_of(p.b.x - p.a.x, p.b.y - p.a.y);
    const int rod_before = degrees_of(before.b.x - before.a.x, before.b.y - before.a.y);
    if (!rod_at_rest(variant, n))
        mark_turn(p.c, ((rod_now - rod_before + 540) % 360 - 180) >= 0, "2", rod + 90);
}

} // namespace

constinit const FigureDrawing OFFSET_CRANK_DRAWING{{OFFSET_TABLES, TableShape::SHARED},
                                                   build,
                                                   nullptr,
                                                   draw_fixed,
                                                   draw_mechanism,
                                                   draw_start,
                                                   draw_final,
                                                   points};

} // namespace problems
