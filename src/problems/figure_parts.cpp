// The parts of the mechanism figures and their frame tables.
#include "problems/figure_parts.hpp"

#include "machine/graphics.hpp"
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
    // Frames 0 to n are all held, hence n + 1 entries a table. With own_blocks, 12 tables and n =
    // 60 give 12 blocks of 61 bytes; without it, 8 tables and n = 36 give one block of 8 * 37 =
    // 296 bytes. The entries start at zero.
    count = tables;
    frames = n + 1;
    blocks.assign(own_blocks ? static_cast<size_t>(tables) : 1,
                  std::vector<int8_t>(static_cast<size_t>(own_blocks ? frames : tables * frames)));
}

// No entry exists after this until the next allocate.
void FrameTables::release() {
    count = frames = 0;
    blocks.clear();
}

// The number of blocks tells the layout. In a shared block table t starts at t * frames, so with
// 37 frames entry (2, 5) is byte 79. A single table with its own block also takes this branch,
// where table 0 gives plain k. Nothing checks the indexes: table must be below count and k at most
// n.
int8_t& FrameTables::entry(int table, int k) {
    if (blocks.size() == 1) return blocks[0][static_cast<size_t>(table * frames + k)];
    return blocks[static_cast<size_t>(table)][static_cast<size_t>(k)];
}

int FrameTables::entry(int table, int k) const {
    // The cast only reaches the other overload, which changes nothing itself; the byte is returned
    // widened to int.
    return const_cast<FrameTables*>(this)->entry(table, k);
}

void FrameTables::set_x(int table, int k, double x) {
    // An entry is a signed byte, so the truncated value must lie in -128..127: a rod of 110 pixels
    // fits, a length of 134 would not.
    entry(table, k) = static_cast<int8_t>(parts::trunc_x(x));
}

void FrameTables::set_y(int table, int k, double y) {
    entry(table, k) = static_cast<int8_t>(parts::trunc_y(y));
}

const FrameTables& figure_tables(Figure figure) {
    return figure->tables;
}

namespace parts {

// The writable view, through which a figure's build fills its tables; figure_tables gives the same
// tables read-only.
FrameTables& tables_of(Figure figure) {
    return figure->tables;
}

int trunc_x(double x) {
    // Truncation is toward zero, so mirrored values stay mirrored: 33.9 gives 33 and -33.9 gives
    // -33.
    return static_cast<int>(std::trunc(x));
}

int trunc_y(double y) {
    return -static_cast<int>(std::trunc(y * ui::display.aspect_ratio));
}

// ---- clipping to the drawing area --------------------------------------------------------

Point clip_origin;

namespace {

// Empty while no Clip lives; then Viewport leaves the library's viewport alone and the label
// search has no area to stay within.
std::optional<Rect> clip_area;

// The graphics library draws relative to its viewport: while a Clip lives the viewport is
// the drawing area, for one call at a time.
struct Viewport {
    Viewport() {
        if (clip_area)
            bgi::setviewport(clip_area->x1, clip_area->y1, clip_area->x2, clip_area->y2, 1);
    }
    // Back to the whole screen, so that the viewport's shifted origin lasts no longer than the
    // block that holds this object.
    ~Viewport() {
        if (clip_area) bgi::setviewport(0, 0, bgi::getmaxx(), bgi::getmaxy(), 1);
    }
    // From screen to viewport coordinates: in an area starting at x = 320, screen x 473 is 153.
    int x(int sx) const { return sx - clip_origin.x; }
    int y(int sy) const { return sy - clip_origin.y; }
};

} // namespace

Rect area_of(Figure figure, bool right) {
    const FigureLayout& l = figure->layout;
    return right ? l.right_area : l.left_area;
}

Clip::Clip(const Rect& area)
    : left_(video::vs.clip_left, static_cast<int16_t>(area.x1)),
      top_(video::vs.clip_top, static_cast<int16_t>(area.y1)),
      right_(video::vs.clip_right, static_cast<int16_t>(area.x2)),
      bottom_(video::vs.clip_bottom, static_cast<int16_t>(area.y2)), text_area_(text::text_area) {
    text::text_area.rect = area;
    clip_area = area;
    clip_origin = {area.x1, area.y1};
}

Clip::~Clip() { // the clip rectangle and the text area are put back after this
    // The area is cleared, not set back to that of an enclosing Clip, so Clips must follow one
    // another and not nest.
    clip_area.reset();
    clip_origin = {};
}

// ---- obstacles ---------------------------------------------------------------------------

std::array<PanelRecord, 2> panel_records;
HiddenPart hidden_part;
std::vector<HiddenPixel> hidden_pixels;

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
    Rect area{};
    int plain = 0; // the pixel value of the empty area
};
Obstacles obstacles;

