// The figures of every problem read as a student reads them, on both cards, for two
// seeds, at the starting picture (both panels) and the final one, checked on the pixels
// drawn: each part in question is left out of the drawing and the picture compared.
// - Inside a label's box and one pixel round it the picture without that label is the
//   plain drawing area: no line of any kind, no arc, arrow or other label.
// - Each angle's arc stands at its vertex between its two lines, of a radius below 0.8 of
//   the shorter line as drawn, seen along at least 90 % of it and hidden nowhere, its
//   label in its opening or beside its middle.
// - A turn arrow lies on the plain area, one pixel round it included, about the crank's
//   pivot or the rod's middle; a label's leader keeps off the velocity arrows.
// - The "press any key" box of the starting picture and the question boxes over the final
//   picture cover nothing of the panels' figures.
// - Each label is close to the point it names and nearer to it than to any other; velocity
//   arrows point the way their points move.
#include "machine/graphics.hpp"
#include "problems/catalogue.hpp"
#include "problems/figure_parts.hpp"
#include "problems/problem_run.hpp"
#include "problems/questions.hpp"
#include "support/problem_cards.hpp"
#include "support/problem_figures.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/settings.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using namespace problems;
using namespace text::literals;
using parts::HiddenPart;
using parts::Part;

namespace {

// One page's colours, by pixel.
struct Page {
    bool herc = false;
    std::vector<int> colours;
    int at(int x, int y) const {
        if (x < 0 || y < 0 || x >= 720 || y >= 350) return -1;
        return colours[static_cast<size_t>(y * 720 + x)];
    }
};

// The draw page as the graphics library reads it.
Page capture(bool herc) {
    Page p{herc, std::vector<int>(720 * 350)};
    for (int y = 0; y <= bgi::getmaxy(); ++y)
        for (int x = 0; x <= bgi::getmaxx(); ++x)
            p.colours[static_cast<size_t>(y * 720 + x)] = bgi::getpixel(x, y);
    return p;
}

// A label laid over the picture by a test: its text origin and text.
struct Planted {
    Point origin;
    const char* text = nullptr;
};

// A frame drawn on page 0, the final one with the labels the run prints over it (and a
// planted label, unless it is the part left out), and the part in question taken out
// again.
Page draw(const ProblemEntry& e, int frame, HiddenPart hide, bool herc, Planted planted = {},
          bool planted_hidden = false) {
    parts::hidden_part = hide;
    parts::hidden_pixels.clear();
    video::select_draw_page(0);
    draw_figure_layout(e.figure);
    bool tables = false;
    draw_figure_frame(e.figure, e.variant, frame, e.frames, tables);
    if (frame == e.frames + 1) print_turn_labels();
    parts::hidden_part = {};
    if (planted.text && !planted_hidden) {
        video::use_colour(ui::box_ink_colour);
        text::print_rich_text(planted.origin.x, planted.origin.y, planted.text);
    }
    Page page = capture(herc);
    for (const parts::HiddenPixel& p : parts::hidden_pixels)
        page.colours[static_cast<size_t>(p.y * 720 + p.x)] = p.under;
    return page;
}

// The plain drawing area's pixel: the commonest one in it.
int plain_of(const Page& page, const Rect& area) {
    std::map<int, int> counts;
    for (int y = area.y1; y <= area.y2; ++y)
        for (int x = area.x1; x <= area.x2; ++x) ++counts[page.at(x, y)];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

double distance_to(const Rect& box, Point p) {
    const double dx = std::max({box.x1 - p.x, 0, p.x - box.x2});
    const double dy = std::max({box.y1 - p.y, 0, p.y - box.y2});
    return std::hypot(dx, dy);
}

bool same(Point p, Point q) {
    return p.x == q.x && p.y == q.y;
}

// The difference of two directions in degrees, 0 to 180.
int apart(int a, int b) {
    const int d = ((a - b) % 360 + 360) % 360;
    return std::min(d, 360 - d);
}

// An angle of the given data: its vertex and the directions of the lines it lies between.
struct Angle {
    Point vertex;
    int side1, side2;
};

// The angles a frame's panel must mark, from the mechanism's points and the questions: the
// slider rods' angle between the rod and B's guide (V_A = u / tg of it); the offset crank's
// alpha (crank and axis) and beta (rod and axis) at the start, gamma at the end: between
// the rod and the axis (OAB square, V_A = u cos gamma) or between the rod and the upright
// through A (h = b cos gamma); the crank's alpha, then beta, at A between the crank and the
// guide's direction.
std::vector<Angle> angles_of(const ProblemEntry& e, const MechanismPoints& p, bool final_picture) {
    switch (test_support::figure_kind(e.figure)) {
    case test_support::KIND_SLIDER_ROD_1:
    case test_support::KIND_SLIDER_ROD_2:
        return {{p.b, parts::direction_of(p.b, p.a), p.a.x > p.b.x ? 0 : 180}};
    case test_support::KIND_OFFSET_CRANK:
        if (!final_picture)
            return {{p.o, parts::direction_of(p.o, p.a), 0},
                    {p.b, parts::direction_of(p.b, p.a), 180}};
        if (e.variant == 0) return {{p.b, parts::direction_of(p.b, p.a), 180}};
        if (e.variant == 1) return {{p.a, parts::direction_of(p.a, p.b), 270}};
        return {};
    case test_support::KIND_CRANK: // at A, between the crank and the guide on its side
        return {{p.a, parts::direction_of(p.a, p.o), p.o.x < p.a.x ? 180 : 0}};
    default:
        return {};
    }
}

// What a pixel of the picture is, for the messages: another label, an arc, a turn arrow,
// or the figure's part by its colour.
std::string what_is_at(const parts::PanelRecord& rec, int skip_label, const Page& page, int x,
                       int y, int skip_arrow = -1) {
    for (size_t j = 0; j < rec.labels.size(); ++j) {
        const Rect& b = rec.labels[j].box;
        if (static_cast<int>(j) != skip_label && x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2)
            return "label \"" + rec.labels[j].text + "\"";
    }
    const double ar = ui::display.aspect_ratio;
    const auto on_arc = [&](Point c, int r, int from, int to) {
        const double d = std::hypot(x - c.x, (y - c.y) / ar);
        if (std::abs(d - r) > 2) return false;
        const int dir = parts::direction_of(c, {x, y});
        const int lo = std::min(from, to), span = std::abs(to - from);
        return ((dir - lo) % 360 + 360) % 360 <= span + 4;
    };
    for (const parts::AngleRecord& a : rec.angles)
        if (on_arc(a.vertex, a.radius, a.from, a.from + ((a.to - a.from) % 360 + 360) % 360))
            return "the arc of \"" + rec.labels[static_cast<size_t>(a.label_index)].text + "\"";
    for (size_t i = 0; i < rec.arrows.size(); ++i) {
        const parts::ArrowRecord& a = rec.arrows[i];
        if (a.turn && static_cast<int>(i) != skip_arrow && on_arc(a.from, a.radius, a.start, a.end))
            return "a turn arrow";
    }
    if (page.herc) return "a lit pixel of the figure";
    switch (page.at(x, y)) {
    case parts::ARROW_COLOUR:
        return "a velocity arrow";
    case parts::OUTLINE_COLOUR:
        return "a line (outline, guide, wall, hatching or construction)";
    case parts::MARK_COLOUR:
        return "a hinge or mark";
    case 0:
        return "a thread or dark line";
    default:
        return "a body or rod of colour " + std::to_string(page.at(x, y));
    }
}

// How far a line from vertex in the direction (true degrees) is drawn: the last drawn
// pixel along it before a gap wider than a dash's (four pixels of a steep line).
int drawn_length(const Page& page, int plain, const Rect& area, Point vertex, int degrees) {
    const double t = degrees * std::numbers::pi / 180, ar = ui::display.aspect_ratio;
    int last = 0, gap = 0;
    for (int d = 3; d < 400 && gap <= 9; ++d) {
        const int x = vertex.x + static_cast<int>(std::lround(d * std::cos(t)));
        const int y = vertex.y - static_cast<int>(std::lround(d * std::sin(t) * ar));
        if (x <= area.x1 || x >= area.x2 || y <= area.y1 || y >= area.y2) break;
        // across a band as wide as a rod, whose inside may be the area's own pixel
        const double sx = std::cos(t), sy = -std::sin(t) * ar, len = std::hypot(sx, sy);
        bool drawn = false;
        for (int across = -5; across <= 5; ++across) {
            const int ax = static_cast<int>(std::lround(-sy / len * across));
            const int ay = static_cast<int>(std::lround(sx / len * across));
            drawn = drawn || page.at(x + ax, y + ay) != plain;
        }
        if (drawn)
            last = d, gap = 0;
        else
            ++gap;
    }
    return last;
}

// Whether q lies within the distance of the segment from a to b.
bool near_segment(Point q, Point a, Point b, double distance) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy) <= distance;
}

// One panel of a frame as drawn: the whole picture and the records of its parts.
struct Drawn {
    const ProblemEntry& e;
    int frame;
    bool right;
    bool herc;
    Page full;
    parts::PanelRecord rec;
    Rect area;
    int plain;
    Planted planted = {}; // the record's last label, where a test lays one
    Page without(Part part, int index) const {
        const bool planted_one =
            planted.text && part == Part::LABEL && index == static_cast<int>(rec.labels.size()) - 1;
        if (planted_one) return draw(e, frame, {}, herc, planted, true);
        return draw(e, frame, {part, right ? 1 : 0, index}, herc, planted);
    }
};

// Rule 1 for every label, rule 2 for every angle, rule 3 for every turn arrow.
std::vector<std::string> check_parts(const Drawn& d) {
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& what) { faults.push_back(what); };
    const Rect& area = d.area;
    for (size_t i = 0; i < d.rec.labels.size(); ++i) {
        const parts::LabelRecord& l = d.rec.labels[i];
        const std::string name = "label \"" + l.text + "\"";
        const Rect& b = l.box;
        if (b.x1 - 1 < area.x1 || b.x2 + 1 > area.x2 || b.y1 - 1 < area.y1 || b.y2 + 1 > area.y2)
            fault(name + ": outside the drawing area");
        const Page w = d.without(Part::LABEL, static_cast<int>(i));
        std::map<std::string, int> under;
        for (int y = b.y1 - 1; y <= b.y2 + 1; ++y)
            for (int x = b.x1 - 1; x <= b.x2 + 1; ++x)
                if (w.at(x, y) != d.plain) ++under[what_is_at(d.rec, static_cast<int>(i), w, x, y)];
        for (const auto& [what, count] : under)
            fault(name + ": on " + what + " (" + std::to_string(count) + " pixels)");
        // its leader (what it draws outside its box) keeps off the velocity arrows, so that
        // it does not seem to name a point of one
        int on_arrow = 0;
        for (int y = area.y1; y <= area.y2; ++y)
            for (int x = area.x1; x <= area.x2; ++x) {
                if (d.full.at(x, y) == w.at(x, y)) continue;
                if (x >= b.x1 - 1 && x <= b.x2 + 1 && y >= b.y1 - 1 && y <= b.y2 + 1) continue;
                // (a leader from the arrow's own point starts beside its start)
                for (const parts::ArrowRecord& a : d.rec.arrows)
                    on_arrow += !a.turn && near_segment({x, y}, a.from, a.to, 3) &&
                                std::hypot(x - a.from.x, y - a.from.y) > 8;
            }
        if (on_arrow) fault(name + ": its leader runs over a velocity arrow");
    }
    const double ar = ui::display.aspect_ratio;
    for (size_t i = 0; i < d.rec.angles.size(); ++i) {
        const parts::AngleRecord& a = d.rec.angles[i];
        const std::string name =
            "angle \"" + d.rec.labels[static_cast<size_t>(a.label_index)].text + "\"";
        const Page w = d.without(Part::ARC, static_cast<int>(i));
        const int side1 = drawn_length(w, d.plain, area, a.vertex, a.from),
                  side2 = drawn_length(w, d.plain, area, a.vertex, a.to);
        if (a.radius * 10 >= std::min(side1, side2) * 8)
            fault(name + ": arc radius " + std::to_string(a.radius) + " against lines of " +
                  std::to_string(side1) + " and " + std::to_string(side2));
        const int span = ((a.to - a.from) % 360 + 360) % 360;
        int seen = 0, samples = 0, hidden = 0, crossing = 0;
        for (int deg = 0; deg <= span; deg += 2) {
            const double t = (a.from + deg) * std::numbers::pi / 180;
            const int x = a.vertex.x + static_cast<int>(std::lround(a.radius * std::cos(t)));
            const int y = a.vertex.y - static_cast<int>(std::lround(a.radius * std::sin(t) * ar));
            // where it meets its sides an arc may run into their lines
            const double from_side = std::min(deg, span - deg) * std::numbers::pi / 180 * a.radius;
            if (from_side <= 3) continue;
            ++samples;
            bool inked = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    inked = inked || d.full.at(x + dx, y + dy) != w.at(x + dx, y + dy);
            seen += inked;
            // hidden, or run over another part, away from its two sides
            const double arc_length = span * std::numbers::pi / 180 * a.radius;
            if (from_side > std::min(6.0, arc_length / 5) && w.at(x, y) != d.plain) {
                ++crossing;
                hidden += !inked;
            }
        }
        if (seen * 10 < samples * 9)
            fault(name + ": only " + std::to_string(seen) + " of " + std::to_string(samples) +
                  " points of its arc inked");
        if (hidden) fault(name + ": " + std::to_string(hidden) + " points of its arc hidden");
        // a thin line crossed is one or two points; a wall, a body or a support more
        if (crossing > 2)
            fault(name + ": its arc runs " + std::to_string(crossing) +
                  " points over other parts of the figure");
    }
    for (size_t i = 0; i < d.rec.arrows.size(); ++i) {
        if (!d.rec.arrows[i].turn) continue;
        const Page w = d.without(Part::TURN, static_cast<int>(i));
        std::map<std::string, int> under;
        for (int y = area.y1; y <= area.y2; ++y)
            for (int x = area.x1; x <= area.x2; ++x) {
                if (d.full.at(x, y) == w.at(x, y)) continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (w.at(x + dx, y + dy) != d.plain)
                            ++under[what_is_at(d.rec, -1, w, x + dx, y + dy, static_cast<int>(i))];
            }
        for (const auto& [what, count] : under)
            fault("turn arrow " + std::to_string(i) + ": on " + what + " (" +
                  std::to_string(count) + " pixels)");
    }
    return faults;
}

