// The annotations of every figure read as a student reads them, checked on the pixels drawn:
// each label close to the point it names and nearer to it than to any other, its box clear
// of everything but background lines (the figure drawn without labels, and its background
// alone, compared inside the box), each angle of the given data marked at its vertex between
// the lines its question measures it between, velocity arrows the way their points move.
// The crank's annotations stand where their positions are fixed and are not checked here.
#include "platform/cards.hpp"
#include "problems/catalogue.hpp"
#include "problems/figure_parts.hpp"
#include "problems/problem_run.hpp"
#include "support/problem_cards.hpp"
#include "support/problem_figures.hpp"
#include "text/markup.hpp"
#include "ui/settings.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using namespace problems;
using parts::Layers;

namespace {

// One page's colours, by pixel.
struct Page {
    bool herc = false;
    std::vector<int> colours;
    int at(int x, int y) const { return colours[static_cast<size_t>(y * 720 + x)]; }
};

Page capture(bool herc) {
    Page p{herc, std::vector<int>(720 * 350)};
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 720; ++x)
            p.colours[static_cast<size_t>(y * 720 + x)] =
                herc ? platform::herc_pixel(0, x, y) : platform::ega_pixel(0, x, y);
    return p;
}

// A frame drawn on page 0 with the layers given.
Page draw(const ProblemEntry& e, int frame, Layers layers, bool herc) {
    parts::drawn_layers = layers;
    video::select_draw_page(0);
    draw_figure_layout(e.figure);
    bool tables = false;
    draw_figure_frame(e.figure, e.variant, frame, e.frames, tables);
    parts::drawn_layers = Layers::ALL;
    return capture(herc);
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
// through A (h = b cos gamma).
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
    default:
        return {};
    }
}

// What is wrong with one panel of a frame, one line a fault.
std::vector<std::string> check_panel(const ProblemEntry& e, bool right, bool final_picture,
                                     const Page& background, const Page& bare, const Page& full) {
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& what) { faults.push_back(what); };
    const Rect area = right ? e.figure->layout.right_area : e.figure->layout.left_area;
    const parts::PanelRecord& rec = parts::panel_records[right ? 1 : 0];
    const int k = final_picture ? e.frames : 0;
    const MechanismPoints p = e.figure->drawing.points(e.variant, k, right);

    std::vector<Rect> boxes;
    for (const parts::LabelRecord& l : rec.labels) boxes.push_back(l.box);
    for (const parts::AngleRecord& a : rec.angles) boxes.push_back(a.label);
    // inside every box nothing but the background, and the boxes apart
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Rect& b = boxes[i];
        const std::string name =
            i < rec.labels.size() ? rec.labels[i].text : "angle " + std::to_string(i);
        if (b.x1 < area.x1 || b.x2 > area.x2 || b.y1 < area.y1 || b.y2 > area.y2)
            fault(name + ": outside the area");
        int covered = 0;
        for (int y = std::max<int>(b.y1, area.y1); y <= std::min<int>(b.y2, area.y2); ++y)
            for (int x = std::max<int>(b.x1, area.x1); x <= std::min<int>(b.x2, area.x2); ++x)
                covered += bare.at(x, y) != background.at(x, y);
        if (covered) fault(name + ": over " + std::to_string(covered) + " pixels of the figure");
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Rect& c = boxes[j];
            if (b.x1 <= c.x2 && c.x1 <= b.x2 && b.y1 <= c.y2 && c.y1 <= b.y2)
                fault(name + ": overlaps label " + std::to_string(j));
        }
    }
    // the labels of the angular velocities the run prints after the offset crank's
    // animation, at their fixed places
    if (e.figure == FIG_OFFSET_CRANK && final_picture) {
        const TurnLabels& t = OFFSET_CRANK_LABELS[static_cast<size_t>(e.variant)];
        for (const Point at : {Point{t.x1, t.y1}, Point{t.x2, t.y2}}) {
            const Rect printed{static_cast<int16_t>(at.x - 1), static_cast<int16_t>(at.y + 5),
                               static_cast<int16_t>(at.x + text::text_width("1")),
                               static_cast<int16_t>(at.y + 16)};
            for (size_t i = 0; i < boxes.size(); ++i) {
                const Rect& b = boxes[i];
                if (b.x1 <= printed.x2 && printed.x1 <= b.x2 && b.y1 <= printed.y2 &&
                    printed.y1 <= b.y2)
                    fault("label " + std::to_string(i) + " under a printed turn label");
            }
        }
    }
    // the labels draw nothing outside their boxes
    int stray = 0;
    for (int y = area.y1; y <= area.y2; ++y)
        for (int x = area.x1; x <= area.x2; ++x) {
            if (full.at(x, y) == bare.at(x, y)) continue;
            bool inside = false;
            for (const Rect& b : boxes)
                inside = inside || (x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2);
            stray += !inside;
        }
    if (stray) fault(std::to_string(stray) + " label pixels outside the boxes");
    // each label close to its point, and nearer to it than to any other named point
    std::vector<Point> named;
    // the points named by a capital letter (the others name lengths and velocities)
    const auto names_point = [](const std::string& t) {
        return t.size() == 1 && t[0] >= 'A' && t[0] <= 'Z';
    };
    for (const parts::LabelRecord& l : rec.labels)
        if (names_point(l.text)) named.push_back(l.at);
    for (const parts::LabelRecord& l : rec.labels) {
        const double own = distance_to(l.box, l.at);
        if (own > 12) fault(l.text + ": " + std::to_string(own) + " px from its point");
        for (const Point q : named)
            if (!same(q, l.at) && distance_to(l.box, q) < own)
                fault(l.text + ": nearer to (" + std::to_string(q.x) + ", " + std::to_string(q.y) +
                      ") than to its point");
    }
    // a point's label stands off the links that meet there, not along one of them
    std::vector<std::pair<Point, std::vector<Point>>> links;
    switch (test_support::figure_kind(e.figure)) {
    case test_support::KIND_SLIDER_ROD_1:
    case test_support::KIND_SLIDER_ROD_2:
        links = {{p.a, {p.b}}, {p.b, {p.a}}, {p.c, {p.a, p.b}}};
        break;
    case test_support::KIND_OFFSET_CRANK:
        links = {{p.o, {p.a}}, {p.a, {p.o, p.b}}, {p.b, {p.a}}, {p.c, {p.a, p.b}}};
        break;
    case test_support::KIND_SQUARE_A:
    case test_support::KIND_SQUARE_B:
        links = {{p.a, {p.c}}, {p.b, {p.c}}, {p.c, {p.a, p.b}}};
        break;
    default:
        break;
    }
    for (const parts::LabelRecord& l : rec.labels)
        for (const auto& [point, ends] : links) {
            if (!same(point, l.at) || !names_point(l.text)) continue;
            const int towards =
                parts::direction_of(point, {(l.box.x1 + l.box.x2) / 2, (l.box.y1 + l.box.y2) / 2});
            for (const Point end : ends)
                if (apart(towards, parts::direction_of(point, end)) < 25)
                    fault(l.text + ": along a link that meets there");
        }
    // the angles at their vertices, between their sides, seen, labelled in the opening
    const double ar = app::display.aspect_ratio;
    const int empty = background.at(area.x1, area.y1); // the area's own colour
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
        // between the two lines: the sides themselves, or both drawn on beyond the vertex
        bool sides = false;
        for (const int turn : {0, 180}) {
            const int s1 = want.side1 + turn, s2 = want.side2 + turn;
            sides = sides || (apart(got->from, s1) <= 3 && apart(got->to, s2) <= 3) ||
                    (apart(got->from, s2) <= 3 && apart(got->to, s1) <= 3);
        }
        if (!sides)
            fault(at + ": from " + std::to_string(got->from) + " to " + std::to_string(got->to) +
                  ", not between " + std::to_string(want.side1) + " and " +
                  std::to_string(want.side2));
        if (got->radius < 12) fault(at + ": radius " + std::to_string(got->radius));
        const int span = ((got->to - got->from) % 360 + 360) % 360;
        int seen = 0, clear = 0, samples = 0;
        for (int d = 0; d <= span; d += 2) {
            const double t = (got->from + d) * std::numbers::pi / 180;
            const int x = got->vertex.x + static_cast<int>(std::lround(got->radius * std::cos(t)));
            const int y =
                got->vertex.y - static_cast<int>(std::lround(got->radius * std::sin(t) * ar));
            ++samples;
            bool inked = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    inked = inked || (full.herc ? full.at(x + dx, y + dy) != empty
                                                : full.at(x + dx, y + dy) == app::box_ink_colour);
            seen += inked;
            clear += background.at(x, y) == empty;
        }
        if (seen * 10 < samples * 9) fault(at + ": the arc is not seen");
        if (clear * 10 < samples * 6) fault(at + ": the arc runs along background lines");
        const Rect& b = got->label;
        const Point centre{(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2};
        const int towards = parts::direction_of(got->vertex, centre);
        // in the opening, or where the angle is too narrow for a label, beside the arc's
        // middle
        const double mid = (got->from + span / 2.0) * std::numbers::pi / 180;
        const Point arc_mid{
            got->vertex.x + static_cast<int>(std::lround(got->radius * std::cos(mid))),
            got->vertex.y - static_cast<int>(std::lround(got->radius * std::sin(mid) * ar))};
        if (span >= 20 && ((towards - got->from) % 360 + 360) % 360 > span)
            fault(at + ": its label stands outside the opening");
        if (span < 20 && distance_to(b, arc_mid) > 12)
            fault(at + ": its label stands away from its arc");
    }
    // the velocity arrows the way their points move
    const MechanismPoints p0 =
        e.figure->drawing.points(e.variant, final_picture ? k - 1 : 0, right);
    const MechanismPoints p1 = e.figure->drawing.points(e.variant, final_picture ? k : 1, right);
    for (const parts::ArrowRecord& a : rec.arrows) {
        if (a.turn) continue;
        // the moving point the arrow starts at
        const bool at_a = std::hypot(a.from.x - p.a.x, a.from.y - p.a.y) <
                          std::hypot(a.from.x - p.b.x, a.from.y - p.b.y);
        const Point m0 = at_a ? p0.a : p0.b, m1 = at_a ? p1.a : p1.b;
        const double along =
            (a.to.x - a.from.x) * (m1.x - m0.x) + (a.to.y - a.from.y) * (m1.y - m0.y);
        if (along < 0) fault("a velocity arrow points against the motion");
    }
    return faults;
}

struct Checked {
    int problem;
    std::vector<std::string> faults;
};

// Draws frames 0 and n + 1 of a problem three times (background, without labels, all) and
// checks both panels of the first and the right panel of the last.
std::vector<std::string> check_problem(int problem, bool herc) {
    const ProblemEntry& e = CATALOGUE[static_cast<size_t>(problem - 1)];
    platform::seed_random(static_cast<unsigned>(problem));
    bool tables = true;
    video::select_draw_page(0);
    draw_figure_frame(e.figure, e.variant, FRAME_PROBLEM_PAGE, e.frames, tables);
    std::vector<std::string> faults;
    for (const int frame : {FRAME_START, e.frames + 1}) {
        const Page background = draw(e, frame, Layers::BACKGROUND, herc);
        const Page bare = draw(e, frame, Layers::NO_LABELS, herc);
        const Page full = draw(e, frame, Layers::ALL, herc);
        for (const bool right : {false, true}) {
            if (frame != FRAME_START && !right) continue;
            for (const std::string& f :
                 check_panel(e, right, frame != FRAME_START, background, bare, full))
                faults.push_back("frame " + std::to_string(frame) +
                                 (right ? " right: " : " left: ") + f);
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
    for (int p = 1; p <= PROBLEM_COUNT; ++p) {
        if (CATALOGUE[static_cast<size_t>(p - 1)].figure == FIG_CRANK) continue;
        for (const std::string& f : check_problem(p, GetParam()))
            ADD_FAILURE() << "problem " << p << ", " << f;
    }
}

// The offset crank whose rod does not turn in the final position (omega_AB = 0) gets the
// crank's turn arrow only.
TEST_P(FigureLabels, NoTurnArrowForALinkAtRest) {
    for (const int p : {6, 11, 16, 17}) {
        check_problem(p, GetParam());
        int turns = 0;
        for (const parts::ArrowRecord& a : parts::panel_records[1].arrows) turns += a.turn;
        EXPECT_EQ(turns, p == 6 || p == 11 ? 1 : 2) << "problem " << p;
    }
}

// A label laid over a bar, and one laid over another label, are caught.
TEST_P(FigureLabels, APlantedOverlapIsCaught) {
    const bool herc = GetParam();
    const ProblemEntry& e = CATALOGUE[2]; // problem 3: the first slider rod
    platform::seed_random(3);
    bool tables = true;
    video::select_draw_page(0);
    draw_figure_frame(e.figure, e.variant, FRAME_PROBLEM_PAGE, e.frames, tables);
    const Page background = draw(e, e.frames + 1, Layers::BACKGROUND, herc);
    const Page bare = draw(e, e.frames + 1, Layers::NO_LABELS, herc);
    const Page full = draw(e, e.frames + 1, Layers::ALL, herc);
    EXPECT_TRUE(check_panel(e, true, true, background, bare, full).empty());
    // on the rod's middle
    const MechanismPoints p = e.figure->drawing.points(e.variant, e.frames, true);
    parts::PanelRecord& rec = parts::panel_records[1];
    rec.labels.push_back({{static_cast<int16_t>(p.c.x - 3), static_cast<int16_t>(p.c.y - 5),
                           static_cast<int16_t>(p.c.x + 5), static_cast<int16_t>(p.c.y + 5)},
                          p.c,
                          "X"});
    EXPECT_FALSE(check_panel(e, true, true, background, bare, full).empty());
    rec.labels.pop_back();
    // over the first label
    const Rect first = rec.labels.front().box;
    rec.labels.push_back({first, rec.labels.front().at, "Y"});
    EXPECT_FALSE(check_panel(e, true, true, background, bare, full).empty());
    release_figure_tables(e.figure);
}

INSTANTIATE_TEST_SUITE_P(FigureCards, FigureLabels, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });
