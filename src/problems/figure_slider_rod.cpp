// The rod AB on two sliders: A in a vertical guide, B in a horizontal one. The moving
// parameter is the direction of BA; the angle the questions name lies between the rod and
// B's guide. In the first drawing A's guide stands right of B, in the second left of it.
#include "problems/figure_drawings.hpp"
#include "problems/figure_parts.hpp"

#include "text/markup.hpp"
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
constexpr double ROD = 100, HALF_WIDTH = 3.5;
constexpr int ROD_COLOUR = 3, SLIDER_COLOUR = 15;
constexpr int FACE = 6, HATCH = 5; // a guide's faces from its middle line, its hatching
constexpr int ARC_RADIUS = 30, FAR_ARC_RADIUS = 56;

// One row of the family: the rod its figure draws.
struct SliderRod {
    bool a_right;         // A's guide right of B's
    double start, step;   // degrees
    int guide_x, guide_y; // A's vertical guide and B's horizontal one, left panel
    const char* given_angle_start;
    const char* given_angle_final;
};
constexpr std::array<SliderRod, 2> RODS = {{
    {true, 60, -1.5, 200, 136, "#a", "#b"},
    {false, 120, 1.5, 100, 125, "#a", "#b"},
}};

enum RodTable { A_DX, A_DY, EDGE_X, EDGE_Y, ROD_TABLES };

template <size_t I> void build(Figure figure, int, int n) {
    FrameTables& t = tables_of(figure);
    for (int k = 0; k <= n; ++k) {
        const double th = (RODS[I].start + k * RODS[I].step) * DEGREE;
        t.set_x(A_DX, k, ROD * std::cos(th)); // A from B
        t.set_y(A_DY, k, ROD * std::sin(th));
        t.set_x(EDGE_X, k, -HALF_WIDTH * std::sin(th));
        t.set_y(EDGE_Y, k, HALF_WIDTH * std::cos(th));
    }
}

template <size_t I> MechanismPoints points(Figure figure, int, int k, bool right) {
    const FrameTables& t = tables_of(figure);
    const int gx = RODS[I].guide_x + (right ? PANEL_SHIFT : 0), gy = RODS[I].guide_y;
    const Point a{gx, gy + t.entry(A_DY, k)};
    const Point b{gx - t.entry(A_DX, k), gy};
    return {{gx, gy}, a, b, {(a.x + b.x) / 2, (a.y + b.y) / 2}};
}

template <size_t I> void draw_fixed(Figure figure, int, bool right) {
    const Rect area = area_of(figure, right);
    const int gx = RODS[I].guide_x + (right ? PANEL_SHIFT : 0), gy = RODS[I].guide_y;
    const bool a_right = RODS[I].a_right;
    video::set_draw_colour(OUTLINE_COLOUR);
    video::use_colour(OUTLINE_COLOUR);
    // B's guide runs from the area's far side up to A's guide
    const int x1 = a_right ? area.x1 + 10 : gx + FACE, x2 = a_right ? gx - FACE : area.x2 - 10;
    video::hline(x1, x2, gy - FACE);
    video::hline(x1, x2, gy + FACE);
    video::hatch_rect(x1, gy - FACE - HATCH, x2 - (a_right ? HATCH : 0), gy - FACE, 8);
    video::hatch_rect(x1, gy + FACE, x2, gy + FACE + HATCH, 8);
    // A's guide, open where B's meets it, down to a little below A's lowest place (the
    // question boxes stand under the figure)
    const FrameTables& t = tables_of(figure);
    int lowest = 0;
    for (int k = 0; k < t.frames; ++k) lowest = std::max(lowest, t.entry(A_DY, k));
    const int y1 = area.y1 + 4, y2 = std::min<int>(area.y2 - 4, gy + lowest + 14);
    const int near = a_right ? gx - FACE : gx + FACE, far = a_right ? gx + FACE : gx - FACE;
    video::vline(far, y1, y2);
    video::vline(near, y1, gy - FACE);
    video::vline(near, gy + FACE, y2);
    const int hx1 = a_right ? far : far - HATCH, hx2 = a_right ? far + HATCH : far;
    video::hatch_rect(hx1, y1, hx2, y2, 8);
    const int nx1 = a_right ? near - HATCH : near, nx2 = a_right ? near : near + HATCH;
    video::hatch_rect(nx1, y1, nx2, gy - FACE - HATCH, 8);
    video::hatch_rect(nx1, gy + FACE + HATCH, nx2, y2, 8);
}