// The places and the angles as a student reads them.
std::vector<std::string> check_reading(const Drawn& d) {
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& what) { faults.push_back(what); };
    const ProblemEntry& e = d.e;
    const bool final_picture = d.frame != FRAME_START;
    const parts::PanelRecord& rec = d.rec;
    const int k = final_picture ? e.frames : 0;
    const MechanismPoints p = e.figure->drawing.points(e.figure, e.variant, k, d.right);
    // each label close to its point, and nearer to it than to any other named point
    const auto names_point = [](const std::string& t) {
        return t.size() == 1 && t[0] >= 'A' && t[0] <= 'Z';
    };
    std::vector<Point> named;
    for (const parts::LabelRecord& l : rec.labels)
        if (names_point(l.text)) named.push_back(l.at);
    for (const parts::LabelRecord& l : rec.labels) {
        if (!names_point(l.text)) continue;
        // beside it, or farther off with a leader
        const double own = distance_to(l.box, l.at);
        if (own > 44)
            fault("label \"" + l.text + "\": " + std::to_string(own) + " px from its point");
        for (const Point q : named)
            if (!same(q, l.at) && distance_to(l.box, q) < own)
                fault("label \"" + l.text + "\": nearer to (" + std::to_string(q.x) + ", " +
                      std::to_string(q.y) + ") than to its point");
    }
    // the angles at their vertices, between their sides, labelled in the opening
    const double ar = ui::display.aspect_ratio;
    for (const Angle& want : angles_of(e, p, final_picture)) {
        const parts::AngleRecord* got = nullptr;
        for (const parts::AngleRecord& a : rec.angles)
            if (same(a.vertex, want.vertex)) got = &a;
        const std::string at = "angle at (" + std::to_string(want.vertex.x) + ", " +
                               std::to_string(want.vertex.y) + ")";
        if (!got) {
            fault(at + ": not marked");
            continue;
        }
        // its ends on the sides, or as far off them as a rod's half width at its radius
        const int tolerance =
            std::max(3, static_cast<int>(std::ceil(std::asin(std::min(1.0, 6.0 / got->radius)) *
                                                   180 / std::numbers::pi)));
        bool sides = false;
        for (const int turn : {0, 180}) {
            const int s1 = want.side1 + turn, s2 = want.side2 + turn;
            sides = sides ||
                    (apart(got->from, s1) <= tolerance && apart(got->to, s2) <= tolerance) ||
                    (apart(got->from, s2) <= tolerance && apart(got->to, s1) <= tolerance);
        }
        if (!sides)
            fault(at + ": from " + std::to_string(got->from) + " to " + std::to_string(got->to) +
                  ", not between " + std::to_string(want.side1) + " and " +
                  std::to_string(want.side2));
        const int span = ((got->to - got->from) % 360 + 360) % 360;
        if (got->radius < 12 || span * std::numbers::pi / 180 * got->radius < 8)
            fault(at + ": an arc of radius " + std::to_string(got->radius) + " over " +
                  std::to_string(span) + " degrees is too small to be seen");
        const Rect& b = got->label;
        const Point centre{(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2};
        const int towards = parts::direction_of(got->vertex, centre);
        const double mid = (got->from + span / 2.0) * std::numbers::pi / 180;
        const Point arc_mid{
            got->vertex.x + static_cast<int>(std::lround(got->radius * std::cos(mid))),
            got->vertex.y - static_cast<int>(std::lround(got->radius * std::sin(mid) * ar))};
        const bool in_opening = ((towards - got->from) % 360 + 360) % 360 <= span;
        if (!in_opening && distance_to(b, arc_mid) > 14)
            fault(at + ": its label stands neither in the opening nor beside the arc");
    }
    // a turn arrow about the crank's pivot or the rod's middle
    for (const parts::ArrowRecord& a : rec.arrows)
        if (a.turn && !same(a.from, p.o) && !same(a.from, p.c))
            fault("a turn arrow about (" + std::to_string(a.from.x) + ", " +
                  std::to_string(a.from.y) + "), beside no link it could belong to");
    // the velocity arrows the way their points move
    const MechanismPoints p0 =
        e.figure->drawing.points(e.figure, e.variant, final_picture ? k - 1 : 0, d.right);
    const MechanismPoints p1 =
        e.figure->drawing.points(e.figure, e.variant, final_picture ? k : 1, d.right);
    for (const parts::ArrowRecord& a : rec.arrows) {
        if (a.turn) continue;
        const bool at_a = std::hypot(a.from.x - p.a.x, a.from.y - p.a.y) <
                          std::hypot(a.from.x - p.b.x, a.from.y - p.b.y);
        const Point m0 = at_a ? p0.a : p0.b, m1 = at_a ? p1.a : p1.b;
        const double along =
            (a.to.x - a.from.x) * (m1.x - m0.x) + (a.to.y - a.from.y) * (m1.y - m0.y);
        if (along < 0) fault("a velocity arrow points against the motion");
    }
    return faults;
}

// The faults of a box drawn over the figure: the pixels of the panels' pictures under it.
std::vector<std::string> check_box_over(const std::string& box_name, const Rect& box,
                                        const Page& page, const ProblemEntry& e,
                                        std::initializer_list<bool> panels) {
    std::vector<std::string> faults;
    for (const bool right : panels) {
        const Rect area = right ? e.figure->layout.right_area : e.figure->layout.left_area;
        const int plain = plain_of(page, area);
        int covered = 0;
        for (int y = std::max<int>(box.y1, area.y1); y <= std::min<int>(box.y2, area.y2); ++y)
            for (int x = std::max<int>(box.x1, area.x1); x <= std::min<int>(box.x2, area.x2); ++x)
                covered += page.at(x, y) != plain;
        if (covered)
            faults.push_back(box_name + " covers " + std::to_string(covered) + " pixels of the " +
                             (right ? "right" : "left") + " panel's figure");
    }
    return faults;
}

Rect key_box_of(const ProblemEntry& e) {
    const int w = text::text_width("Нажмите какую-либо клавишу"_cp);
    const int max_x = ui::display.max_x;
    const int x1 = max_x / 2 - w / 2 - 20, y = key_box_row(e);
    return {static_cast<int16_t>(x1), static_cast<int16_t>(y), static_cast<int16_t>(max_x - x1),
            static_cast<int16_t>(y + PRESS_ANY_KEY_HEIGHT)};
}

