// The figures of the textbook problems: the crank's tables and positions to the pixel,
// the kinematics of every figure at every frame of its run, and what the frames keep.
#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "host/picture.hpp"
#include "machine/graphics.hpp"
#include "problems/catalogue.hpp"
#include "problems/problem_run.hpp"
#include "support/problem_cards.hpp"
#include "support/problem_figures.hpp"
#include "support/test_keys.hpp"
#include "video/video_state.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <set>

using namespace problems;
using namespace test_support;

namespace {

constexpr double PI = std::numbers::pi;

void start_cards(bool herc) {
    start_problem_cards(herc);
}

class Figures : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { start_cards(GetParam()); }
};

class FiguresEga : public ::testing::Test {
  protected:
    void SetUp() override { start_cards(false); }
};

// Builds the tables of a row as the problem page does, on page 0.
void build_row(const ProblemEntry& e) {
    bool tables = true;
    video::select_draw_page(0);
    draw_figure_frame(e.figure, e.variant, FRAME_PROBLEM_PAGE, e.frames, tables);
}

MechanismPoints points_of(const ProblemEntry& e, int k, bool right = true) {
    return e.figure->drawing.points(e.figure, e.variant, k, right);
}

// A length on the screen in true pixels: y divided by the aspect ratio.
double true_length(Point p, Point q) {
    const double dy = (q.y - p.y) / ui::display.aspect_ratio;
    return std::hypot(q.x - p.x, dy);
}

double true_angle(Point from, Point to) {
    return std::atan2(-(to.y - from.y) / ui::display.aspect_ratio, to.x - from.x);
}

// The distance of p from the line through q and r, in screen pixels.
double off_line(Point p, Point q, Point r) {
    const double ux = r.x - q.x, uy = r.y - q.y, vx = p.x - q.x, vy = p.y - q.y;
    return std::abs(ux * vy - uy * vx) / std::hypot(ux, uy);
}

} // namespace

struct CrankEnd {
    int n;
    Point a, b;
};

TEST_F(FiguresEga, CrankTablesAndPositions) {
    ProblemEntry e = CATALOGUE[11]; // problem 12: n = 60
    build_row(e);
    const FrameTables& t = figure_tables(FIG_CRANK);
    ASSERT_EQ(t.count, 12);
    ASSERT_EQ(t.frames, 61);
    ASSERT_EQ(t.blocks.size(), 12u); // each table in a block of its own
    // crank tip, rod end, crank edges at w and 2w, rod edges at w and 2w
    const std::vector<int> first = {33, 41, 33, -41, 3, -1, 6, -2, -3, -1, -6, -2};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(t.entry(i, 0), first[static_cast<size_t>(i)]) << i;
    const MechanismPoints left = points_of(e, 0, false);
    EXPECT_EQ(left.a.x, 181);
    EXPECT_EQ(left.a.y, 143);
    EXPECT_EQ(left.b.x, 220);
    EXPECT_EQ(left.b.y, 102);
    EXPECT_EQ(left.c.x, 203);
    EXPECT_EQ(left.c.y, 122);
    // every entry from its formula, truncated towards zero
    const double L = 67, w = 3.5, ar = 0.7142;
    for (int i = 0; i <= 60; ++i) {
        const double th = -PI / 3 + i * PI / 120, c = std::cos(th), s = std::sin(th);
        const std::vector<double> expected = {L * c,  -L * s * ar, L * c,      L * s * ar,
                                              -w * s, -w * c * ar, -2 * w * s, -2 * w * c * ar,
                                              w * s,  -w * c * ar, 2 * w * s,  -2 * w * c * ar};
        for (int k = 0; k < 12; ++k)
            ASSERT_EQ(t.entry(k, i), static_cast<int>(std::trunc(expected[static_cast<size_t>(k)])))
                << "table " << k << " frame " << i;
    }
    release_figure_tables(FIG_CRANK);
    EXPECT_TRUE(figure_tables(FIG_CRANK).empty());

    for (const CrankEnd& end :
         {CrankEnd{60, {531, 79}, {595, 102}}, CrankEnd{140, {415, 79}, {363, 102}},
          CrankEnd{180, {415, 125}, {363, 102}}}) {
        e.frames = static_cast<int16_t>(end.n);
        build_row(e);
        const MechanismPoints p = points_of(e, end.n);
        EXPECT_EQ(p.a.x, end.a.x) << end.n;
        EXPECT_EQ(p.a.y, end.a.y) << end.n;
        EXPECT_EQ(p.b.x, end.b.x) << end.n;
        EXPECT_EQ(p.b.y, end.b.y) << end.n;
        release_figure_tables(FIG_CRANK);
    }
}

TEST(FiguresHercules, CrankPositions) {
    start_cards(true);
    const ProblemEntry& e = CATALOGUE[11];
    build_row(e);
    EXPECT_EQ(figure_tables(FIG_CRANK).entry(1, 0), 37);
    const MechanismPoints p = points_of(e, 60);
    EXPECT_EQ(p.a.x, 531);
    EXPECT_EQ(p.a.y, 81);
    release_figure_tables(FIG_CRANK);
}

TEST_F(FiguresEga, CrankColoursAndHinges) {
    for (const auto& [n, colour] : {std::pair{60, 2}, std::pair{140, 3}, std::pair{180, 6}}) {
        ProblemEntry e = CATALOGUE[11];
        e.frames = static_cast<int16_t>(n);
        build_row(e);
        EXPECT_EQ(pixel(164, 122), colour) << n;
        const MechanismPoints p = points_of(e, 0, false);
        for (const Point h : {p.o, Point{p.a.x + 3, p.a.y}, p.b}) EXPECT_EQ(pixel(h.x, h.y), 15);
        release_figure_tables(FIG_CRANK);
    }
}

// The kinematics of every row at every frame: lengths kept, sliders on straight guides,
// the right angle of the rigid rods, rolling without slipping.
TEST_P(Figures, EveryRowMovesAsItsMechanism) {
    const double ar = ui::display.aspect_ratio;
    for (int row = 1; row <= PROBLEM_COUNT; ++row) {
        const ProblemEntry& e = CATALOGUE[static_cast<size_t>(row - 1)];
        build_row(e);
        const int n = e.frames;
        const MechanismPoints first = points_of(e, 0), last = points_of(e, n);
        for (int k = 0; k <= n; ++k) {
            const MechanismPoints p = points_of(e, k);
            SCOPED_TRACE("problem " + std::to_string(row) + " frame " + std::to_string(k));
            switch (figure_kind(e.figure)) {
            case KIND_CRANK:
                EXPECT_NEAR(true_length(p.o, p.a), 67, 1.9);
                EXPECT_NEAR(true_length({p.a.x + 6, p.a.y}, p.b), 67, 1.9);
                EXPECT_EQ(p.b.y, 102);
                break;
            case KIND_SLIDER_ROD_1:
            case KIND_SLIDER_ROD_2:
                EXPECT_NEAR(true_length(p.a, p.b), 100, 1.9);
                EXPECT_EQ(p.a.x, first.a.x); // A's guide is upright
                EXPECT_EQ(p.b.y, first.b.y); // B's level
                break;
            case KIND_OFFSET_CRANK: {
                const int a = e.variant == 0 ? 44 : e.variant == 3 ? 50 : 40;
                const int b = e.variant == 0 ? 88 : 110;
                EXPECT_NEAR(true_length(p.o, p.a), a, 1.9);
                EXPECT_NEAR(true_length(p.a, p.b), b, 1.9);
                EXPECT_EQ(p.b.y, first.b.y);
                EXPECT_GT(p.b.x, p.a.x);
                break;
            }
            case KIND_SQUARE_A:
            case KIND_SQUARE_B: {
                const std::array<std::pair<int, int>, 6> arms_b = {
                    {{50, 75}, {60, 80}, {68, 85}, {54, 78}, {68, 88}, {85, 55}}};
                const auto arms = e.figure == FIG_SQUARE_A ? std::pair{40, 65}
                                                           : arms_b[static_cast<size_t>(e.variant)];
                EXPECT_NEAR(true_length(p.c, p.a), arms.first, 1.9);
                EXPECT_NEAR(true_length(p.c, p.b), arms.second, 1.9);
                double turn = true_angle(p.c, p.a) - true_angle(p.c, p.b);
                turn = std::remainder(turn, 2 * PI);
                EXPECT_NEAR(std::abs(turn), PI / 2, 3 * PI / 180);
                EXPECT_LT(off_line(p.a, first.a, last.a), 1.5);
                EXPECT_LT(off_line(p.b, first.b, last.b), 1.5);
                break;
            }
            default:                                   // the rolling bodies
                if (!is_rolling_body(e.figure)) break; // a figure these checks do not know
                EXPECT_EQ(p.o.x, first.o.x + 2 * k);
                EXPECT_EQ(p.o.y, first.o.y);
            }
        }
        release_figure_tables(e.figure);
    }
    (void)ar;
}

struct Rolling {
    int problem;
    double radius;     // of the rim it rolls on
    double whole_turn; // degrees over the run
};