template <size_t I> void draw_mechanism(Figure figure, int variant, int k, bool right) {
    const Clip clip(area_of(figure, right));
    const FrameTables& t = tables_of(figure);
    const MechanismPoints p = points<I>(figure, variant, k, right);
    draw_slider({p.a.x - 3, p.a.y - 12, p.a.x + 3, p.a.y + 12}, SLIDER_COLOUR);
    draw_slider({p.b.x - 12, p.b.y - 3, p.b.x + 12, p.b.y + 3}, SLIDER_COLOUR);
    draw_bar(p.b, p.a, {t.entry(EDGE_X, k), t.entry(EDGE_Y, k)}, ROD_COLOUR);
    draw_hinge(p.a.x, p.a.y);
    draw_hinge(p.b.x, p.b.y);
}

template <size_t I>
void draw_annotations(Figure figure, int variant, int k, bool right, const char* angle) {
    const Clip clip(area_of(figure, right));
    const MechanismPoints p = points<I>(figure, variant, k, right);
    const double th = (RODS[I].start + k * RODS[I].step) * DEGREE;
    // the velocity of B the way B moves in this position: B = guide - ROD cos th
    const bool moves_right = std::sin(th) * RODS[I].step > 0;
    if (moves_right)
        draw_arrow_x(p.b.x + 16, p.b.x + 38, p.b.y);
    else
        draw_arrow_x(p.b.x - 16, p.b.x - 38, p.b.y);
    draw_mark(p.c.x, p.c.y);
    // the angle between the rod and B's guide, on the side of A's guide; where the walls
    // leave no room there, its vertical angle between the rod drawn on beyond B and the
    // guide's other side (the guide's middle line dashed as its side, beyond the arrow
    // where the arrow lies along it)
    const int along_rod = direction_of(p.b, p.a);
    const int towards_a = p.a.x > p.b.x ? 0 : 180;
    const auto side_of_guide = [&](int side) {
        const bool past_arrow = (moves_right ? 0 : 180) == side;
        if (past_arrow)
            draw_side(p.b, side, 50, 80);
        else
            draw_side(p.b, side, 15, 60);
        return past_arrow ? FAR_ARC_RADIUS : ARC_RADIUS;
    };
    const bool arrow_towards_a = (moves_right ? 0 : 180) == towards_a;
    if (angle_fits(p.b, along_rod, towards_a, arrow_towards_a ? FAR_ARC_RADIUS : ARC_RADIUS, angle,
                   arrow_towards_a ? 80 : 60)) {
        mark_angle(p.b, along_rod, towards_a, side_of_guide(towards_a), angle);
    } else {
        const int beyond = (along_rod + 180) % 360, other = (towards_a + 180) % 360;
        draw_side(p.b, beyond, 8, 70);
        mark_angle(p.b, beyond, other, side_of_guide(other), angle);
    }
    label_point({p.b.x + (moves_right ? 47 : -47), p.b.y}, "V#<B", 90);
    // the points: A and B beyond the rod's ends, C on one side of the rod, its length on
    // the other
    label_point(p.a, "A", along_rod);
    label_point(p.b, "B", 270);
    label_point(p.c, "C", along_rod + 90);
    label_point({(p.c.x + p.a.x) / 2, (p.c.y + p.a.y) / 2}, "b", along_rod - 90);
}

template <size_t I> void draw_start(Figure figure, int variant, bool right) {
    draw_annotations<I>(figure, variant, 0, right, RODS[I].given_angle_start);
}

template <size_t I> void draw_final(Figure figure, int variant, int n) {
    draw_annotations<I>(figure, variant, n, true, RODS[I].given_angle_final);
}

template <size_t I> constexpr FigureDrawing slider_rod() {
    return {{ROD_TABLES, TableShape::SHARED},
            build<I>,
            nullptr,
            draw_fixed<I>,
            draw_mechanism<I>,
            draw_start<I>,
            draw_final<I>,
            points<I>};
}

} // namespace

constinit const FigureDrawing SLIDER_ROD_1_DRAWING = slider_rod<0>();
constinit const FigureDrawing SLIDER_ROD_2_DRAWING = slider_rod<1>();

} // namespace problems