// While set, the parts keep their places as obstacles but draw nothing.
bool suppressed = false;

PanelRecord& record() {
    return panel_records[static_cast<size_t>(obstacles.panel)];
}

bool hidden(Part part, int index) {
    return hidden_part.part == part && hidden_part.panel == obstacles.panel &&
           hidden_part.index == index;
}

// While it lives, the pixels the hidden part draws inside the region are noted with what
// lay under them. The part is drawn like any other, so that everything placed after it
// stands where it stands in the whole picture.
class NoteHidden {
  public:
    NoteHidden(Part part, int index, const Rect& region) : active_(hidden(part, index)) {
        if (!active_) return;
        const int max_x = bgi::getmaxx(), max_y = bgi::getmaxy();
        region_ = {static_cast<int16_t>(std::max(0, int{region.x1})),
                   static_cast<int16_t>(std::max(0, int{region.y1})),
                   static_cast<int16_t>(std::min(max_x, int{region.x2})),
                   static_cast<int16_t>(std::min(max_y, int{region.y2}))};
        for (int y = region_.y1; y <= region_.y2; ++y)
            for (int x = region_.x1; x <= region_.x2; ++x) before_.push_back(bgi::getpixel(x, y));
    }
    ~NoteHidden() {
        if (!active_) return;
        size_t i = 0;
        for (int y = region_.y1; y <= region_.y2; ++y)
            for (int x = region_.x1; x <= region_.x2; ++x, ++i)
                if (bgi::getpixel(x, y) != before_[i]) hidden_pixels.push_back({x, y, before_[i]});
    }
    NoteHidden(const NoteHidden&) = delete;
    NoteHidden& operator=(const NoteHidden&) = delete;

  private:
    bool active_;
    Rect region_{};
    std::vector<int> before_;
};

Rect around(Point c, int reach) {
    return {static_cast<int16_t>(c.x - reach), static_cast<int16_t>(c.y - reach),
            static_cast<int16_t>(c.x + reach), static_cast<int16_t>(c.y + reach)};
}

// Takes the corners in either order, which lets callers pass ends that run leftwards or upwards.
Rect rect(int x1, int y1, int x2, int y2) {
    return {static_cast<int16_t>(std::min(x1, x2)), static_cast<int16_t>(std::min(y1, y2)),
            static_cast<int16_t>(std::max(x1, x2)), static_cast<int16_t>(std::max(y1, y2))};
}

// The edges belong to the boxes: 10..20 and 20..30 overlap, 10..19 and 20..30 do not.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// For a convex quad with its corners in order, either way round: the point is inside when it lies
// on the same side of all the edges. A cross product of about zero is skipped, so a point on an
// edge counts as inside, and a triangle given with one corner repeated works, since its edge of no
// length has no say.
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

// Whether every pixel of the rectangle is the plain area.
bool plain_pixels(const Rect& b) {
    for (int y = b.y1; y <= b.y2; ++y)
        for (int x = b.x1; x <= b.x2; ++x) {
            if (x < obstacles.area.x1 || x > obstacles.area.x2 || y < obstacles.area.y1 ||
                y > obstacles.area.y2)
                return false;
            if (bgi::getpixel(x, y) != obstacles.plain) return false;
        }
    return true;
}

// Whether the box (one pixel round it included) meets an obstacle or a drawn pixel.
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
    return !plain_pixels(b);
}

double distance_to(const Rect& box, Point p) {
    // On each axis at most one difference is positive: for a box over x 10..20, x = 25 gives 5 and
    // x = 15 gives 0. A point within the box is at distance 0.
    const double dx = std::max({box.x1 - p.x, 0, p.x - box.x2});
    const double dy = std::max({box.y1 - p.y, 0, p.y - box.y2});
    return std::hypot(dx, dy);
}

// The point at a distance from p in a direction (true degrees), on the screen.
Point towards(Point p, double degrees, double distance) {
    const double t = degrees * 3.14159265358979 / 180.0;
    return {p.x + static_cast<int>(std::lround(distance * std::cos(t))),
            p.y - static_cast<int>(std::lround(distance * std::sin(t) * ui::display.aspect_ratio))};
}

} // namespace

void start_panel(bool right, const Rect& area) {
    obstacles = {};
    obstacles.panel = right ? 1 : 0;
    obstacles.area = area;
    obstacles.plain = bgi::getpixel(area.x1, area.y1);
    panel_records[static_cast<size_t>(obstacles.panel)] = {};
}

// ---- sprites -----------------------------------------------------------------------------

void draw_sprite_rows(int x, int y, const int8_t dx[], const int8_t dy[], const uint8_t bits[],
                      int count, int colour) {
    for (int i = 0; i < count; ++i) {
        int last = 0;
        for (int b = 0; b < 8; ++b)
            if (bits[i] & (0x80 >> b)) last = b;
        obstacles.boxes.push_back(rect(x + dx[i], y + dy[i], x + dx[i] + last, y + dy[i]));
    }
    if (suppressed) return;
    video::set_draw_colour(colour);
    video::draw_bit_sprite(x, y, dx, dy, bits, count);
}

void draw_hinge(int x, int y) {
    // The point is noted before any test of the layer, so label placement knows the hinge even
    // where its sprites are not drawn.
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
    obstacles.quads.push_back(corners);
    if (suppressed) return;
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

// e is the step from the centre line to one long edge. With p = (100, 50), q = (160, 50) and e =
// (0, 3) the corners are (100, 47), (160, 47), (160, 53) and (100, 53), in order round the bar as
// inside_quad needs them.
void draw_bar(Point p, Point q, Point e, int colour) {
    fill_quad({{{p.x - e.x, p.y - e.y},
                {q.x - e.x, q.y - e.y},
                {q.x + e.x, q.y + e.y},
                {p.x + e.x, p.y + e.y}}},
              colour, OUTLINE_COLOUR);
}

void draw_slider(const Rect& body, int colour) {
    const auto [x1, y1, x2, y2] = body;
    obstacles.boxes.push_back(rect(x1 - 1, y1 - 1, x2 + 1, y2 + 1));
    if (suppressed) return;
    video::fill_rect(body, colour);
    video::draw_frame(x1 - 1, y1 - 1, x2 + 1, y2 + 1, 1, OUTLINE_COLOUR);
}

void draw_line(Point p, Point q, int colour, int thickness, bool dashed) {
    if (thickness > 1) { // an arrow's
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
    if (suppressed) return;
    const Viewport v;
    video::use_colour(colour);
    bgi::setlinestyle(dashed ? bgi::DASHED_LINE : bgi::SOLID_LINE, 0, thickness);
    bgi::line(v.x(p.x), v.y(p.y), v.x(q.x), v.y(q.y));
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
}

void draw_arc(Point p, int start, int end, int radius, int colour) {
    for (int a = start; a <= end; a += 2) {
        const Point q = towards(p, a, radius);
        obstacles.boxes.push_back(rect(q.x - 1, q.y - 1, q.x + 1, q.y + 1));
    }
    if (suppressed) return;
    const Viewport v;
    video::use_colour(colour);
    bgi::arc(v.x(p.x), v.y(p.y), start, end, radius);
}

void draw_side(Point vertex, int degrees, int from, int to) {
    draw_line(towards(vertex, degrees, from), towards(vertex, degrees, to), ui::box_ink_colour, 1,
              true);
}

void draw_disc(Point p, int r, int colour, int outline) {
    obstacles.ellipses.push_back({p, r, static_cast<int>(r * ui::display.aspect_ratio)});
    if (suppressed) return;
    const Viewport v;
    video::set_fill_style(bgi::SOLID_FILL, colour);
    video::use_colour(outline);
    bgi::fillellipse(v.x(p.x), v.y(p.y), r, static_cast<int>(r * ui::display.aspect_ratio));
}

// Draws count + 1 strokes, both ends included; count must be at least 1, as it divides. Each place
// is worked out from p, so rounding does not add up: 100 pixels in 8 parts gives 0, 12, 25, 37 and
// so on to 100.
void draw_strokes(Point p, Point q, Point stroke, int count) {
    for (int i = 0; i <= count; ++i) {
        const Point s{p.x + (q.x - p.x) * i / count, p.y + (q.y - p.y) * i / count};
        draw_line(s, {s.x + stroke.x, s.y + stroke.y}, OUTLINE_COLOUR);
    }
}

// ---- arrows ------------------------------------------------------------------------------

void draw_arrow_x(int x1, int x2, int y) {
    record().arrows.push_back({{x1, y}, {x2 + (x2 >= x1 ? 9 : -9), y}, false});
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
    // For the direction (30, 40), len is 50, the head's vector (6, 8) and its half width (-3, 2).
    // With the tip at (0, 0) the other corners are (-9, -6), (-4, -5) and (-3, -10).
    const int ux = dx * 10 / len, uy = dy * 10 / len; // the head's length along the arrow
    const int nx = -uy * 2 / 5, ny = ux * 2 / 5;      // half its width across
    fill_quad({{{q.x, q.y},
                {q.x - ux + nx, q.y - uy + ny},
                {q.x - ux * 7 / 10, q.y - uy * 7 / 10},
                {q.x - ux - nx, q.y - uy - ny}}},
              ARROW_COLOUR, ARROW_COLOUR);
}

// The head of a turn arrow at the end of its arc, along the tangent there.
std::array<Point, 4> turn_head(Point p, int radius, int start, int end) {
    const double a = end * 3.14159265358979 / 180.0;
    const double ar = ui::display.aspect_ratio;
    const Point q = towards(p, end, radius);
    const int sense = end > start ? 1 : -1;
    const int tx = static_cast<int>(std::lround(-std::sin(a) * 10 * sense));
    const int ty = static_cast<int>(std::lround(-std::cos(a) * 10 * ar * sense));
    const int nx = -ty * 2 / 5, ny = tx * 2 / 5;
    return {{{q.x, q.y},
             {q.x - tx + nx, q.y - ty + ny},
             {q.x - tx * 7 / 10, q.y - ty * 7 / 10},
             {q.x - tx - nx, q.y - ty - ny}}};
}

} // namespace

void draw_arrow(Point p, Point q) {
    record().arrows.push_back({p, q, false});
    const int dx = q.x - p.x, dy = q.y - p.y;
    const int len = static_cast<int>(std::lround(std::hypot(dx, dy)));
    if (len == 0) return;
    // the line stops inside the head, so that its width does not show beside the tip
    draw_line(p, {q.x - dx * 8 / len, q.y - dy * 8 / len}, ARROW_COLOUR, bgi::THICK_WIDTH);
    draw_head(q, dx, dy);
}

void draw_turn_arrow(Point p, int radius, int start, int end) {
    const int index = static_cast<int>(record().arrows.size());
    record().arrows.push_back({p, p, true, radius, start, end});
    const NoteHidden note(Part::TURN, index, around(p, radius + 14));
    draw_arc(p, std::min(start, end), std::max(start, end), radius, ui::box_ink_colour);
    fill_quad(turn_head(p, radius, start, end), ui::box_ink_colour, ui::box_ink_colour);
}

// ---- labels ------------------------------------------------------------------------------

int box_ink() {
    return ui::box_ink_colour;
}

namespace {

// The box of a label whose text starts at (x, y): the glyphs start 5 rows below the line's
// top; a subscript reaches 4 rows lower.
Rect label_box(int x, int y, const char* text) {
    // "A" at y = 50 takes rows 55 to 66; "V#<B" reaches row 70.
    const bool subscript = std::strstr(text, "#<") != nullptr;
    return rect(x - 1, y + 5, x + text::text_width(text), y + (subscript ? 20 : 16));
}

// Draws and records a label; a label printed later is only recorded and kept free. Its
// place among the panel's labels.
int put_label(int x, int y, const char* text, Point at, bool later = false) {
    const Rect box = label_box(x, y, text);
    obstacles.boxes.push_back(box);
    const int index = static_cast<int>(record().labels.size());
    record().labels.push_back({box, at, text, {x, y}, later});
    if (suppressed || later) return index;
    const NoteHidden note(Part::LABEL, index,
                          {static_cast<int16_t>(box.x1 - 2), static_cast<int16_t>(box.y1 - 8),
                           static_cast<int16_t>(box.x2 + 2), static_cast<int16_t>(box.y2 + 2)});
    video::use_colour(ui::box_ink_colour);
    text::print_rich_text(x, y, text);
    return index;
}

} // namespace

void draw_label(int x, int y, const char* text, Point at) {
    put_label(x, y, text, at);
}

void print_turn_labels() {
    const platform::ScopedValue<int> panel(obstacles.panel, 1);
    const auto& labels = panel_records[1].labels;
    video::use_colour(ui::box_ink_colour);
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i].printed_later && !hidden(Part::LABEL, static_cast<int>(i)))
            text::print_rich_text(labels[i].origin.x, labels[i].origin.y, labels[i].text.c_str());
}

int direction_of(Point p, Point q) {
    const double d = std::atan2(-(q.y - p.y) / ui::display.aspect_ratio, q.x - p.x);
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
    // How far the box's centre is from its edge along the direction; 1e9 drops the side the
    // direction runs parallel to. Straight up with "A", half the height is 5.5, so at distance 3
    // the centre is 8.5 above p and the box's lowest row 3 above it.
    const double reach = std::min(std::abs(ux) > 1e-6 ? hw / std::abs(ux) : 1e9,
                                  std::abs(uy) > 1e-6 ? hh / std::abs(uy) : 1e9);
    const double cx = p.x + ux * (distance + reach), cy = p.y + uy * (distance + reach);
    // From the box's corner back to the text's origin, which is not the corner itself.
    return {static_cast<int>(std::lround(cx - hw - b0.x1)),
            static_cast<int>(std::lround(cy - hh - b0.y1))};
}

// Whether a label's box may stand there: clear of the obstacles, inside the area, and
// (for a label that names a point) nearer to its point than to any other hinge or mark.
bool free_for(const Rect& box, Point p, bool names_point = true) {
    const Rect& a = obstacles.area;
    if (box.x1 < a.x1 + 1 || box.x2 > a.x2 - 1 || box.y1 < a.y1 + 1 || box.y2 > a.y2 - 1)
        return false;
    if (blocked(box)) return false;
    if (!names_point) return true;
    const double own = distance_to(box, p);
    for (const Point& q : obstacles.points)
        if ((q.x != p.x || q.y != p.y) && distance_to(box, q) <= own + 2) return false;
    return true;
}