TEST_P(Figures, RollingBodiesTurnAsTheyRoll) {
    const double ar = ui::display.aspect_ratio;
    for (const Rolling& r : {Rolling{4, 28, 270}, Rolling{5, 28, 270}, Rolling{9, 14, 360},
                             Rolling{10, 14, 360}, Rolling{1, 28, 180}, Rolling{2, 14, 540}}) {
        const ProblemEntry& e = CATALOGUE[static_cast<size_t>(r.problem - 1)];
        build_row(e);
        const FrameTables& t = figure_tables(e.figure);
        ASSERT_FALSE(t.empty());
        // the marks lie on a circle about the centre: tables 6..8 x, 9..11 y
        const auto mark_angle = [&](int k) {
            return std::atan2(-t.entry(9, k) / ar, t.entry(6, k));
        };
        double total = 0;
        for (int k = 1; k <= e.frames; ++k) {
            const double step = std::remainder(mark_angle(k) - mark_angle(k - 1), 2 * PI);
            total += step;
            // clockwise by the rolled distance over the rim's radius
            const double expected = -2 * k / r.radius;
            EXPECT_NEAR(std::remainder(mark_angle(k) - mark_angle(0) - expected, 2 * PI), 0,
                        6 * PI / 180)
                << r.problem << " frame " << k;
        }
        EXPECT_NEAR(-total * 180 / PI, r.whole_turn, 6) << r.problem;
        release_figure_tables(e.figure);
    }
}

// Runs a row's animation as the problem run does, checking what each frame keeps.
TEST_P(Figures, FramesKeepWhatLiesOutsideTheMotion) {
    const bool herc = GetParam();
    for (int row = 1; row <= PROBLEM_COUNT; ++row) {
        const ProblemEntry& e = CATALOGUE[static_cast<size_t>(row - 1)];
        SCOPED_TRACE("problem " + std::to_string(row));
        build_row(e);
        const platform::Picture problem_page = platform::capture_page(herc, 0);
        bool tables = false;
        video::select_draw_page(1);
        draw_figure_layout(e.figure);
        draw_figure_frame(e.figure, e.variant, FRAME_START, e.frames, tables);
        const platform::Picture start = platform::capture_page(herc, 1);
        // the left panel looks the same at frames -1 and 0
        const Rect area = e.figure->layout.right_area;
        const int width = static_cast<int>(problem_page.width);
        for (int y = 0; y < e.figure->layout.y_layout; ++y)
            for (int x = 0; x < 319; ++x)
                ASSERT_EQ(problem_page.pixels[static_cast<size_t>(y * width + x)],
                          start.pixels[static_cast<size_t>(y * width + x)])
                    << x << "," << y;
        std::array<platform::Picture, 2> before;
        for (int i = 1; i <= e.frames + 1; ++i) {
            const int page = (i - 1) % 2;
            before[static_cast<size_t>(page)] = platform::capture_page(herc, page);
            video::select_draw_page(page);
            draw_figure_frame(e.figure, e.variant, i, e.frames, tables);
            if (i < 4 || i > e.frames) continue;
            const platform::Picture now = platform::capture_page(herc, page);
            for (size_t at = 0; at < now.pixels.size(); ++at) {
                const int x = static_cast<int>(at % static_cast<size_t>(width));
                const int y = static_cast<int>(at / static_cast<size_t>(width));
                if (x >= area.x1 && x <= area.x2 && y >= area.y1 && y <= area.y2) continue;
                ASSERT_EQ(now.pixels[at], before[static_cast<size_t>(page)].pixels[at])
                    << "frame " << i << " at " << x << "," << y;
            }
        }
        // the final picture: the last position, its hinges drawn
        const MechanismPoints p = points_of(e, e.frames);
        // (the rolling bodies' at their centre; of a figure these checks do not know, o or b)
        const Point hinge = is_rolling_body(e.figure) ? p.o : p.b;
        const Point other = figure_kind(e.figure) == KIND_OTHER ? p.o : hinge;
        EXPECT_TRUE(pixel(hinge.x, hinge.y) == (herc ? 1 : 15) ||
                    pixel(other.x, other.y) == (herc ? 1 : 15));
        release_figure_tables(e.figure);
    }
}

TEST_F(FiguresEga, OneBodyColourARun) {
    std::set<int> colours;
    for (unsigned seed = 1; seed <= 100000 && colours.size() < 2; seed += 4999) {
        platform::seed_random(seed);
        const ProblemEntry& e = CATALOGUE[3]; // problem 4: the first spool
        build_row(e);
        const int colour = body_colour;
        bool tables = false;
        for (int i = 0; i <= e.frames + 1; i += 11) {
            video::select_draw_page(i % 2);
            draw_figure_frame(e.figure, e.variant, i, e.frames, tables);
            int of_colour = 0; // the discs in the right panel
            const Rect a = e.figure->layout.right_area;
            for (int y = a.y1; y <= a.y2; ++y)
                for (int x = a.x1; x <= a.x2; ++x) of_colour += pixel(x, y) == colour;
            EXPECT_GT(of_colour, 1000) << seed << " frame " << i;
        }
        colours.insert(colour);
        release_figure_tables(e.figure);
    }
    EXPECT_EQ(colours.size(), 2u); // another seed, another colour
}

INSTANTIATE_TEST_SUITE_P(FigureCards, Figures, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });
