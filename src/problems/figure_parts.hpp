// The parts the mechanism figures are drawn from: hinges, marks and arrowheads as bit
// sprites, bars, sliders, guides, velocity arrows, angle arcs and labels, and the frame
// tables each figure builds once per run. Everything but the tables is drawn with integer
// coordinates and stays inside the drawing area of its panel.
#pragma once

#include "platform/scoped_value.hpp"
#include "problems/figures.hpp"
#include "text/line_buffer.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace problems::parts {

// Colours of the figures' parts.
inline constexpr int OUTLINE_COLOUR = 1; // bar outlines, hinge rings, slider frames
inline constexpr int MARK_COLOUR = 15;   // hinge centres and the marks of points
inline constexpr int ARROW_COLOUR = 13;  // velocity arrows
inline constexpr int AREA_COLOUR = 11;   // the drawing area, and the patches behind labels
inline constexpr int PANEL_SHIFT = 320;  // the right panel's drawing lies this far right

// A sprite for draw_bit_sprite: rows of eight pixels (bit 7 leftmost) at offsets from the
// point drawn.
template <std::size_t N> struct Sprite {
    std::array<int8_t, N> dx, dy;
    std::array<uint8_t, N> bits;
};
struct SpriteRow {
    int8_t dx, dy;
    uint8_t bits;
};
template <std::size_t N> constexpr Sprite<N> make_sprite(const SpriteRow (&rows)[N]) {
    Sprite<N> s{};
    for (std::size_t i = 0; i < N; ++i) {
        s.dx[i] = rows[i].dx;
        s.dy[i] = rows[i].dy;
        s.bits[i] = rows[i].bits;
    }
    return s;
}

// clang-format off
inline constexpr auto HINGE_RING = make_sprite({
    {-2, -2, 0xF0}, {-3, -1, 0xCC}, {-4, 0, 0xC3}, {-3, 1, 0xCC}, {-2, 2, 0xF0}});
inline constexpr auto HINGE_CENTRE = make_sprite({
    {-1, -1, 0xC0}, {-2, 0, 0xF0}, {-1, 1, 0xC0}});
// The tip at x + 9.
inline constexpr auto ARROWHEAD_RIGHT = make_sprite({
    {0, -4, 0xC0}, {0, -3, 0xF0}, {0, -2, 0xFC}, {0, -1, 0xFF}, {0, 0, 0xFF}, {8, 0, 0xC0},
    {0, 1, 0xFF}, {0, 2, 0xFC}, {0, 3, 0xF0}, {0, 4, 0xC0}});
// The tip at x - 9.
inline constexpr auto ARROWHEAD_LEFT = make_sprite({
    {-1, -4, 0xC0}, {-3, -3, 0xF0}, {-5, -2, 0xFC}, {-7, -1, 0xFF}, {-9, 0, 0xFF}, {-1, 0, 0xC0},
    {-7, 1, 0xFF}, {-5, 2, 0xFC}, {-3, 3, 0xF0}, {-1, 4, 0xC0}});
// clang-format on

void draw_sprite_rows(int x, int y, const int8_t dx[], const int8_t dy[], const uint8_t bits[],
                      int count, int colour);
template <std::size_t N> void draw_sprite(int x, int y, const Sprite<N>& s, int colour) {
    draw_sprite_rows(x, y, s.dx.data(), s.dy.data(), s.bits.data(), static_cast<int>(N), colour);
}

// The ring in colour 1, then the centre in colour 15.
void draw_hinge(int x, int y);
// The mark of a point: the hinge centre alone.
void draw_mark(int x, int y);

// The drawing area of a panel, and while a Clip lives every part is kept inside it: the
// raster primitives and the text by their clip rectangle and text area, the graphics
// library's shapes by its viewport.
Rect area_of(Figure figure, bool right);
struct Clip {
    explicit Clip(const Rect& area);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

  private:
    platform::ScopedValue<int16_t> left_, top_, right_, bottom_;
    platform::ScopedValue<text::TextArea> text_area_;
};
// The origin of the graphics library's coordinates while a Clip lives.
extern Point clip_origin;

// A bar: the quadrilateral p - e, q - e, q + e, p + e filled solid in colour and outlined
// in colour 1; e is the offset of one long edge from the centre line.
void draw_bar(Point p, Point q, Point e, int colour);
// A filled polygon of four corners in colour, outlined in outline.
void fill_quad(const std::array<Point, 4>& corners, int colour, int outline);
// A slider: the block filled in colour and framed (style 1) in colour 1 one pixel outside.
void draw_slider(const Rect& body, int colour);
// A straight line in colour, 1 or 3 pixels wide, solid or dashed.
void draw_line(Point p, Point q, int colour, int thickness = 1, bool dashed = false);
// A side of an angle where no line of the mechanism draws it: a dashed line from vertex
// in the direction (true degrees), from one distance to another.
void draw_side(Point vertex, int degrees, int from, int to);
// An arc about p from start to end degrees (counter-clockwise, aspect corrected).
void draw_arc(Point p, int start, int end, int radius, int colour);
// A filled disc of radius r (the vertical radius corrected by the aspect ratio, truncated),
// outlined in outline.
void draw_disc(Point p, int r, int colour, int outline);

// A velocity arrow along x: a line three pixels wide in colour 13 from x1 to x2 and the
// arrowhead with its base at x2 (tip at x2 + 9 when pointing right, x2 - 9 when left).
void draw_arrow_x(int x1, int x2, int y);
// A velocity arrow from p to q in any direction: the line three pixels wide and a filled
// head of length 10 ending at q.
void draw_arrow(Point p, Point q);
// A curved arrow about p: an arc of radius from start to end degrees, with a small head at
// the end (counter-clockwise when end > start).
void draw_turn_arrow(Point p, int radius, int start, int end);

// The colour of labels and of the construction lines of angles.
int box_ink();

// A label in box_ink_colour at its text origin, on whatever lies behind it; the point it
// names is at.
void draw_label(int x, int y, const char* text, Point at);

// ---- labels placed where they are free -------------------------------------------------
//
// While a panel is drawn its parts are kept as obstacles: bars, sliders, bodies, hinges,
// marks, arrows, arcs and the labels placed so far; and every pixel already drawn in the
// drawing area that is not the area's own colour (guides, hatching, rails, threads,
// construction lines) keeps a label off too. A label's box and one pixel round it are the
// plain area.

// A label as placed: its box, the point it names, its text and its text origin; a label
// printed over the picture later (the angular velocities after the animation) is only
// kept free here.
struct LabelRecord {
    Rect box;
    Point at;
    std::string text;
    Point origin;
    bool printed_later = false;
};
// An angle as marked: its vertex, the directions of its two sides (degrees, counter-
// clockwise, from the first to the second), the arc's radius, the box of its label and the
// label's place among the panel's labels.
struct AngleRecord {
    Point vertex;
    int from, to, radius;
    Rect label;
    int label_index;
};
// A velocity arrow from its start to its tip; a turn arrow about its centre from start to
// end degrees at radius, with the place of its label among the panel's labels.
struct ArrowRecord {
    Point from, to;
    bool turn;
    int radius = 0, start = 0, end = 0;
    int label_index = -1;
};
struct PanelRecord {
    std::vector<LabelRecord> labels;
    std::vector<AngleRecord> angles;
    std::vector<ArrowRecord> arrows;
};
// The records of the left and the right panel as last drawn.
extern std::array<PanelRecord, 2> panel_records;
// Starts a panel's picture in its drawing area: no obstacles, an empty record.
void start_panel(bool right, const Rect& area);

// One part of a panel's picture to be left out: a label (with its leader), an angle's arc
// or a turn arrow, by its place in the panel's record. It is drawn as ever, so that
// nothing else moves, and the pixels it drew are noted with what lay under them: put
// back, they give the picture without it.
enum class Part : uint8_t { NONE, LABEL, ARC, TURN };
struct HiddenPart {
    Part part = Part::NONE;
    int panel = 0;
    int index = 0;
};
extern HiddenPart hidden_part;
struct HiddenPixel {
    int x, y, under;
};
extern std::vector<HiddenPixel> hidden_pixels;

// A label naming the point p, placed at the first place around it, from the direction
// prefer (degrees, counter-clockwise) on, whose box keeps clear of every obstacle, lies in
// the drawing area and is nearer to p than to any other hinge or mark; where no place
// close by is free, farther off with a leader to p.
void label_point(Point p, const char* text, int prefer);
// A label whose text origin is given: there if it is free, else at the nearest free
// origin (for an angle's label, in the angle's opening from one side counter-clockwise to
// the other where there is one).
struct Opening {
    Point vertex{};
    int from = 0, to = 0; // degrees; from == to: none
};
void label_at(int x, int y, const char* text, Point at, const Opening& opening = {});
// An angle whose arc (counter-clockwise from from to to degrees) and label are placed by
// the figure: the arc as given, the label as label_at places it.
void mark_fixed_angle(Point vertex, int from, int to, int radius, int x, int y, const char* name,
                      const Opening& opening);
// A label for a point inside a body, where no place near it is free: the label about
// end and a thin leader in the labels' colour from p to its box.
void label_leader(Point p, Point end, const char* text, int prefer);
// An angle at vertex between the directions of its two sides (degrees, counter-clockwise),
// the short way round: its arc, of a radius below 0.8 of the shorter side as drawn, and its
// label in the opening beyond it.
void mark_angle(Point vertex, int side1, int side2, int radius, const char* name);
// Whether mark_angle would find the angle an arc that crosses nothing and room for its
// label in the opening or beside the arc, its second side drawn to the length given.
bool angle_fits(Point vertex, int side1, int side2, int radius, const char* name,
                int side2_to_draw);
// The angular velocity of a link about c: a curved arrow on free ground beside the link,
// from the direction prefer on, turning counter-clockwise or not, and the place of its
// label (printed later over the picture by print_turn_labels).
void mark_turn(Point c, bool counter_clockwise, const char* name, int prefer);
// Prints the labels kept free for printing later in the right panel's record.
void print_turn_labels();
// The direction from p to q on the screen in true degrees, 0 to 359.
int direction_of(Point p, Point q);

// count + 1 parallel strokes, each the vector stroke, from evenly spaced points of the
// segment from p to q: the hatching of a wall or of a guide's face in any direction.
void draw_strokes(Point p, Point q, Point stroke, int count);

// The tables of a figure, built by its build_tables.
FrameTables& tables_of(Figure figure);

// Truncation towards zero of a screen offset, and a true y turned into a screen y offset.
int trunc_x(double x);
int trunc_y(double y);

} // namespace problems::parts
