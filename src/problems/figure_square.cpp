// The rigid rod ABC bent at a right angle at C, hinged at A and B to sliders in two
// straight guides. The moving parameter is the direction of the arm CB; the arm CA is
// that direction turned a quarter turn counter-clockwise. The guides of each variant are
// placed so that the position the questions are about is the one the formulas describe.
#include "problems/figure_drawings.hpp"
#include "problems/figure_parts.hpp"

#include "text/markup.hpp"
#include "ui/settings.hpp"

#include "video/video_state.hpp"
#include <algorithm>

#include <cmath>
#include <numbers>
#include <span>

namespace problems {

using namespace parts;

namespace {

constexpr double DEGREE = std::numbers::pi / 180;
constexpr double HALF_WIDTH = 3.5;
constexpr double SLIDER_HALF_LENGTH = 12, SLIDER_HALF_HEIGHT = 5;
constexpr double GUIDE_HALF_WIDTH = 7; // the guide's faces from its middle line
constexpr double GUIDE_OVERRUN = 20;   // past the slider's farthest positions
constexpr double HATCH = 5;            // the strokes on a guide's faces
constexpr double ARROW_FROM = 15, ARROW_LENGTH = 32;
// The variant of the rod with V_A given whose questions stand at the top of the screen
// (their box reaches down to y 75), and the row its figure keeps below.
constexpr int QUESTIONS_AT_TOP = 3, BELOW_QUESTIONS = 90;

// How a variant's guides are laid (directions in degrees, counter-clockwise).
enum class Guides : uint8_t {
    GIVEN,                // both directions as given
    A_ACROSS_AB_AT_END,   // A's across AB at the last frame (V_B = 0 there); B's as given
    B_ACROSS_AB_AT_START, // B's across AB at the first frame (V_A = 0 there); A's as given
    ALONG_ARMS_AT_END,    // along CA and CB at the last frame
};

struct SquareVariant {
    double start, step; // radians
    int colour;
    int ac, bc; // the arms in pixels
    Guides guides;
    double guide_a, guide_b; // degrees, where given
};

// clang-format off
constexpr std::array<SquareVariant, 4> SQUARE_A_VARIANTS = {{
    // start, step a frame, bar colour, AC, BC, guides
    {90 * DEGREE, -1.435 * DEGREE, 2, 40, 65, Guides::GIVEN,              90, 0},
    {90 * DEGREE, -1.5 * DEGREE,   3, 40, 65, Guides::A_ACROSS_AB_AT_END, 0,  0},
    // C is the instantaneous centre at the start, and the guides run along CA and CB at the end
    {90 * DEGREE, -1.5 * DEGREE,   6, 40, 65, Guides::GIVEN,              90, 0},
    {90 * DEGREE, -1.5 * DEGREE,   7, 40, 65, Guides::A_ACROSS_AB_AT_END, 0,  90},
}};
constexpr std::array<SquareVariant, 6> SQUARE_B_VARIANTS = {{
    {2.0943951023931953,  0.02341359191550393,  2, 50, 75, Guides::B_ACROSS_AB_AT_START, 90, 0},
    {1.8917963267948965,  0.030805061297699915, 3, 60, 80, Guides::GIVEN,                90, 0},
    {2.046194490192345,   0.01832595714594046,  6, 68, 85, Guides::GIVEN,                90, 0},
    // C is the instantaneous centre at the start
    {1.5707963267948966,  0.028797932657906436, 7, 54, 78, Guides::GIVEN,                90, 0},
    {-0.8763981633974482, -0.02617993877991494, 2, 68, 88, Guides::B_ACROSS_AB_AT_START, 90, 0},
    {0.6283185307179586,  0.02617993877991494,  5, 85, 55, Guides::ALONG_ARMS_AT_END,    0,  0},
}};
// clang-format on

// One row of the family: which slider's velocity its figure gives (A's or B's), its
// variants and how its tables are held.
struct SquareRod {
    bool given_a;
    std::span<const SquareVariant> variants;
    TableShape::Blocks blocks;
};
constexpr std::array<SquareRod, 2> SQUARES = {{
    {true, SQUARE_A_VARIANTS, TableShape::OWN},
    {false, SQUARE_B_VARIANTS, TableShape::SHARED},
}};

template <size_t I> const SquareVariant& variant_of(int v) {
    return SQUARES[I].variants[static_cast<size_t>(v)];
}

struct Vec {
    double x, y;
};
Vec operator+(Vec p, Vec q) {
    return {p.x + q.x, p.y + q.y};
}
Vec operator-(Vec p, Vec q) {
    return {p.x - q.x, p.y - q.y};
}
Vec operator*(double s, Vec p) {
    return {s * p.x, s * p.y};
}
double cross(Vec p, Vec q) {
    return p.x * q.y - p.y * q.x;
}
double dot(Vec p, Vec q) {
    return p.x * q.x + p.y * q.y;
}
Vec unit(double angle) {
    return {std::cos(angle), std::sin(angle)};
}
Vec normal(Vec g) {
    return {-g.y, g.x};
}

// The rod at one value of the parameter, in true pixels (y up) from the guides' crossing.
struct Pose {
    Vec c, a, b, ua, ub;
};

Pose pose(const SquareVariant& v, Vec ga, Vec gb, double phi) {
    const Vec ub = unit(phi), ua = normal(ub);
    // A = C + AC ua on A's guide, B = C + BC ub on B's: two linear equations for C
    const double r1 = -v.ac * cross(ua, ga), r2 = -v.bc * cross(ub, gb);
    const double det = cross(ga, gb);
    const Vec c{(ga.x * r2 - gb.x * r1) / det, (ga.y * r2 - gb.y * r1) / det};
    return {c, c + v.ac * ua, c + v.bc * ub, ua, ub};
}

Point screen(Vec p) {
    return {trunc_x(p.x), trunc_y(p.y)};
}
Point floored(Vec p) {
    return {static_cast<int>(std::floor(p.x)),
            static_cast<int>(std::floor(-p.y * ui::display.aspect_ratio))};
}
Point add(Point p, Point q) {
    return {p.x + q.x, p.y + q.y};
}

// The tables, one block: C from the guides' crossing, A and B from C, the arms' edges.
enum SquareTable { C_X, C_Y, A_X, A_Y, B_X, B_Y, CA_EX, CA_EY, CB_EX, CB_EY, SQUARE_TABLES };

// What a run draws besides the tables, worked out with them: screen offsets from the
// crossing of the guides in the left panel.
struct GuideParts {
    Point face1[2], face2[2]; // the two faces
    Point stroke1, stroke2;   // the hatching outside each face
    int strokes;
    Point slider[4]; // the slider's corners from its hinge
};
struct SquareRun {
    Point crossing; // of the guides, left panel
    GuideParts guide_a, guide_b;
    Point arrow_start[2], arrow_final[2]; // from the given slider's hinge
    int n;
};
std::array<SquareRun, SQUARES.size()> runs;

GuideParts guide_parts(Vec g, double s_min, double s_max) {
    const Vec n = normal(g);
    const Vec p = (s_min - GUIDE_OVERRUN) * g, q = (s_max + GUIDE_OVERRUN) * g;
    GuideParts gp{};
    gp.face1[0] = screen(p + GUIDE_HALF_WIDTH * n);
    gp.face1[1] = screen(q + GUIDE_HALF_WIDTH * n);
    gp.face2[0] = screen(p - GUIDE_HALF_WIDTH * n);
    gp.face2[1] = screen(q - GUIDE_HALF_WIDTH * n);
    gp.stroke1 = screen(HATCH * (n + g));
    gp.stroke2 = screen(-HATCH * (n - g));
    gp.strokes = std::max(1, static_cast<int>((s_max - s_min + 2 * GUIDE_OVERRUN) / 8));
    const Vec corners[4] = {SLIDER_HALF_LENGTH * g + SLIDER_HALF_HEIGHT * n,
                            SLIDER_HALF_LENGTH * g - SLIDER_HALF_HEIGHT * n,
                            -SLIDER_HALF_LENGTH * g - SLIDER_HALF_HEIGHT * n,
                            -SLIDER_HALF_LENGTH * g + SLIDER_HALF_HEIGHT * n};
    for (int i = 0; i < 4; ++i) gp.slider[i] = screen(corners[i]);
    return gp;
}

template <size_t I> void build(Figure figure, int variant, int n) {
    const SquareVariant& v = variant_of<I>(variant);
    const double end = v.start + n * v.step;
    Vec ga = unit(v.guide_a * DEGREE), gb = unit(v.guide_b * DEGREE);
    const auto ab_at = [&](double phi) {
        const Vec ub = unit(phi), ua = normal(ub);
        return v.bc * ub - v.ac * ua;
    };
    switch (v.guides) {
    case Guides::GIVEN:
        break;
    case Guides::A_ACROSS_AB_AT_END:
        ga = normal(ab_at(end));
        break;
    case Guides::B_ACROSS_AB_AT_START:
        gb = normal(ab_at(v.start));
        break;
    case Guides::ALONG_ARMS_AT_END:
        gb = unit(end);
        ga = normal(gb);
        break;
    }
    const auto norm = [](Vec g) { return (1 / std::hypot(g.x, g.y)) * g; };
    ga = norm(ga);
    gb = norm(gb);

    FrameTables& t = tables_of(figure);
    double a_min = 1e9, a_max = -1e9, b_min = 1e9, b_max = -1e9;
    double x_min = 1e9, x_max = -1e9, y_min = 1e9, y_max = -1e9;
    for (int k = 0; k <= n; ++k) {
        const Pose p = pose(v, ga, gb, v.start + k * v.step);
        t.entry(C_X, k) = static_cast<int8_t>(floored(p.c).x);
        t.entry(C_Y, k) = static_cast<int8_t>(floored(p.c).y);
        // A and B from C as the differences of the three positions rounded down, so that
        // the sliders stay on their guides and the arms keep their lengths on the screen
        const Point sc = floored(p.c), sa = floored(p.a), sb = floored(p.b);
        t.entry(A_X, k) = static_cast<int8_t>(sa.x - sc.x);
        t.entry(A_Y, k) = static_cast<int8_t>(sa.y - sc.y);
        t.entry(B_X, k) = static_cast<int8_t>(sb.x - sc.x);
        t.entry(B_Y, k) = static_cast<int8_t>(sb.y - sc.y);
        const Vec ea = HALF_WIDTH * normal(p.ua), eb = HALF_WIDTH * normal(p.ub);
        t.set_x(CA_EX, k, ea.x);
        t.set_y(CA_EY, k, ea.y);
        t.set_x(CB_EX, k, eb.x);
        t.set_y(CB_EY, k, eb.y);
        a_min = std::min(a_min, dot(p.a, ga));
        a_max = std::max(a_max, dot(p.a, ga));
        b_min = std::min(b_min, dot(p.b, gb));
        b_max = std::max(b_max, dot(p.b, gb));
        for (Vec q : {p.a, p.b, p.c}) {
            x_min = std::min(x_min, q.x);
            x_max = std::max(x_max, q.x);
            y_min = std::min(y_min, q.y);
            y_max = std::max(y_max, q.y);
        }
    }
    SquareRun& r = runs[I];
    r.n = n;
    r.guide_a = guide_parts(ga, a_min, a_max);
    r.guide_b = guide_parts(gb, b_min, b_max);
    // the crossing placed so that the motion stands in the middle of the area (below the
    // question box, where the questions are asked at the top of the screen)
    const Rect area = area_of(figure, false);
    const double ar = ui::display.aspect_ratio;
    const int top = SQUARES[I].given_a && variant == QUESTIONS_AT_TOP ? BELOW_QUESTIONS : area.y1;
    r.crossing = {(area.x1 + area.x2) / 2 - trunc_x((x_min + x_max) / 2),
                  (top + area.y2) / 2 + static_cast<int>(std::trunc((y_min + y_max) / 2 * ar))};
    // the given velocity, along its slider's guide the way the slider moves
    const bool given_a = SQUARES[I].given_a;
    const Vec g = given_a ? ga : gb;
    const auto along = [&](int k) {
        const Pose p = pose(v, ga, gb, v.start + k * v.step);
        return dot(given_a ? p.a : p.b, g);
    };
    const auto arrow = [&](double sense, Point(&out)[2]) {
        out[0] = screen((sense * ARROW_FROM) * g);
        out[1] = screen((sense * (ARROW_FROM + ARROW_LENGTH)) * g);
    };
    arrow(along(1) >= along(0) ? 1 : -1, r.arrow_start);
    arrow(along(n) >= along(n - 1) ? 1 : -1, r.arrow_final);
}

template <size_t I> Point crossing(bool right) {
    const Point o = runs[I].crossing;
    return {o.x + (right ? PANEL_SHIFT : 0), o.y};
}

template <size_t I> MechanismPoints points(Figure figure, int, int k, bool right) {
    const FrameTables& t = tables_of(figure);
    const Point o = crossing<I>(right);
    const Point c = add(o, {t.entry(C_X, k), t.entry(C_Y, k)});
    return {o, add(c, {t.entry(A_X, k), t.entry(A_Y, k)}),
            add(c, {t.entry(B_X, k), t.entry(B_Y, k)}), c};
}

void draw_guide(Point o, const GuideParts& g) {
    draw_line(add(o, g.face1[0]), add(o, g.face1[1]), OUTLINE_COLOUR);
    draw_line(add(o, g.face2[0]), add(o, g.face2[1]), OUTLINE_COLOUR);
    draw_strokes(add(o, g.face1[0]), add(o, g.face1[1]), g.stroke1, g.strokes);
    draw_strokes(add(o, g.face2[0]), add(o, g.face2[1]), g.stroke2, g.strokes);
}

template <size_t I> void draw_fixed(Figure figure, int, bool right) {
    const Clip clip(area_of(figure, right));
    const SquareRun& r = runs[I];
    draw_guide(crossing<I>(right), r.guide_a);
    draw_guide(crossing<I>(right), r.guide_b);
}

void draw_slider_at(Point p, const GuideParts& g) {
    fill_quad(
        {{add(p, g.slider[0]), add(p, g.slider[1]), add(p, g.slider[2]), add(p, g.slider[3])}}, 7,
        OUTLINE_COLOUR);
}

template <size_t I> void draw_mechanism(Figure figure, int variant, int k, bool right) {
    const Clip clip(area_of(figure, right));
    const FrameTables& t = tables_of(figure);
    const SquareRun& r = runs[I];
    const MechanismPoints p = points<I>(figure, variant, k, right);
    draw_slider_at(p.a, r.guide_a);
    draw_slider_at(p.b, r.guide_b);
    const Point ea{t.entry(CA_EX, k), t.entry(CA_EY, k)}, eb{t.entry(CB_EX, k), t.entry(CB_EY, k)};
    const int colour = variant_of<I>(variant).colour;
    draw_bar(p.c, p.a, ea, colour);
    draw_bar(p.c, p.b, eb, colour);
    // the bend: a square over the arms' ends
    fill_quad({{{p.c.x + ea.x + eb.x, p.c.y + ea.y + eb.y},
                {p.c.x + ea.x - eb.x, p.c.y + ea.y - eb.y},
                {p.c.x - ea.x - eb.x, p.c.y - ea.y - eb.y},
                {p.c.x - ea.x + eb.x, p.c.y - ea.y + eb.y}}},
              colour, OUTLINE_COLOUR);
    draw_hinge(p.a.x, p.a.y);
    draw_hinge(p.b.x, p.b.y);
}

template <size_t I>
void draw_annotations(Figure figure, int variant, int k, bool right, const Point (&arrow)[2]) {
    const Clip clip(area_of(figure, right));
    const MechanismPoints p = points<I>(figure, variant, k, right);
    const bool given_a = SQUARES[I].given_a;
    const Point s = given_a ? p.a : p.b;
    const Point q = add(s, arrow[1]);
    draw_arrow(add(s, arrow[0]), q);
    draw_mark(p.c.x, p.c.y);
    // the points beyond the arms' ends, C outside the bend; the arms' lengths outside them
    const int ca = direction_of(p.c, p.a), cb = direction_of(p.c, p.b);
    const int outside =
        direction_of(p.c, {2 * p.c.x - (p.a.x + p.b.x) / 2, 2 * p.c.y - (p.a.y + p.b.y) / 2});
    label_point(p.a, "A", ca);
    label_point(p.b, "B", cb);
    label_point(p.c, "C", outside);
    label_point({(p.a.x + p.c.x) / 2, (p.a.y + p.c.y) / 2}, "a", outside);
    label_point({(p.b.x + p.c.x) / 2, (p.b.y + p.c.y) / 2}, "b", outside);
    label_point(q, given_a ? "V#<A" : "V#<B", direction_of(s, q));
}

template <size_t I> void draw_start(Figure figure, int variant, bool right) {
    draw_annotations<I>(figure, variant, 0, right, runs[I].arrow_start);
}

template <size_t I> void draw_final(Figure figure, int variant, int n) {
    draw_annotations<I>(figure, variant, n, true, runs[I].arrow_final);
}

template <size_t I> constexpr FigureDrawing square() {
    return {{SQUARE_TABLES, SQUARES[I].blocks},
            build<I>,
            nullptr,
            draw_fixed<I>,
            draw_mechanism<I>,
            draw_start<I>,
            draw_final<I>,
            points<I>};
}

} // namespace

constinit const FigureDrawing SQUARE_A_DRAWING = square<0>();
constinit const FigureDrawing SQUARE_B_DRAWING = square<1>();

} // namespace problems