// The widest question box of the problem's set, with the panel's title above its text.
Rect question_box_of(const ProblemEntry& e) {
    const QuestionSet set = make_question_set(e.set, e.type, e.version);
    const int y = set.question_top >= 0 ? set.question_top : ui::display.centre_y + 13;
    int widest = 0;
    for (int q = 0; q < set.question_count; ++q)
        widest = std::max(widest, text::text_width(set.questions[static_cast<size_t>(q)].text));
    const int x1 = ui::display.centre_x - widest / 2 - 20;
    return {static_cast<int16_t>(x1), static_cast<int16_t>(y),
            static_cast<int16_t>(ui::display.max_x - x1), static_cast<int16_t>(y + 38)};
}

// Every fault of a problem on a card for a seed, each line naming card, frame and panel.
std::vector<std::string> check_problem(int problem, bool herc, unsigned seed) {
    const ProblemEntry& e = CATALOGUE[static_cast<size_t>(problem - 1)];
    platform::seed_random(seed);
    bool tables = true;
    video::select_draw_page(0);
    draw_figure_frame(e.figure, e.variant, FRAME_PROBLEM_PAGE, e.frames, tables);
    std::vector<std::string> faults;
    const std::string card = herc ? "Hercules" : "EGA";
    std::optional<Page> start;
    for (const int frame : {FRAME_START, e.frames + 1}) {
        const Page full = draw(e, frame, {}, herc);
        const std::array<parts::PanelRecord, 2> records = parts::panel_records;
        for (const bool right : {false, true}) {
            if (frame != FRAME_START && !right) continue;
            const Rect area = right ? e.figure->layout.right_area : e.figure->layout.left_area;
            const Drawn d{
                e, frame, right, herc, full, records[right ? 1 : 0], area, plain_of(full, area)};
            const std::string where = card + ", " +
                                      (frame == FRAME_START ? "frame 0" : "final frame") +
                                      (right ? ", right panel: " : ", left panel: ");
            for (const std::string& f : check_parts(d)) faults.push_back(where + f);
            for (const std::string& f : check_reading(d)) faults.push_back(where + f);
        }
        const std::string where = card + (frame == FRAME_START ? ", frame 0: " : ", final frame: ");
        if (frame == FRAME_START) {
            for (const std::string& f :
                 check_box_over("the key prompt", key_box_of(e), full, e, {false, true}))
                faults.push_back(where + f);
            start = full;
        } else {
            // the questions' boxes over the final picture, the left panel as it was drawn
            for (const std::string& f :
                 check_box_over("the question box", question_box_of(e), full, e, {true}))
                faults.push_back(where + f);
            for (const std::string& f :
                 check_box_over("the question box", question_box_of(e), *start, e, {false}))
                faults.push_back(where + f);
        }
    }
    release_figure_tables(e.figure);
    return faults;
}

