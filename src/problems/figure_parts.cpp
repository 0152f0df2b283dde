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

namespace {
std::array<FrameTables, FIGURE_COUNT> held_tables;
} // namespace

const FrameTables& figure_tables(Figure figure) {
    return held_tables[figure];
}

namespace parts {

FrameTables& tables_of(Figure figure) {
    return held_tables[figure];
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

struct SavedClip {
    int16_t left, top, right, bottom;
    text::TextArea text_area;
};
SavedClip saved_clip{};

} // namespace

Rect area_of(Figure figure, bool right) {
    const FigureLayout& l = FIGURE_LAYOUTS[figure];
    return right ? l.right_area : l.left_area;
}

Clip::Clip(const Rect& area) {
    video::VideoState& vs = video::vs;
    saved_clip = {vs.clip_left, vs.clip_top, vs.clip_right, vs.clip_bottom, text::text_area};
    vs.clip_left = area.x1;
    vs.clip_top = area.y1;
    vs.clip_right = area.x2;
    vs.clip_bottom = area.y2;
    text::text_area.left = area.x1;
    text::text_area.top = area.y1;
    text::text_area.right = area.x2;
    text::text_area.bottom = area.y2;
    clip_area = area;
    clip_origin = {area.x1, area.y1};
}

Clip::~Clip() {
    video::VideoState& vs = video::vs;
    vs.clip_left = saved_clip.left;
    vs.clip_top = saved_clip.top;
    vs.clip_right = saved_clip.right;
    vs.clip_bottom = saved_clip.bottom;
    text::text_area = saved_clip.text_area;
    clip_area.reset();
    clip_origin = {};
}

// ---- sprites -----------------------------------------------------------------------------

void draw_sprite_rows(int x, int y, const int8_t dx[], const int8_t dy[], const uint8_t bits[],
                      int count, int colour) {
    video::set_draw_colour(colour);
    video::draw_bit_sprite(x, y, dx, dy, bits, count);
}

void draw_hinge(int x, int y) {
    draw_sprite(x, y, HINGE_RING, OUTLINE_COLOUR);
    draw_sprite(x, y, HINGE_CENTRE, MARK_COLOUR);
}

void draw_mark(int x, int y) {
    draw_sprite(x, y, HINGE_CENTRE, MARK_COLOUR);
}

// ---- bars, sliders, lines ----------------------------------------------------------------

void fill_quad(const std::array<Point, 4>& corners, int colour, int outline) {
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
    video::fill_rect(x1, y1, x2, y2, colour);
    video::draw_frame(x1 - 1, y1 - 1, x2 + 1, y2 + 1, 1, OUTLINE_COLOUR);
}

void draw_line(Point p, Point q, int colour, int thickness, bool dashed) {
    const Viewport v;
    video::use_colour(colour);
    bgi::setlinestyle(dashed ? bgi::DASHED_LINE : bgi::SOLID_LINE, 0, thickness);
    bgi::line(v.x(p.x), v.y(p.y), v.x(q.x), v.y(q.y));
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
}

void draw_arc(Point p, int start, int end, int radius, int colour) {
    const Viewport v;
    video::use_colour(colour);
    bgi::arc(v.x(p.x), v.y(p.y), start, end, radius);
}

void draw_disc(Point p, int r, int colour, int outline) {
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
    const int dx = q.x - p.x, dy = q.y - p.y;
    const int len = static_cast<int>(std::lround(std::hypot(dx, dy)));
    if (len == 0) return;
    // the line stops inside the head, so that its width does not show beside the tip
    draw_line(p, {q.x - dx * 8 / len, q.y - dy * 8 / len}, ARROW_COLOUR, bgi::THICK_WIDTH);
    draw_head(q, dx, dy);
}

void draw_turn_arrow(Point p, int radius, int start, int end) {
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

void draw_label(int x, int y, const char* text, bool patch) {
    // the glyphs of a line start 5 rows below its top; a subscript reaches 5 rows lower
    const bool subscript = std::strstr(text, "#<") != nullptr;
    if (patch)
        video::fill_rect(x - 1, y + 5, x + text::text_width(text), y + (subscript ? 20 : 16),
                         AREA_COLOUR);
    video::use_colour(app::box_ink_colour);
    text::print_rich_text(x, y, text);
}

} // namespace parts
} // namespace problems