// The nearest point of the box's edge to p.
Point edge_towards(const Rect& box, Point p) {
    return {std::clamp(p.x, int{box.x1}, int{box.x2}), std::clamp(p.y, int{box.y1}, int{box.y2})};
}

// A leader from the edge of the hinge at p to the box of the label at index.
void draw_leader(Point p, const Rect& box, int index) {
    const Point end = edge_towards(box, p);
    const double len = std::max(1.0, std::hypot(end.x - p.x, end.y - p.y));
    if (len <= 6) return;
    const Point from{p.x + static_cast<int>(std::lround((end.x - p.x) * 5 / len)),
                     p.y + static_cast<int>(std::lround((end.y - p.y) * 5 / len))};
    const NoteHidden note(Part::LABEL, index,
                          {static_cast<int16_t>(std::min(from.x, end.x) - 1),
                           static_cast<int16_t>(std::min(from.y, end.y) - 1),
                           static_cast<int16_t>(std::max(from.x, end.x) + 1),
                           static_cast<int16_t>(std::max(from.y, end.y) + 1)});
    draw_line(from, end, ui::box_ink_colour);
}

// The first free place about p from prefer on, within the distances; false where none.
// Whether a leader from the hinge at p to the box would keep off the other labels and the
// arrows (it may cross the lines of the mechanism on its way out of a guide or a body).
bool leader_clear(Point p, const Rect& box) {
    const Point end = edge_towards(box, p);
    const double len = std::hypot(end.x - p.x, end.y - p.y);
    const double ar = ui::display.aspect_ratio;
    const auto near_segment = [](Point q, Point a, Point b) {
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        const double t =
            l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy) <= 6;
    };
    for (double t = 6; t < len - 1; t += 1) {
        const Point q{p.x + static_cast<int>(std::lround((end.x - p.x) * t / len)),
                      p.y + static_cast<int>(std::lround((end.y - p.y) * t / len))};
        for (const LabelRecord& l : record().labels)
            if (overlaps(rect(q.x - 1, q.y - 1, q.x + 1, q.y + 1), l.box)) return false;
        for (const ArrowRecord& a : record().arrows) {
            if (!a.turn && near_segment(q, a.from, a.to)) return false;
            if (a.turn &&
                std::abs(std::hypot(q.x - a.from.x, (q.y - a.from.y) / ar) - a.radius) <= 3)
                return false;
        }
    }
    return true;
}

bool find_place(Point p, const char* text, int prefer, int nearest, int farthest, int step,
                Point& origin, bool names_point = true, bool with_leader = false) {
    for (int d = nearest; d <= farthest; d += step)
        for (int turn = 0; turn <= 180; turn += 15)
            for (const int sense : {1, -1}) {
                if ((turn == 0 || turn == 180) && sense < 0) continue;
                const Point o = label_origin(p, text, prefer + sense * turn, d);
                if (!free_for(label_box(o.x, o.y, text), p, names_point)) continue;
                if (with_leader && !leader_clear(p, label_box(o.x, o.y, text))) continue;
                origin = o;
                return true;
            }
    return false;
}

// A label about p: close by where free, else farther off with a leader; its index.
int place_label(Point p, const char* text, int prefer, bool later = false) {
    Point o;
    if (find_place(p, text, prefer, 3, 12, 3, o)) return put_label(o.x, o.y, text, p, later);
    if (find_place(p, text, prefer, 16, 40, 4, o, true, true)) {
        const int index = put_label(o.x, o.y, text, p, later);
        draw_leader(p, record().labels.back().box, index);
        return index;
    }
    // nowhere free: the place that meets the fewest obstacles
    Point best = label_origin(p, text, prefer, 3);
    int fewest = 1 << 30;
    for (const int d : {3, 6, 10})
        for (int turn = 0; turn < 360; turn += 15) {
            const Point c = label_origin(p, text, prefer + turn, d);
            const Rect box = label_box(c.x, c.y, text);
            int met = 0;
            for (int y = box.y1; y <= box.y2; ++y)
                for (int x = box.x1; x <= box.x2; ++x) met += blocked(rect(x, y, x, y));
            if (met < fewest) fewest = met, best = c;
        }
    return put_label(best.x, best.y, text, p, later);
}

} // namespace

void label_point(Point p, const char* text, int prefer) {
    place_label(p, text, prefer);
}

void label_at(int x, int y, const char* text, Point at, const Opening& opening) {
    // the nearest free origin, in rings of growing distance; an angle's label keeps to its
    // opening where it can
    const auto free_at = [&](int ox, int oy, bool in_opening) {
        const Rect box = label_box(ox, oy, text);
        const Rect& a = obstacles.area;
        if (box.x1 <= a.x1 || box.x2 >= a.x2 || box.y1 <= a.y1 || box.y2 >= a.y2 || blocked(box))
            return false;
        if (!in_opening) return true;
        const int dir =
            direction_of(opening.vertex, {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2});
        return ((dir - opening.from) % 360 + 360) % 360 <=
               ((opening.to - opening.from) % 360 + 360) % 360;
    };
    constexpr int REACH = 24;
    int bx = x, by = y;
    for (const bool in_opening : {opening.to != opening.from, false}) {
        int best = -1;
        for (int dy = -REACH; dy <= REACH; ++dy)
            for (int dx = -REACH; dx <= REACH; ++dx) {
                const int d = dx * dx + dy * dy;
                if (d > REACH * REACH || (best >= 0 && d >= best)) continue;
                if (free_at(x + dx, y + dy, in_opening)) best = d, bx = x + dx, by = y + dy;
            }
        if (best >= 0) break;
    }
    put_label(bx, by, text, at);
}

void mark_fixed_angle(Point vertex, int from, int to, int radius, int x, int y, const char* name,
                      const Opening& opening) {
    const int index = static_cast<int>(record().angles.size());
    {
        const NoteHidden note(Part::ARC, index, around(vertex, radius + 2));
        draw_arc(vertex, from, to, radius, ui::box_ink_colour);
    }
    label_at(x, y, name, vertex, opening);
    const LabelRecord& l = record().labels.back();
    record().angles.push_back({vertex, from % 360, to % 360, radius, l.box,
                               static_cast<int>(record().labels.size()) - 1});
}

void label_leader(Point p, Point end, const char* text, int prefer) {
    Point o;
    if (!find_place(end, text, prefer, 3, 12, 3, o) &&
        !find_place(end, text, prefer, 16, 40, 4, o, true, true))
        o = label_origin(end, text, prefer, 3);
    const int index = put_label(o.x, o.y, text, end);
    draw_leader(p, record().labels.back().box, index);
}

namespace {

// How far the line from vertex in the direction (true degrees) is drawn: the last drawn
// pixel or part along it (a pixel round it included) before a gap wider than a dash's.
int drawn_reach(Point vertex, int degrees) {
    int last = 0, gap = 0;
    for (int t = 3; t < 400 && gap <= 5; ++t) {
        const Point q = towards(vertex, degrees, t);
        const Rect& a = obstacles.area;
        if (q.x <= a.x1 || q.x >= a.x2 || q.y <= a.y1 || q.y >= a.y2) break;
        if (blocked(rect(q.x, q.y, q.x, q.y)))
            last = t, gap = 0;
        else
            ++gap;
    }
    return last;
}

} // namespace

namespace {

// Where an angle's arc and label go: the radius, the label's origin and the point of the
// arc it stands by; clean when the arc crosses nothing and its label stands in the opening
// or beside the arc's middle.
struct AnglePlace {
    int a1 = 0, a2 = 0, radius = 0;
    Point origin, edge;
    bool found = false, clean = false;
};

AnglePlace find_angle_place(Point vertex, int side1, int side2, int radius, const char* name,
                            int side2_to_draw = 0) {
    AnglePlace place;
    // the arc stays well inside the shorter side
    const int shorter =
        std::min(drawn_reach(vertex, side1), std::max(drawn_reach(vertex, side2), side2_to_draw));
    // counter-clockwise from one side to the other, the short way
    int a1 = side1, a2 = side2;
    if (((a2 - a1) % 360 + 360) % 360 > 180) std::swap(a1, a2);
    a1 = (a1 % 360 + 360) % 360;
    a2 = (a2 % 360 + 360) % 360;
    if (a2 < a1) a2 += 360;
    const double mid = (a1 + a2) / 2.0, half = (a2 - a1) / 2.0;
    const int limit = std::max(8, static_cast<int>(shorter * 0.8) - 2);
    // an arc long enough to be seen: 8 pixels at least, and a radius of 12
    const double span = std::max(1, a2 - a1) * 3.14159265358979 / 180;
    const int shortest = std::max(12, static_cast<int>(std::ceil(8 / span)));
    const int first = std::min(std::max(radius, shortest), limit);
    // the radii to try: the figure's own, then wider ones (a narrow angle's label finds
    // room between its sides farther out), then narrower ones
    std::vector<int> radii;
    for (int r = first; r <= limit; r += 3) radii.push_back(r);
    for (int r = first - 3; r >= shortest; r -= 3) radii.push_back(r);
    // how many points of the arc meet something drawn, its ends at the sides aside
    const auto crossings = [&](int r) {
        const int skip =
            std::min(static_cast<int>(std::ceil(5 * 180 / (3.14159265358979 * r))), (a2 - a1) / 5);
        int met = 0;
        for (int a = a1 + skip; a <= a2 - skip; a += 2) {
            const Point q = towards(vertex, a, r);
            met += blocked(rect(q.x, q.y, q.x, q.y));
        }
        return met;
    };
    // the label's place for an arc of radius r: in the opening beyond the arc, from the
    // bisector outwards, or beside the arc's middle
    const auto label_place = [&](int r, bool in_opening, Point& origin, Point& edge) {
        const size_t kept = obstacles.boxes.size();
        for (int a = a1; a <= a2; a += 2) { // the arc as it will be drawn
            const Point q = towards(vertex, a, r);
            obstacles.boxes.push_back(rect(q.x - 1, q.y - 1, q.x + 1, q.y + 1));
        }
        bool found = false;
        if (in_opening) {
            for (int d = 2; d <= 14 && !found; d += 3)
                for (double off = 0; off <= half && !found; off += 3)
                    for (const int sense : {1, -1}) {
                        if (off == 0 && sense < 0) continue;
                        const double at = mid + sense * off;
                        const Point e = towards(vertex, at, r);
                        const Point o = label_origin(e, name, at, d);
                        const Rect box = label_box(o.x, o.y, name);
                        // inside the opening: its middle between the sides
                        const Point m{(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
                        const int dir = direction_of(vertex, m);
                        if (((dir - a1) % 360 + 360) % 360 > a2 - a1) continue;
                        if (!free_for(box, e, false)) continue;
                        origin = o, edge = e, found = true;
                        break;
                    }
        } else {
            edge = towards(vertex, mid, r);
            found = find_place(edge, name, static_cast<int>(mid), 2, 12, 2, origin, false);
        }
        obstacles.boxes.resize(kept);
        return found;
    };
    place.a1 = a1, place.a2 = a2, place.radius = first;
    // the arcs with the fewest crossings first
    std::vector<std::pair<int, int>> by_crossings;
    for (const int r : radii) by_crossings.push_back({crossings(r), r});
    std::stable_sort(by_crossings.begin(), by_crossings.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    // the label in the opening before beside the arc, for an arc that crosses nothing or
    // a thin line; then any arc
    constexpr std::array<std::pair<int, bool>, 6> PASSES = {
        {{0, true}, {2, true}, {0, false}, {2, false}, {1 << 20, true}, {1 << 20, false}}};
    for (const auto& [most, in_opening] : PASSES)
        for (const auto& [met, r] : by_crossings) {
            if (met > most) continue;
            Point o, edge;
            if (!label_place(r, in_opening, o, edge)) continue;
            place.radius = r, place.origin = o, place.edge = edge;
            place.found = true, place.clean = met == 0;
            return place;
        }
    return place;
}

} // namespace

bool angle_fits(Point vertex, int side1, int side2, int radius, const char* name,
                int side2_to_draw) {
    return find_angle_place(vertex, side1, side2, radius, name, side2_to_draw).clean;
}

void mark_angle(Point vertex, int side1, int side2, int radius, const char* name) {
    const AnglePlace place = find_angle_place(vertex, side1, side2, radius, name);
    const int a1 = place.a1, a2 = place.a2;
    const int index = static_cast<int>(record().angles.size());
    {
        const NoteHidden note(Part::ARC, index, around(vertex, place.radius + 2));
        draw_arc(vertex, a1, a2, place.radius, ui::box_ink_colour);
    }
    if (place.found) // nowhere room for its label: as near as it goes
        put_label(place.origin.x, place.origin.y, name, place.edge);
    else
        place_label(towards(vertex, (a1 + a2) / 2.0, place.radius), name, (a1 + a2) / 2);
    const LabelRecord& l = record().labels.back();
    record().angles.push_back({vertex, a1 % 360, a2 % 360, place.radius, l.box,
                               static_cast<int>(record().labels.size()) - 1});
}

void mark_turn(Point c, bool counter_clockwise, const char* name, int prefer) {
    constexpr int SPAN = 40; // half the arc, degrees
    const auto ends = [&](int mid) {
        return counter_clockwise ? std::pair{mid - SPAN, mid + SPAN}
                                 : std::pair{mid + SPAN, mid - SPAN};
    };
    const auto clear = [&](int r, int mid) {
        for (int a = mid - SPAN; a <= mid + SPAN; a += 2) {
            const Point q = towards(c, a, r);
            if (blocked(rect(q.x - 2, q.y - 2, q.x + 2, q.y + 2))) return false;
        }
        const auto [start, end] = ends(mid);
        const auto head = turn_head(c, r, start, end);
        int x1 = head[0].x, x2 = x1, y1 = head[0].y, y2 = y1;
        for (const Point& p : head) {
            x1 = std::min(x1, p.x), x2 = std::max(x2, p.x);
            y1 = std::min(y1, p.y), y2 = std::max(y2, p.y);
        }
        return !blocked(rect(x1, y1, x2, y2));
    };
    // the first arrow on free ground whose label finds room beside its middle
    int radius = 18, mid = prefer;
    [&] {
        for (const int r : {18, 22, 15, 26, 30, 34})
            for (int turn = 0; turn <= 180; turn += 10)
                for (const int sense : {1, -1}) {
                    const int m = prefer + sense * turn;
                    if (!clear(r, m)) continue;
                    const auto [start, end] = ends(m);
                    const size_t kept_boxes = obstacles.boxes.size(),
                                 kept_quads = obstacles.quads.size();
                    {
                        const platform::ScopedValue<bool> quiet(suppressed, true);
                        draw_arc(c, std::min(start, end), std::max(start, end), r, 0);
                        fill_quad(turn_head(c, r, start, end), 0, 0);
                    }
                    Point o;
                    const bool room = find_place(towards(c, m, r), name, m, 3, 9, 3, o);
                    obstacles.boxes.resize(kept_boxes);
                    obstacles.quads.resize(kept_quads);
                    if (!room) continue;
                    radius = r, mid = m;
                    return;
                }
    }();
    const auto [start, end] = ends(mid);
    draw_turn_arrow(c, radius, start, end);
    const int index = place_label(towards(c, mid, radius), name, mid, true);
    record().arrows.back().label_index = index;
}

} // namespace parts
} // namespace problems