class FigureLabels : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { test_support::start_problem_cards(GetParam()); }
};

} // namespace

TEST_P(FigureLabels, EveryProblemReadsAsItsStatement) {
    for (int p = 1; p <= PROBLEM_COUNT; ++p)
        for (const unsigned seed : {static_cast<unsigned>(p), 1000u + static_cast<unsigned>(p)})
            for (const std::string& f : check_problem(p, GetParam(), seed))
                ADD_FAILURE() << "problem " << p << " (seed " << seed << "), " << f;
}

// The offset crank whose rod does not turn in the final position (omega_AB = 0) gets the
// crank's turn arrow only.
TEST_P(FigureLabels, NoTurnArrowForALinkAtRest) {
    for (const int p : {6, 11, 16, 17}) {
        check_problem(p, GetParam(), static_cast<unsigned>(p));
        int turns = 0;
        for (const parts::ArrowRecord& a : parts::panel_records[1].arrows) turns += a.turn;
        EXPECT_EQ(turns, p == 6 || p == 11 ? 1 : 2) << "problem " << p;
    }
}

// A label laid onto a rod, onto a guide's face and onto another label is caught, and named
// with what it stands on.
TEST_P(FigureLabels, APlantedLabelIsCaught) {
    const bool herc = GetParam();
    const ProblemEntry& e = CATALOGUE[2]; // problem 3: the first slider rod
    platform::seed_random(3);
    bool tables = true;
    video::select_draw_page(0);
    draw_figure_frame(e.figure, e.variant, FRAME_PROBLEM_PAGE, e.frames, tables);
    const int frame = e.frames + 1;
    const Page full = draw(e, frame, {}, herc);
    const parts::PanelRecord rec = parts::panel_records[1];
    const Rect area = e.figure->layout.right_area;
    const Drawn clean{e, frame, true, herc, full, rec, area, plain_of(full, area)};
    EXPECT_TRUE(check_parts(clean).empty());
    const MechanismPoints p = e.figure->drawing.points(e.figure, e.variant, e.frames, true);
    struct Case {
        const char* what;
        Point origin;
        const char* expected; // a word of the fault's message
    };
    const parts::LabelRecord& first = rec.labels.front();
    const std::array<Case, 3> cases = {{
        {"on the rod's middle", {p.c.x - 3, p.c.y - 10}, ": on a body or rod"},
        {"on the guide's face", {p.b.x - 40, p.b.y - 14}, ": on a line"},
        {"on the first label", {first.origin.x + 2, first.origin.y}, ": on label"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Planted planted{c.origin, "X"};
        Drawn d{e,   frame, true,        herc,   draw(e, frame, {}, herc, planted),
                rec, area,  clean.plain, planted};
        d.rec.labels.push_back(
            {{static_cast<int16_t>(c.origin.x - 1), static_cast<int16_t>(c.origin.y + 5),
              static_cast<int16_t>(c.origin.x + text::text_width("X")),
              static_cast<int16_t>(c.origin.y + 16)},
             p.c,
             "X",
             c.origin});
        const std::vector<std::string> faults = check_parts(d);
        std::string all;
        for (const std::string& f : faults) all += f + "\n";
        EXPECT_NE(all.find("label \"X\": on"), std::string::npos) << all;
        if (!herc) { // Hercules shows every part as a lit pixel
            EXPECT_NE(all.find(c.expected), std::string::npos) << all;
        }
    }
    release_figure_tables(e.figure);
}

INSTANTIATE_TEST_SUITE_P(FigureCards, FigureLabels, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });
