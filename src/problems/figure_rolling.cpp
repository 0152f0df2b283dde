// The rolling bodies: a spool or a stepped block of two concentric discs rolling without
// slipping on a rail, 2 pixels a frame to the right, turning clockwise; a thread leaves the
// body at B, where its velocity is given.
#include "problems/figure_drawings.hpp"
#include "problems/figure_parts.hpp"

#include "machine/runtime.hpp"
#include "ui/settings.hpp"
#include "video/raster.hpp"
#include "video/shapes.hpp"
#include "video/video_state.hpp"

#include <cmath>
#include <numbers>
#include <utility>

namespace problems {

using namespace parts;

namespace {

constexpr int OUTER = 28, INNER = 14; // the rims' radii
constexpr int MARK_RADIUS = 23;       // the marks lie just inside the outer rim
constexpr int LEFT_CENTRE_X = 72;     // the centre's x at frame 0 in the left panel
constexpr int RIGHT_CENTRE_X = 392;   // and in the right panel
constexpr int ADVANCE = 2;            // pixels a frame
constexpr int SPOKES = 3;             // radius lines on the inner disc, marks on the outer
constexpr int RAIL_IN = 10;           // the rail starts this far into the area
constexpr int THREAD = 70;            // a free thread's length
constexpr int PULLEY = 6;

// Where a named point lies on the body, as seen at the instant the questions are about.
enum class At : uint8_t {
    NONE,
    TOP_OUTER,
    TOP_INNER,
    BOTTOM_INNER,
    BOTTOM_OUTER,
    INNER_LEFT, // on the inner rim, level with the centre
    OUTER_LEFT,
    INNER_RIGHT,
    OUTER_RIGHT,
    CONTACT, // where the body touches the rail
};

// One row of the family: the body its figure draws.
struct RollingBody {
    Rolling body;
    bool on_inner; // rolls on its inner rim
    At b, a, c, d;
    int pulley_x; // left panel; 0: the thread ends free
    int centre_y;
    bool mark_k; // the contact point is named K
    // where the labels of the radii, of the centre and of B inside the body stand: the
    // directions (true degrees) from the centre, clear of the points, the thread and the rail
    int16_t r_dir, big_r_dir, o_dir, b_dir;
};

// clang-format off
constexpr std::array<RollingBody, ROLLING_BODIES> BODIES = {{
    // body, rolls on inner, B, A, C, D, pulley, centre y, K, r, R, O and B's labels
    {Rolling::SPOOL_1, false, At::TOP_INNER,    At::OUTER_LEFT, At::INNER_RIGHT,  At::TOP_OUTER,   274, 128, false, 155, 210, 125, 60},
    {Rolling::SPOOL_2, true,  At::TOP_OUTER,    At::INNER_LEFT, At::OUTER_RIGHT,  At::TOP_INNER,     0, 128, false, 140, 320, 250, 90},
    {Rolling::SPOOL_3, true,  At::TOP_OUTER,    At::INNER_LEFT, At::OUTER_RIGHT,  At::TOP_INNER,   270, 128, false, 140, 320, 250, 90},
    {Rolling::SPOOL_4, false, At::BOTTOM_INNER, At::OUTER_LEFT, At::INNER_RIGHT,  At::TOP_OUTER,     0, 128, false, 115, 55,  150, 200},
    {Rolling::BLOCK_1, false, At::TOP_INNER,    At::OUTER_LEFT, At::BOTTOM_INNER, At::TOP_OUTER,     0, 128, true,  145, 330, 120, 60},
    {Rolling::BLOCK_2, true,  At::TOP_OUTER,    At::INNER_LEFT, At::BOTTOM_OUTER, At::OUTER_RIGHT,   0, 128, true,  120, 40,  150, 90},
}};
// clang-format on

int rolling_radius(const RollingBody& rb) {
    return rb.on_inner ? INNER : OUTER;
}

// The tables, one block: the ends of the inner disc's radius lines, then the marks.
constexpr int SPOKE_X = 0, SPOKE_Y = SPOKES, MARK_X = 2 * SPOKES, MARK_Y = 3 * SPOKES;
constexpr int ROLLING_TABLES = 4 * SPOKES; // 12

// The vertical radius of a rim on the screen.
int ry(int r) {
    return static_cast<int>(r * ui::display.aspect_ratio);
}

template <size_t I> void build(Figure figure, int, int n) {
    constexpr const RollingBody& rb = BODIES[I];
    // the colour first: a seeded run draws its values in the same order
    body_colour = BODY_COLOURS[static_cast<size_t>(body_colour_index(platform::random_next()))];
    FrameTables& t = tables_of(figure);
    const double rho = rolling_radius(rb);
    for (int k = 0; k <= n; ++k) {
        // clockwise: the rolled distance over the rolling rim's radius
        const double turn = std::numbers::pi / 2 - ADVANCE * k / rho;
        for (int j = 0; j < SPOKES; ++j) {
            const double s = turn + j * 2 * std::numbers::pi / SPOKES;
            const double m = s + std::numbers::pi / SPOKES;
            t.set_x(SPOKE_X + j, k, INNER * std::cos(s));
            t.set_y(SPOKE_Y + j, k, INNER * std::sin(s));
            t.set_x(MARK_X + j, k, MARK_RADIUS * std::cos(m));
            t.set_y(MARK_Y + j, k, MARK_RADIUS * std::sin(m));
        }
    }
}

Point centre(const RollingBody& rb, int k, bool right) {
    return {(right ? RIGHT_CENTRE_X : LEFT_CENTRE_X) + ADVANCE * k, rb.centre_y};
}

// The point of the body at a place, from its centre.
Point place(Point o, At at) {
    switch (at) {
    case At::TOP_OUTER:
        return {o.x, o.y - ry(OUTER)};
    case At::TOP_INNER:
        return {o.x, o.y - ry(INNER)};
    case At::BOTTOM_INNER:
        return {o.x, o.y + ry(INNER)};
    case At::BOTTOM_OUTER:
        return {o.x, o.y + ry(OUTER)};
    case At::INNER_LEFT:
        return {o.x - INNER, o.y};
    case At::OUTER_LEFT:
        return {o.x - OUTER, o.y};
    case At::INNER_RIGHT:
        return {o.x + INNER, o.y};
    case At::OUTER_RIGHT:
        return {o.x + OUTER, o.y};
    case At::CONTACT:
    case At::NONE:
        break;
    }
    return o;
}

int contact_y(const RollingBody& rb) {
    return rb.centre_y + ry(rolling_radius(rb));
}

template <size_t I> MechanismPoints points(Figure, int, int k, bool right) {
    constexpr const RollingBody& rb = BODIES[I];
    const Point o = centre(rb, k, right);
    return {o, {}, place(o, rb.b), {}};
}

template <size_t I> void draw_fixed(Figure figure, int, bool right) {
    constexpr const RollingBody& rb = BODIES[I];
    const Rect a = area_of(figure, right);
    const int y = contact_y(rb);
    video::fill_rect(a.x1 + RAIL_IN, y + 1, a.x2, y + 3, OUTLINE_COLOUR);
    video::use_colour(OUTLINE_COLOUR);
    video::hatch_rect(a.x1 + RAIL_IN, y + 4, a.x2, y + 10, 8);
    if (!rb.pulley_x) return;
    const Clip clip(a);
    const int px = rb.pulley_x + (right ? PANEL_SHIFT : 0);
    const int py = place(centre(rb, 0, right), rb.b).y + ry(PULLEY);
    fill_quad({{{px, py}, {px + 12, y}, {px - 12, y}, {px, py}}}, 7, OUTLINE_COLOUR);
    draw_disc({px, py}, PULLEY, 7, OUTLINE_COLOUR);
    draw_hinge(px, py);
}

template <size_t I> void draw_mechanism(Figure figure, int, int k, bool right) {
    constexpr const RollingBody& rb = BODIES[I];
    const Clip clip(area_of(figure, right));
    const FrameTables& t = tables_of(figure);
    const Point o = centre(rb, k, right);
    draw_disc(o, OUTER, body_colour, OUTLINE_COLOUR);
    draw_disc(o, INNER, body_colour, OUTLINE_COLOUR);
    for (int j = 0; j < SPOKES; ++j) {
        draw_line(o, {o.x + t.entry(SPOKE_X + j, k), o.y + t.entry(SPOKE_Y + j, k)},
                  OUTLINE_COLOUR);
        draw_sprite(o.x + t.entry(MARK_X + j, k), o.y + t.entry(MARK_Y + j, k), HINGE_CENTRE,
                    OUTLINE_COLOUR);
    }
    // the thread, to the pulley's top or free
    const Point b = place(o, rb.b);
    const int end = rb.pulley_x ? rb.pulley_x + (right ? PANEL_SHIFT : 0) : b.x + THREAD;
    draw_line(b, {end, b.y}, 0);
}

// The point of the outer rim in a direction (true degrees) from the centre, and a little
// beyond it.
Point on_rim(Point o, double degrees, int beyond) {
    const double t = degrees * std::numbers::pi / 180;
    return {o.x + static_cast<int>(std::lround((OUTER + beyond) * std::cos(t))),
            o.y - static_cast<int>(
                      std::lround((OUTER + beyond) * std::sin(t) * ui::display.aspect_ratio))};
}

// The direction of a place from the centre (true degrees).
int direction(At at) {
    switch (at) {
    case At::TOP_OUTER:
    case At::TOP_INNER:
        return 90;
    case At::BOTTOM_INNER:
    case At::BOTTOM_OUTER:
    case At::CONTACT:
        return 270;
    case At::INNER_LEFT:
    case At::OUTER_LEFT:
        return 180;
    case At::INNER_RIGHT:
    case At::OUTER_RIGHT:
    case At::NONE:
        break;
    }
    return 0;
}

bool on_outer_rim(At at) {
    return at == At::TOP_OUTER || at == At::BOTTOM_OUTER || at == At::OUTER_LEFT ||
           at == At::OUTER_RIGHT;
}

template <size_t I> void draw_annotations(Figure figure, int k, bool right) {
    constexpr const RollingBody& rb = BODIES[I];
    const Clip clip(area_of(figure, right));
    const Point o = centre(rb, k, right);
    const Point b = place(o, rb.b);
    draw_arrow_x(b.x + 3, b.x + 30, b.y);
    struct Named {
        At at;
        const char* name;
    };
    const std::array<Named, 5> named = {{{rb.b, "B"},
                                         {rb.a, "A"},
                                         {rb.c, "C"},
                                         {rb.d, "D"},
                                         {rb.mark_k ? At::CONTACT : At::NONE, "K"}}};
    // the radii of the rims, and their labels beyond the outer rim
    const double t = rb.r_dir * std::numbers::pi / 180;
    const Point inner_r{o.x + static_cast<int>(std::lround(INNER * std::cos(t))),
                        o.y - static_cast<int>(std::lround(ry(INNER) * std::sin(t)))};
    const Point rim_big = on_rim(o, rb.big_r_dir, 0), r_end = on_rim(o, rb.r_dir, 3);
    draw_line(o, inner_r, box_ink());
    draw_line(inner_r, r_end, box_ink()); // on out of the body
    draw_line(o, rim_big, box_ink());
    for (const Named& n : named) {
        if (n.at == At::NONE) continue;
        draw_hinge(n.at == At::CONTACT ? o.x : place(o, n.at).x,
                   n.at == At::CONTACT ? contact_y(rb) : place(o, n.at).y);
    }
    draw_hinge(o.x, o.y);
    label_point(r_end, "r", rb.r_dir);
    label_point(rim_big, "R", rb.big_r_dir);
    // the velocity along the thread, its label at the arrow's tip
    label_point({b.x + 39, b.y}, "V#<B", 60);
    // the points: on the outer rim beside it, inside it by a leader out of the body
    for (const Named& n : named) {
        if (n.at == At::NONE) continue;
        const Point p = n.at == At::CONTACT ? Point{o.x, contact_y(rb)} : place(o, n.at);
        const int d = direction(n.at);
        if (on_outer_rim(n.at) || (n.at == At::CONTACT && !rb.on_inner)) {
            label_point(p, n.name, n.at == At::CONTACT ? 320 : d);
        } else {
            const int out = n.at == At::CONTACT        ? 300
                            : n.at == rb.b             ? rb.b_dir
                            : n.at == At::TOP_INNER    ? (rb.b == At::TOP_OUTER ? 120 : 60)
                            : n.at == At::BOTTOM_INNER ? 215
                            : n.at == At::INNER_RIGHT  ? (rb.b == At::TOP_INNER ? 345 : 15)
                                                       : d;
            // below the centre the label stands level with the leader's end, off the rail
            label_leader(p, on_rim(o, out, 3), n.name, out > 180 && out < 270 ? 180 : out);
        }
    }
    label_leader(o, on_rim(o, rb.o_dir, 3), "O", rb.o_dir);
}

template <size_t I> void draw_start(Figure figure, int, bool right) {
    draw_annotations<I>(figure, 0, right);
}

template <size_t I> void draw_final(Figure figure, int, int n) {
    draw_annotations<I>(figure, n, true);
}

template <size_t I> constexpr FigureDrawing rolling() {
    static_assert(BODIES[I].body == static_cast<Rolling>(I), "each body at the place of its name");
    return {{ROLLING_TABLES, TableShape::SHARED},
            build<I>,
            nullptr,
            draw_fixed<I>,
            draw_mechanism<I>,
            draw_start<I>,
            draw_final<I>,
            points<I>};
}

// The drawing of every row, in the rows' order.
template <size_t... I>
constexpr std::array<FigureDrawing, sizeof...(I)> drawings(std::index_sequence<I...>) {
    return {rolling<I>()...};
}

} // namespace

constinit const std::array<FigureDrawing, ROLLING_BODIES> ROLLING_DRAWINGS =
    drawings(std::make_index_sequence<ROLLING_BODIES>());

} // namespace problems
