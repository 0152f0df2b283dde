// The parts of the mechanism figures and their frame tables.
#include "problems/figure_parts.hpp"

#include "platform/graphics.hpp"
#include "text/line_buffer.hpp"
#include "text/markup.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"
#include "video/shapes.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace problems {

// ---- frame tables ------------------------------------------------------------------------

void FrameTables::allocate(int tables, int n, bool own_blocks) {
    count = tables;
    frames = n + 1;
    blocks.assign(own_blocks ? static_cast<size_t>(tables) : 1,
                  std::vector<int8_t>(static_cast<size_t>(own_blocks ? frames : tables * frames)));
}

void FrameTables::release() {
    count = frames = 0;
    blocks.clear();
}

int8_t& FrameTables::entry(int table, int k) {
    if (blocks.size() == 1) return blocks[0][static_cast<size_t>(table * frames + k)];
    return blocks[static_cast<size_t>(table)][static_cast<size_t>(k)];
}

int FrameTables::entry(int table, int k) const {
    return const_cast<FrameTables*>(this)->entry(table, k);
}

void FrameTables::set_x(int table, int k, double x) {
    entry(table, k) = static_cast<int8_t>(parts::trunc_x(x));
}

void FrameTables::set_y(int table, int k, double y) {
    entry(table, k) = static_cast<int8_t>(parts::trunc_y(y));
}

const FrameTables& figure_tables(Figure figure) {
    return figure->tables;
}

namespace parts {

FrameTables& tables_of(Figure figure) {
    return figure->tables;
}

int trunc_x(double x) {
    return static_cast<int>(std::trunc(x));
}

int trunc_y(double y) {
    return -static_cast<int>(std::trunc(y * app::display.aspect_ratio));
}

// ---- clipping to the drawing area --------------------------------------------------------

Point clip_origin;

namespace {

std::optional<Rect> clip_area;

// The graphics library draws relative to its viewport: while a Clip lives the viewport is
// the drawing area, for one call at a time.
struct Viewport {
    Viewport() {
        if (clip_area)
            bgi::setviewport(clip_area->x1, clip_area->y1, clip_area->x2, clip_area->y2, 1);
    }
    ~Viewport() {
        if (clip_area) bgi::setviewport(0, 0, bgi::getmaxx(), bgi::getmaxy(), 1);
    }
    int x(int sx) const { return sx - clip_origin.x; }
    int y(int sy) const { return sy - clip_origin.y; }
};

} // namespace

Rect area_of(Figure figure, bool right) {
    const FigureLayout& l = figure->layout;
    return right ? l.right_area : l.left_area;
}

Clip::Clip(const Rect& area)
    : left_(video::vs.clip_left, area.x1), top_(video::vs.clip_top, area.y1),
      right_(video::vs.clip_right, area.x2), bottom_(video::vs.clip_bottom, area.y2),
      text_area_(text::text_area) {
    text::text_area.left = area.x1;
    text::text_area.top = area.y1;
    text::text_area.right = area.x2;
    text::text_area.bottom = area.y2;
    clip_area = area;
    clip_origin = {area.x1, area.y1};
}

Clip::~Clip() { // the clip rectangle and the text area are put back after this
    clip_area.reset();
    clip_origin = {};
}

// ---- obstacles ---------------------------------------------------------------------------

Layers drawn_layers = Layers::ALL;
std::array<PanelRecord, 2> panel_records;

namespace {

// The parts of the panel being drawn, in screen pixels.
struct Ellipse {
    Point c;
    int rx, ry;
};
struct Obstacles {
    std::vector<Rect> boxes;
    std::vector<std::array<Point, 4>> quads;
    std::vector<Ellipse> ellipses;
    std::vector<Point> points; // hinges and marks
    int panel = 0;
};
Obstacles obstacles;

bool drawing(bool background) {
    return drawn_layers != Layers::BACKGROUND || background;
}

Rect rect(int x1, int y1, int x2, int y2) {
    return {static_cast<int16_t>(std::min(x1, x2)), static_cast<int16_t>(std::min(y1, y2)),
            static_cast<int16_t>(std::max(x1, x2)), static_cast<int16_t>(std::max(y1, y2))};
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

bool inside_quad(const std::array<Point, 4>& q, double x, double y) {
    int sign = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Point& p = q[i];
        const Point& r = q[(i + 1) % 4];
        const double c = (r.x - p.x) * (y - p.y) - (r.y - p.y) * (x - p.x);
        if (std::abs(c) < 1e-9) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Whether the box (one pixel round it included) meets an obstacle.
bool blocked(const Rect& box) {
    const Rect b{static_cast<int16_t>(box.x1 - 1), static_cast<int16_t>(box.y1 - 1),
                 static_cast<int16_t>(box.x2 + 1), static_cast<int16_t>(box.y2 + 1)};
    for (const Rect& r : obstacles.boxes)
        if (overlaps(b, r)) return true;
    for (const Ellipse& e : obstacles.ellipses) {
        const double nx = std::clamp(e.c.x, int{b.x1}, int{b.x2}) - e.c.x;
        const double ny = std::clamp(e.c.y, int{b.y1}, int{b.y2}) - e.c.y;
        const double rx = e.rx + 1.0, ry = e.ry + 1.0;
        if (nx * nx / (rx * rx) + ny * ny / (ry * ry) <= 1) return true;
    }
    for (const auto& q : obstacles.quads) {
        int x1 = q[0].x, x2 = q[0].x, y1 = q[0].y, y2 = q[0].y;
        for (const Point& p : q) {
            x1 = std::min(x1, p.x), x2 = std::max(x2, p.x);
            y1 = std::min(y1, p.y), y2 = std::max(y2, p.y);
        }
        if (!overlaps(b, rect(x1, y1, x2, y2))) continue;
        for (int y = b.y1; y <= b.y2; ++y)
            for (int x = b.x1; x <= b.x2; ++x)
                if (inside_quad(q, x, y)) return true;
    }
    return false;
}

double distance_to(const Rect& box, Point p) {
    const double dx = std::max({box.x1 - p.x, 0, p.x - box.x2});
    const double dy = std::max({box.y1 - p.y, 0, p.y - box.y2});
    return std::hypot(dx, dy);
}

} // namespace

void start_panel(bool right) {
    obstacles = {};
    obstacles.panel = right ? 1 : 0;
    panel_records[static_cast<size_t>(obstacles.panel)] = {};
}

// ---- sprites -----------------------------------------------------------------------------

void draw_sprite_rows(int x, int y, const int8_t dx[], const int8_t dy[], const uint8_t bits[],
                      int count, int colour) {
    if (!drawing(false)) return;
    video::set_draw_colour(colour);
    video::draw_bit_sprite(x, y, dx, dy, bits, count);
    for (int i = 0; i < count; ++i) {
        int last = 0;
        for (int b = 0; b < 8; ++b)
            if (bits[i] & (0x80 >> b)) last = b;
        obstacles.boxes.push_back(rect(x + dx[i], y + dy[i], x + dx[i] + last, y + dy[i]));
    }
}

void draw_hinge(int x, int y) {
    obstacles.points.push_back({x, y});
    draw_sprite(x, y, HINGE_RING, OUTLINE_COLOUR);
    draw_sprite(x, y, HINGE_CENTRE, MARK_COLOUR);
}

void draw_mark(int x, int y) {
    obstacles.points.push_back({x, y});
    draw_sprite(x, y, HINGE_CENTRE, MARK_COLOUR);
}

// ---- bars, sliders, lines ----------------------------------------------------------------

void fill_quad(const std::array<Point, 4>& corners, int colour, int outline) {
    if (!drawing(false)) return;
    obstacles.quads.push_back(corners);
    const Viewport v;
    int points[8];
    for (size_t i = 0; i < 4; ++i) {
        points[2 * i] = v.x(corners[i].x);
        points[2 * i + 1] = v.y(corners[i].y);
    }
    video::set_fill_style(bgi::SOLID_FILL, colour);
    video::use_colour(outline);
    bgi::fillpoly(4, points);
}

void draw_bar(Point p, Point q, Point e, int colour) {
    fill_quad({{{p.x - e.x, p.y - e.y},
                {q.x - e.x, q.y - e.y},
                {q.x + e.x, q.y + e.y},
                {p.x + e.x, p.y + e.y}}},
              colour, OUTLINE_COLOUR);
}

void draw_slider(int x1, int y1, int x2, int y2, int colour) {
    if (!drawing(false)) return;
    obstacles.boxes.push_back(rect(x1 - 1, y1 - 1, x2 + 1, y2 + 1));
    video::fill_rect(x1, y1, x2, y2, colour);
    video::draw_frame(x1 - 1, y1 - 1, x2 + 1, y2 + 1, 1, OUTLINE_COLOUR);
}

void draw_line(Point p, Point q, int colour, int thickness, bool dashed) {
    // a line three pixels wide is an arrow's; thin lines are background
    if (!drawing(thickness == 1)) return;
    if (thickness > 1) {
        const double len = std::max(1.0, std::hypot(q.x - p.x, q.y - p.y));
        const int nx = static_cast<int>(std::lround(-(q.y - p.y) / len * 2));
        const int ny = static_cast<int>(std::lround((q.x - p.x) / len * 2));
        obstacles.quads.push_back({{{p.x + nx, p.y + ny},
                                    {q.x + nx, q.y + ny},
                                    {q.x - nx, q.y - ny},
                                    {p.x - nx, p.y - ny}}});
        obstacles.boxes.push_back(rect(p.x - 1, p.y - 1, p.x + 1, p.y + 1));
        obstacles.boxes.push_back(rect(q.x - 1, q.y - 1, q.x + 1, q.y + 1));
    }
    const Viewport v;
    video::use_colour(colour);
    bgi::setlinestyle(dashed ? bgi::DASHED_LINE : bgi::SOLID_LINE, 0, thickness);
    bgi::line(v.x(p.x), v.y(p.y), v.x(q.x), v.y(q.y));
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
}

void draw_arc(Point p, int start, int end, int radius, int colour) {
    if (!drawing(false)) return;
    const double ar = app::display.aspect_ratio;
    for (int a = start; a <= end; a += 3) {
        const double t = a * 3.14159265358979 / 180.0;
        const int x = p.x + static_cast<int>(std::lround(radius * std::cos(t)));
        const int y = p.y - static_cast<int>(std::lround(radius * std::sin(t) * ar));
        obstacles.boxes.push_back(rect(x - 1, y - 1, x + 1, y + 1));
    }
    const Viewport v;
    video::use_colour(colour);
    bgi::arc(v.x(p.x), v.y(p.y), start, end, radius);
}

void draw_disc(Point p, int r, int colour, int outline) {
    if (!drawing(false)) return;
    obstacles.ellipses.push_back({p, r, static_cast<int>(r * app::display.aspect_ratio)});
    const Viewport v;
    video::set_fill_style(bgi::SOLID_FILL, colour);
    video::use_colour(outline);
    bgi::fillellipse(v.x(p.x), v.y(p.y), r, static_cast<int>(r * app::display.aspect_ratio));
}

void draw_strokes(Point p, Point q, Point stroke, int count) {
    for (int i = 0; i <= count; ++i) {
        const Point s{p.x + (q.x - p.x) * i / count, p.y + (q.y - p.y) * i / count};
        draw_line(s, {s.x + stroke.x, s.y + stroke.y}, OUTLINE_COLOUR);
    }
}

// ---- arrows ------------------------------------------------------------------------------

void draw_arrow_x(int x1, int x2, int y) {
    if (drawing(false))
        panel_records[static_cast<size_t>(obstacles.panel)].arrows.push_back(
            {{x1, y}, {x2 + (x2 >= x1 ? 9 : -9), y}, false});
    draw_line({x1, y}, {x2, y}, ARROW_COLOUR, bgi::THICK_WIDTH);
    if (x2 >= x1)
        draw_sprite(x2, y, ARROWHEAD_RIGHT, ARROW_COLOUR);
    else
        draw_sprite(x2, y, ARROWHEAD_LEFT, ARROW_COLOUR);
}

namespace {

// The head of an arrow ending at q, coming from the direction (dx, dy) of any length: a
// kite of length 10 and width 8 in integer arithmetic.
void draw_head(Point q, int dx, int dy) {
    const int len = static_cast<int>(std::lround(std::hypot(dx, dy)));
    if (len == 0) return;
    const int ux = dx * 10 / len, uy = dy * 10 / len; // the head's length along the arrow
    const int nx = -uy * 2 / 5, ny = ux * 2 / 5;      // half its width across
    fill_quad({{{q.x, q.y},
                {q.x - ux + nx, q.y - uy + ny},
                {q.x - ux * 7 / 10, q.y - uy * 7 / 10},
                {q.x - ux - nx, q.y - uy - ny}}},
              ARROW_COLOUR, ARROW_COLOUR);
}

} // namespace

void draw_arrow(Point p, Point q) {
    if (drawing(false))
        panel_records[static_cast<size_t>(obstacles.panel)].arrows.push_back({p, q, false});
    const int dx = q.x - p.x, dy = q.y - p.y;
    const int len = static_cast<int>(std::lround(std::hypot(dx, dy)));
    if (len == 0) return;
    // the line stops inside the head, so that its width does not show beside the tip
    draw_line(p, {q.x - dx * 8 / len, q.y - dy * 8 / len}, ARROW_COLOUR, bgi::THICK_WIDTH);
    draw_head(q, dx, dy);
}

void draw_turn_arrow(Point p, int radius, int start, int end) {
    if (!drawing(false)) return;
    panel_records[static_cast<size_t>(obstacles.panel)].arrows.push_back({p, p, true});
    draw_arc(p, std::min(start, end), std::max(start, end), radius, app::box_ink_colour);
    // the head at the end, along the tangent there
    const double a = end * 3.14159265358979 / 180.0;
    const double ar = app::display.aspect_ratio;
    const Point q{p.x + static_cast<int>(std::lround(radius * std::cos(a))),
                  p.y - static_cast<int>(std::lround(radius * std::sin(a) * ar))};
    const int sense = end > start ? 1 : -1;
    const int tx = static_cast<int>(std::lround(-std::sin(a) * 10 * sense));
    const int ty = static_cast<int>(std::lround(-std::cos(a) * 10 * ar * sense));
    const int nx = -ty * 2 / 5, ny = tx * 2 / 5;
    fill_quad({{{q.x, q.y},
                {q.x - tx + nx, q.y - ty + ny},
                {q.x - tx * 7 / 10, q.y - ty * 7 / 10},
                {q.x - tx - nx, q.y - ty - ny}}},
              app::box_ink_colour, app::box_ink_colour);
}

// ---- labels ------------------------------------------------------------------------------

int box_ink() {
    return app::box_ink_colour;
}

namespace {

// The box of a label whose text starts at (x, y): the glyphs start 5 rows below the line's
// top; a subscript reaches 4 rows lower.
Rect label_box(int x, int y, const char* text) {
    const bool subscript = std::strstr(text, "#<") != nullptr;
    return rect(x - 1, y + 5, x + text::text_width(text), y + (subscript ? 20 : 16));
}

} // namespace

void draw_label(int x, int y, const char* text, bool patch) {
    const Rect box = label_box(x, y, text);
    obstacles.boxes.push_back(box);
    if (drawn_layers != Layers::ALL) return;
    if (patch) {
        // Drawn from its copy among the obstacles: gcc 12 takes the local box, read after the
        // push_back, for a pointer that the push_back left dangling (it is a value).
        const Rect& patched = obstacles.boxes.back();
        video::fill_rect(patched.x1, patched.y1, patched.x2, patched.y2, AREA_COLOUR);
    }
    video::use_colour(app::box_ink_colour);
    text::print_rich_text(x, y, text);
}

int direction_of(Point p, Point q) {
    const double d = std::atan2(-(q.y - p.y) / app::display.aspect_ratio, q.x - p.x);
    const int degrees = static_cast<int>(std::lround(d * 180 / 3.14159265358979));
    return (degrees % 360 + 360) % 360;
}

namespace {

// Where a label of the text may stand about p, a distance beyond p along the direction
// (screen degrees) to the near edge of its box: its text origin.
Point label_origin(Point p, const char* text, double degrees, int distance) {
    const Rect b0 = label_box(0, 0, text);
    const double hw = (b0.x2 - b0.x1) / 2.0, hh = (b0.y2 - b0.y1) / 2.0;
    const double t = degrees * 3.14159265358979 / 180.0;
    const double ux = std::cos(t), uy = -std::sin(t);
    const double reach = std::min(std::abs(ux) > 1e-6 ? hw / std::abs(ux) : 1e9,
                                  std::abs(uy) > 1e-6 ? hh / std::abs(uy) : 1e9);
    const double cx = p.x + ux * (distance + reach), cy = p.y + uy * (distance + reach);
    return {static_cast<int>(std::lround(cx - hw - b0.x1)),
            static_cast<int>(std::lround(cy - hh - b0.y1))};
}

// Whether a label's box may stand there: clear of the obstacles, inside the area, and
// nearer to its point than to any other hinge or mark.
bool free_for(const Rect& box, Point p) {
    if (clip_area && (box.x1 < clip_area->x1 + 1 || box.x2 > clip_area->x2 - 1 ||
                      box.y1 < clip_area->y1 + 1 || box.y2 > clip_area->y2 - 1))
        return false;
    if (blocked(box)) return false;
    const double own = distance_to(box, p);
    for (const Point& q : obstacles.points)
        if ((q.x != p.x || q.y != p.y) && distance_to(box, q) <= own + 2) return false;
    return true;
}

void place_label(Point at, const Point& origin, const char* text) {
    draw_label(origin.x, origin.y, text);
    panel_records[static_cast<size_t>(obstacles.panel)].labels.push_back(
        {label_box(origin.x, origin.y, text), at, text});
}

} // namespace

void label_point(Point p, const char* text, int prefer) {
    constexpr std::array<int, 3> DISTANCES = {3, 6, 10};
    for (const int d : DISTANCES)
        for (int turn = 0; turn <= 180; turn += 15)
            for (const int sense : {1, -1}) {
                if ((turn == 0 || turn == 180) && sense < 0) continue;
                const Point o = label_origin(p, text, prefer + sense * turn, d);
                if (!free_for(label_box(o.x, o.y, text), p)) continue;
                place_label(p, o, text);
                return;
            }
    // nowhere free: the place that meets the fewest obstacles
    Point best = label_origin(p, text, prefer, DISTANCES[0]);
    int fewest = 1 << 30;
    for (const int d : DISTANCES)
        for (int turn = 0; turn < 360; turn += 15) {
            const Point o = label_origin(p, text, prefer + turn, d);
            const Rect box = label_box(o.x, o.y, text);
            int met = 0;
            for (int y = box.y1; y <= box.y2; ++y)
                for (int x = box.x1; x <= box.x2; ++x)
                    met += blocked(rect(x, y, x, y)) ||
                           (clip_area && (x < clip_area->x1 || x > clip_area->x2 ||
                                          y < clip_area->y1 || y > clip_area->y2));
            if (met < fewest) fewest = met, best = o;
        }
    place_label(p, best, text);
}

void reserve_label(int x, int y, const char* text) {
    obstacles.boxes.push_back(label_box(x, y, text));
}

void label_leader(Point p, Point end, const char* text, int prefer) {
    // from the edge of the point's hinge on
    const double len = std::max(1.0, std::hypot(end.x - p.x, end.y - p.y));
    const Point from{p.x + static_cast<int>(std::lround((end.x - p.x) * 5 / len)),
                     p.y + static_cast<int>(std::lround((end.y - p.y) * 5 / len))};
    draw_line(from, end, app::box_ink_colour);
    label_point(end, text, prefer);
}

void mark_angle(Point vertex, int side1, int side2, int radius, const char* name) {
    // counter-clockwise from one side to the other, the short way
    int a1 = side1, a2 = side2;
    if (((a2 - a1) % 360 + 360) % 360 > 180) std::swap(a1, a2);
    a1 = (a1 % 360 + 360) % 360;
    a2 = (a2 % 360 + 360) % 360;
    if (a2 < a1) a2 += 360;
    const double ar = app::display.aspect_ratio;
    const double mid = (a1 + a2) / 2.0, half = (a2 - a1) / 2.0;
    const auto record = [&](int r, const Rect& box) {
        if (drawing(false))
            panel_records[static_cast<size_t>(obstacles.panel)].angles.push_back(
                {vertex, a1 % 360, a2 % 360, r, box});
    };
    // the label in the opening beyond the arc, from the bisector outwards; a narrow angle
    // gets a wider arc, so that its label finds room between the sides
    for (int r = radius; r <= radius + 48; r += 6) {
        const size_t kept = obstacles.boxes.size();
        for (int a = a1; a <= a2; a += 3) { // the arc as it will be drawn
            const double t = a * 3.14159265358979 / 180.0;
            const int x = vertex.x + static_cast<int>(std::lround(r * std::cos(t)));
            const int y = vertex.y - static_cast<int>(std::lround(r * std::sin(t) * ar));
            obstacles.boxes.push_back(rect(x - 1, y - 1, x + 1, y + 1));
        }
        for (int d = 2; d <= 14; d += 3)
            for (double off = 0; off <= half; off += 3)
                for (const int sense : {1, -1}) {
                    if (off == 0 && sense < 0) continue;
                    const double at = mid + sense * off;
                    const double t = at * 3.14159265358979 / 180.0;
                    const Point edge{vertex.x + static_cast<int>(std::lround(r * std::cos(t))),
                                     vertex.y -
                                         static_cast<int>(std::lround(r * std::sin(t) * ar))};
                    const Point o = label_origin(edge, name, at, d);
                    const Rect box = label_box(o.x, o.y, name);
                    // inside the opening: its middle between the sides
                    const Point m{(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
                    const int towards = direction_of(vertex, m);
                    if (((towards - a1) % 360 + 360) % 360 > a2 - a1) continue;
                    if (!free_for(box, edge)) continue;
                    obstacles.boxes.resize(kept);
                    draw_arc(vertex, a1, a2, r, app::box_ink_colour);
                    draw_label(o.x, o.y, name);
                    record(r, box);
                    return;
                }
        obstacles.boxes.resize(kept);
    }
    // too narrow for its label: the arc at its own radius, the label beside its middle
    draw_arc(vertex, a1, a2, radius, app::box_ink_colour);
    const double t = mid * 3.14159265358979 / 180.0;
    const Point edge{vertex.x + static_cast<int>(std::lround(radius * std::cos(t))),
                     vertex.y - static_cast<int>(std::lround(radius * std::sin(t) * ar))};
    const size_t before = panel_records[static_cast<size_t>(obstacles.panel)].labels.size();
    label_point(edge, name, static_cast<int>(mid));
    auto& labels = panel_records[static_cast<size_t>(obstacles.panel)].labels;
    const Rect box = labels.size() > before ? labels.back().box : Rect{};
    if (labels.size() > before) labels.pop_back();
    record(radius, box);
}

} // namespace parts
} // namespace problems
