// The crank-slider mechanism with crank OA and rod AB of the same length: the crank turns
// from -60 degrees by 1.5 degrees a frame; the rod is the crank mirrored about the guide.
#include "problems/figure_drawings.hpp"
#include "problems/figure_parts.hpp"

#include "text/strings.hpp"
#include "video/raster.hpp"
#include "video/shapes.hpp"
#include "video/video_state.hpp"

#include <cmath>
#include <numbers>

namespace problems {

using namespace text::literals;
using namespace parts;

namespace {

constexpr double CRANK_LENGTH = 67;
constexpr double HALF_WIDTH = 3.5;
constexpr double START_ANGLE = -std::numbers::pi / 3;
constexpr double STEP = std::numbers::pi / 120;

// The tables, each in a block of its own.
enum CrankTable {
    TIP_DX,      // crank tip A from O
    TIP_DY,      //
    ROD_DX,      // the rod's end, mirrored about the guide
    ROD_DY,      //
    CRANK_EX,    // the crank's edge from its centre line, at w
    CRANK_EY,    //
    CRANK_EX2,   // and at 2w
    CRANK_EY2,   //
    ROD_EX,      // the rod's edge at w
    ROD_EY,      //
    ROD_EX2,     // and at 2w
    ROD_EY2,     //
    CRANK_TABLES // 12
};

constexpr int GUIDE_TOP = 96, GUIDE_BOTTOM = 108, GUIDE_Y = 102;
constexpr int HATCH = 5, HATCH_STEP = 8;
constexpr int ARC_RADIUS = 23;

int run_frames = 0; // n of the run: it sets the bar colour

int bar_colour() {
    return run_frames == 60 ? 2 : run_frames == 140 ? 3 : 6;
}

void build(Figure figure, int, int n) {
    run_frames = n;
    FrameTables& t = tables_of(figure);
    for (int i = 0; i <= n; ++i) {
        const double th = START_ANGLE + i * STEP, c = std::cos(th), s = std::sin(th);
        const double L = CRANK_LENGTH, w = HALF_WIDTH;
        t.set_x(TIP_DX, i, L * c);
        t.set_y(TIP_DY, i, L * s);
        t.set_x(ROD_DX, i, L * c);
        t.set_y(ROD_DY, i, -L * s);
        t.set_x(CRANK_EX, i, -w * s);
        t.set_y(CRANK_EY, i, w * c);
        t.set_x(CRANK_EX2, i, -2 * w * s);
        t.set_y(CRANK_EY2, i, 2 * w * c);
        t.set_x(ROD_EX, i, w * s);
        t.set_y(ROD_EY, i, w * c);
        t.set_x(ROD_EX2, i, 2 * w * s);
        t.set_y(ROD_EY2, i, 2 * w * c);
    }
}

Point pivot(bool right) {
    return right ? Point{473, GUIDE_Y} : Point{148, GUIDE_Y};
}

MechanismPoints points(Figure figure, int, int k, bool right) {
    const FrameTables& t = tables_of(figure);
    const Point o = pivot(right);
    const int dx = t.entry(TIP_DX, k), dy = t.entry(TIP_DY, k);
    const Point a{o.x + dx, o.y + dy};
    const Point b{o.x + 6 + 2 * dx, a.y + t.entry(ROD_DY, k)};
    // C, the middle of the rod, which starts 6 pixels right of A to make room for its hinge
    const Point c{(a.x + 6 + b.x) / 2, (a.y + GUIDE_Y) / 2};
    return {o, a, b, c};
}

void draw_fixed(Figure, int, bool right) {
    const int x1 = right ? 332 : 12, x2 = right ? 627 : 307;
    video::set_draw_colour(OUTLINE_COLOUR);
    video::hline(x1, x2, GUIDE_TOP);
    video::hline(x1, x2, GUIDE_BOTTOM);
    video::use_colour(OUTLINE_COLOUR);
    video::hatch_rect(x1, GUIDE_TOP - HATCH, x2, GUIDE_TOP, HATCH_STEP);
    video::hatch_rect(x1, GUIDE_BOTTOM, x2, GUIDE_BOTTOM + HATCH, HATCH_STEP);
}

void draw_mechanism(Figure figure, int variant, int k, bool right) {
    const Clip clip(area_of(figure, right));
    const FrameTables& t = tables_of(figure);
    const MechanismPoints p = points(figure, variant, k, right);
    draw_slider({p.b.x - 12, 99, p.b.x + 12, 105}, 7);
    draw_bar(p.o, p.a, {t.entry(CRANK_EX, k), t.entry(CRANK_EY, k)}, bar_colour());
    draw_bar({p.a.x + 6, p.a.y}, p.b, {t.entry(ROD_EX, k), t.entry(ROD_EY, k)}, bar_colour());
    draw_hinge(p.a.x + 3, p.a.y);
    draw_hinge(p.o.x, p.o.y);
    draw_hinge(p.b.x, p.b.y);
}

// The labels every annotated picture has; the final picture moves some of them.
struct CrankLabels {
    Point a_label, v_label, c_label;
};

void draw_common_labels(const MechanismPoints& p, const CrankLabels& at) {
    draw_mark(p.c.x + 1, p.c.y);
    label_at(at.a_label.x, at.a_label.y, "A", p.a);
    label_at(p.b.x, 103, "B", p.b);
    label_at(at.c_label.x, at.c_label.y, "^BC^D", p.c);
    label_at(p.o.x - 7, 104, "O", p.o);
    label_at(at.v_label.x, at.v_label.y, "V#<B", {p.b.x + 19, GUIDE_Y});
}

void draw_start(Figure figure, int variant, bool right) {
    const Clip clip(area_of(figure, right));
    const MechanismPoints p = points(figure, variant, 0, right);
    draw_arrow_x(p.b.x + 2, p.b.x + 25, GUIDE_Y);
    draw_line({p.a.x - 2, p.a.y}, {p.a.x - 50, p.a.y}, box_ink(), 1, true);
    mark_fixed_angle(p.a, right ? 125 : 130, 180, ARC_RADIUS, p.a.x - 34, p.a.y - 17, "#a",
                     {p.a, direction_of(p.a, p.o), 180});
    draw_common_labels(p, {{p.a.x, p.a.y - 4}, {p.b.x + 19, 73}, {p.c.x + 8, p.c.y - 7}});
}

void draw_final(Figure figure, int variant, int n) {
    const Clip clip(area_of(figure, true));
    const MechanismPoints p = points(figure, variant, n, true);
    if (n == 180) {
        draw_arrow_x(p.b.x + 1, p.b.x + 35, GUIDE_Y);
        draw_line({p.a.x + 2, p.a.y}, {p.a.x + 50, p.a.y}, box_ink(), 1, true);
        mark_fixed_angle(p.a, 0, 30, ARC_RADIUS, p.a.x + 36, p.a.y - 18, "#b",
                         {p.a, 0, direction_of(p.a, p.o)});
        draw_common_labels(p, {{p.a.x, p.a.y - 4}, {p.b.x + 19, 73}, {p.c.x + 8, p.c.y - 7}});
        return;
    }
    draw_arrow_x(p.b.x - 1, p.b.x - 25, GUIDE_Y);
    if (p.o.x < p.a.x) { // the crank runs down to the left of A
        draw_line({p.a.x - 2, p.a.y}, {p.a.x - 50, p.a.y}, box_ink(), 1, true);
        mark_fixed_angle(p.a, 180, 207, ARC_RADIUS, p.a.x - 36, p.a.y - 6, "#b",
                         {p.a, 180, direction_of(p.a, p.o)});
    } else { // to the right of A: the angle between the crank and the guide on its side
        draw_line({p.a.x + 2, p.a.y}, {p.a.x + 50, p.a.y}, box_ink(), 1, true);
        mark_fixed_angle(p.a, 333, 360, ARC_RADIUS, p.a.x + 30, p.a.y - 6, "#b",
                         {p.a, direction_of(p.a, p.o), 0});
    }
    const int c_y = n == 60 ? p.c.y - 18 : p.c.y + 1; // the label of C clear of the rod
    draw_common_labels(p, {{p.a.x, p.a.y - 21}, {p.b.x - 25, 107}, {p.c.x + 8, c_y}});
}

} // namespace

constinit const FigureDrawing CRANK_DRAWING{{CRANK_TABLES, TableShape::OWN},
                                            build,
                                            nullptr,
                                            draw_fixed,
                                            draw_mechanism,
                                            draw_start,
                                            draw_final,
                                            points};

} // namespace problems
