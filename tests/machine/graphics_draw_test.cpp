// Lines, arcs, circles, ellipses and filled shapes of the graphics library, checked pixel by
// pixel through getpixel on the emulated EGA and Hercules cards.
#include "machine/cards.hpp"
#include "machine/graphics.hpp"
#include "support/test_machine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixel = std::pair<int, int>; // x, y
using PixelSet = std::set<Pixel>;

// Every pixel of the screen that is not colour 0.
PixelSet lit_pixels() {
    // The scan reads with getpixel, whose coordinates are relative to the viewport in the BGI. A
    // test that has set a viewport must therefore put the full screen back before it calls this.
    PixelSet lit;
    for (int y = 0; y <= bgi::getmaxy(); ++y)
        for (int x = 0; x <= bgi::getmaxx(); ++x)
            if (bgi::getpixel(x, y)) lit.insert({x, y});
    return lit;
}

// All four edges are inclusive: a single pixel at (5, 5) has the box 5, 5, 5, 5.
struct Box {
    int left, top, right, bottom;
};

// The box starts inside out, with values far beyond the screen, so the first pixel replaces all
// four. An empty set returns this inverted box, which matches no real edge and makes the
// comparison in the test fail.
Box bounds(const PixelSet& pixels) {
    Box b{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (auto [x, y] : pixels) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
    }
    return b;
}

// Counts the pixels of the set among the eight around p, from 0 to 8. The pixel p itself is left
// out.
int neighbours(const PixelSet& pixels, Pixel p) {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && pixels.count({p.first + dx, p.second + dy})) ++n;
    return n;
}

// Whether the pixels form one 8-connected piece.
bool connected(const PixelSet& pixels) {
    // An empty set counts as not connected, so a shape that drew nothing fails this check too.
    if (pixels.empty()) return false;
    // A flood fill from an arbitrary pixel of the set. Only pixels of the set enter seen, so equal
    // sizes at the end mean that the fill reached them all.
    PixelSet seen{*pixels.begin()};
    std::vector<Pixel> todo{*pixels.begin()};
    while (!todo.empty()) {
        const Pixel p = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Pixel q{p.first + dx, p.second + dy};
                // The insert succeeds only the first time a pixel is met, so each pixel is queued
                // at most once and the loop ends.
                if (pixels.count(q) && seen.insert(q).second) todo.push_back(q);
            }
    }
    return seen.size() == pixels.size();
}

int round_to_int(double v) {
    return static_cast<int>(std::lround(v));
}

// Each test starts on the EGA card; the argument chooses Hercules when it is true. A test that
// needs the other card starts the graphics again itself.
class GraphicsDraw : public ::testing::Test {
  protected:
    void SetUp() override { test_support::start_test_graphics(false); }
    void TearDown() override { bgi::closegraph(); }
};

// ---- lines -------------------------------------------------------------------------------

struct LineCase {
    int x1, y1, x2, y2;
};
// Covers horizontal, vertical, both diagonals, a shallow and a steep slope, lines drawn backwards,
// a single point, and the longest diagonal of the EGA screen.
const LineCase kLines[] = {
    {10, 10, 100, 10},  {50, 20, 50, 90},   {10, 10, 60, 60},     {60, 10, 10, 60},
    {200, 100, 10, 37}, {300, 5, 311, 200}, {400, 300, 400, 300}, {639, 349, 0, 0},
};

// One pixel for each step along the longer axis makes max(dx, dy) + 1 pixels. From (200, 100) to
// (10, 37) dx is 190 and dy is 63, so 191 are lit; the single point gives 1. Connectedness and the
// bounding box then rule out gaps and stray pixels.
TEST_F(GraphicsDraw, LineDrawsBothEndsAndOnePixelPerMajorStep) {
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        bgi::cleardevice();
        bgi::setcolor(12);
        // The current position is set to a known place because line, unlike lineto, must leave it
        // where it was.
        bgi::moveto(3, 4);
        bgi::line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(bgi::getx(), 3);
        EXPECT_EQ(bgi::gety(), 4);
        EXPECT_EQ(bgi::getpixel(c.x1, c.y1), 12);
        EXPECT_EQ(bgi::getpixel(c.x2, c.y2), 12);
        const int dx = std::abs(c.x2 - c.x1), dy = std::abs(c.y2 - c.y1);
        const PixelSet lit = lit_pixels();
        EXPECT_EQ(static_cast<int>(lit.size()), std::max(dx, dy) + 1);
        EXPECT_TRUE(connected(lit));
        const Box b = bounds(lit);
        EXPECT_EQ(b.left, std::min(c.x1, c.x2));
        EXPECT_EQ(b.right, std::max(c.x1, c.x2));
        EXPECT_EQ(b.top, std::min(c.y1, c.y2));
        EXPECT_EQ(b.bottom, std::max(c.y1, c.y2));
        for (auto [x, y] : lit) EXPECT_EQ(bgi::getpixel(x, y), 12);
    }
}

// The viewport's corner is added to the coordinates and its edges cut the line: y = 20 lands on
// screen row 120 and only x from 100 to 199 remains. The vertical line lands on column 110 in the
// same way, with y from 100 to 149.
TEST_F(GraphicsDraw, LineIsRelativeToTheViewportAndClippedByIt) {
    bgi::setviewport(100, 100, 199, 149, 1);
    bgi::setcolor(9);
    bgi::line(-50, 20, 300, 20); // crosses the whole viewport
    bgi::line(10, -30, 10, 80);
    // The full screen comes back before the scan, so that lit_pixels sees screen coordinates and
    // would also find pixels drawn outside the viewport.
    bgi::setviewport(0, 0, 639, 349, 1);
    const PixelSet lit = lit_pixels();
    PixelSet expected;
    for (int x = 100; x <= 199; ++x) expected.insert({x, 120});
    for (int y = 100; y <= 149; ++y) expected.insert({110, y});
    EXPECT_EQ(lit, expected);
}

// The minor direction is across the longer axis, so a mostly horizontal line grows up and down,
// and a mostly vertical one grows left and right.
struct ThickCase {
    int x1, y1, x2, y2;
    bool horizontal; // the neighbours lie above and below
};

// The thin line is the reference: the thick one must equal it together with its two copies shifted
// by one pixel, no more and no less.
TEST_F(GraphicsDraw, ThickLinesAreThreePixelsWideInTheMinorDirection) {
    const ThickCase cases[] = {
        {20, 50, 120, 50, true},    {120, 60, 20, 60, true},   {300, 20, 300, 140, false},
        {310, 140, 310, 20, false}, {20, 200, 120, 230, true}, {400, 100, 430, 200, false},
    };
    for (const ThickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        bgi::cleardevice();
        bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::THICK_WIDTH);
        bgi::line(c.x1, c.y1, c.x2, c.y2);
        // The style outlasts cleardevice as far as this test goes, so the normal width is set
        // before the thin reference line is drawn.
        bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
        const PixelSet thick = lit_pixels();
        bgi::cleardevice();
        bgi::line(c.x1, c.y1, c.x2, c.y2);
        const PixelSet thin = lit_pixels();
        PixelSet expected;
        for (auto [x, y] : thin) {
            expected.insert({x, y});
            if (c.horizontal) {
                expected.insert({x, y - 1});
                expected.insert({x, y + 1});
            } else {
                expected.insert({x - 1, y});
                expected.insert({x + 1, y});
            }
        }
        EXPECT_EQ(thick, expected);
        // For lines along an axis the size is also checked without the reference. From x = 20 to
        // 120 there are 101 columns, so 303 pixels, one row above and one below the given y.
        if (c.y1 == c.y2) {
            const int x0 = std::min(c.x1, c.x2), x1 = std::max(c.x1, c.x2);
            EXPECT_EQ(static_cast<int>(thick.size()), 3 * (x1 - x0 + 1));
            EXPECT_EQ(bounds(thick).top, c.y1 - 1);
            EXPECT_EQ(bounds(thick).bottom, c.y1 + 1);
        }
        if (c.x1 == c.x2) {
            const int y0 = std::min(c.y1, c.y2), y1 = std::max(c.y1, c.y2);
            EXPECT_EQ(static_cast<int>(thick.size()), 3 * (y1 - y0 + 1));
            EXPECT_EQ(bounds(thick).left, c.x1 - 1);
            EXPECT_EQ(bounds(thick).right, c.x1 + 1);
        }
    }
}

TEST_F(GraphicsDraw, PatternedLinesFollowTheirBitsFromBit15) {
    struct PatternCase {
        int style;
        unsigned pattern; // the bits the style stands for
    };
    // Style 4 is the BGI's user-defined style, which takes its bits from the second argument. Its
    // pattern reads differently backwards in pairs of bits, unlike a plain even dash.
    const PatternCase cases[] = {{bgi::DASHED_LINE, 0xF0F0}, {1, 0xCCCC}, {4, 0xA5C3}};
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        bgi::cleardevice();
        bgi::setlinestyle(c.style, c.pattern, bgi::NORM_WIDTH);
        bgi::line(10, 30, 209, 30);
        bgi::line(400, 10, 400, 209);
        int lit_h = 0, gaps_h = 0;
        for (int i = 0; i < 200; ++i) {
            // Bit 15 belongs to the first pixel and the pattern repeats after 16. With 0xF0F0,
            // pixels 0 to 3 are on, 4 to 7 are off, and pixel 16 starts again with bit 15.
            const bool on = (c.pattern >> (15 - i % 16)) & 1;
            EXPECT_EQ(bgi::getpixel(10 + i, 30) != 0, on) << "horizontal pixel " << i;
            EXPECT_EQ(bgi::getpixel(400, 10 + i) != 0, on) << "vertical pixel " << i;
            (bgi::getpixel(10 + i, 30) ? lit_h : gaps_h) += 1;
        }
        // Guards against a line that is solid or missing. Each pattern here has half its bits set,
        // so the 200 pixels should split into 100 lit and 100 gaps, well above the limit of 40.
        EXPECT_GT(lit_h, 0);
        EXPECT_GT(gaps_h, 40);
    }
}

// ---- circles, arcs and ellipses ----------------------------------------------------------

// The radii below are chosen so that r * aspect is not within 0.01 of a half, so the vertical
// radius round(r * aspect) has one right answer.
const int kRadii[] = {1, 2, 3, 5, 8, 13, 20, 37, 50, 100, 160};

// A circle is round on the screen: its vertical radius is the radius times the card's
// aspect, rounded; the four extreme points are drawn.
TEST_F(GraphicsDraw, CircleFollowsTheCardsAspect) {
    // The centres lie near the middle of each card's screen, which leaves room for the largest
    // radius of 160 on both.
    struct Card {
        bool hercules;
        int cx, cy;
        double aspect;
    };
    for (const Card card : {Card{false, 320, 175, 0.7142}, Card{true, 360, 174, 0.6428}}) {
        // Replaces the EGA screen that the fixture opened, so each round runs on the card of its
        // case.
        test_support::start_test_graphics(card.hercules);
        // Hercules has one bit for each pixel, so a colour other than 0 reads back as 1 although
        // 11 was set.
        const int colour = card.hercules ? 1 : 11;
        for (int r : kRadii) {
            SCOPED_TRACE(std::to_string(r) + (card.hercules ? " Hercules" : " EGA"));
            bgi::cleardevice();
            bgi::setcolor(11);
            bgi::circle(card.cx, card.cy, r);
            // The same radius gives different heights: for r = 100 the vertical radius is 71 on
            // the EGA and 64 on Hercules, while the width stays 100 to each side.
            const int ry = round_to_int(r * card.aspect);
            const Box b = bounds(lit_pixels());
            EXPECT_EQ(b.left, card.cx - r);
            EXPECT_EQ(b.right, card.cx + r);
            EXPECT_EQ(b.top, card.cy - ry);
            EXPECT_EQ(b.bottom, card.cy + ry);
            EXPECT_EQ(bgi::getpixel(card.cx + r, card.cy), colour);
            EXPECT_EQ(bgi::getpixel(card.cx - r, card.cy), colour);
            EXPECT_EQ(bgi::getpixel(card.cx, card.cy - ry), colour);
            EXPECT_EQ(bgi::getpixel(card.cx, card.cy + ry), colour);
        }
    }
}

TEST_F(GraphicsDraw, CircleIsAThinClosedSymmetricCurve) {
    const int cx = 300, cy = 170;
    for (int r : kRadii) {
        if (r < 3) continue; // a tiny circle is a diamond or a single row of pixels
        SCOPED_TRACE(r);
        bgi::cleardevice();
        bgi::circle(cx, cy, r);
        const PixelSet lit = lit_pixels();
        EXPECT_TRUE(connected(lit));
        // Closed and thin: along the curve every pixel touches exactly its two neighbours.
        for (const Pixel& p : lit)
            EXPECT_EQ(neighbours(lit, p), 2) << "at " << p.first - cx << "," << p.second - cy;
        // Mirrors each pixel about the centre in both directions. With cx = 300, a pixel at x =
        // 310 needs its partner at 290.
        for (auto [x, y] : lit) {
            EXPECT_TRUE(lit.count({2 * cx - x, y})) << x - cx << "," << y - cy;
            EXPECT_TRUE(lit.count({x, 2 * cy - y})) << x - cx << "," << y - cy;
        }
        // Every pixel lies within a pixel of the ideal ellipse.
        const double ry = round_to_int(r * 0.7142);
        for (auto [x, y] : lit) {
            const double u = (x - cx) / double(r), v = (y - cy) / ry;
            const double radial = std::sqrt(u * u + v * v);
            // Scaled by the radii, the ideal curve has distance 1 from the centre, and one pixel
            // of height is 1 / ry. For r = 100 that allows about 0.014, for r = 3 with ry = 2 it
            // allows 0.5. The tiny extra term absorbs floating-point error.
            EXPECT_NEAR(radial, 1.0, 1.0 / ry + 1e-9) << x - cx << "," << y - cy;
        }
    }
}

struct ArcCase {
    // Angles in degrees, counted counterclockwise from the right, as in the BGI. The arc runs from
    // st to end, so 270 to 90 passes through 0 and covers the right half.
    int st, end;
    // Offsets from the centre every pixel must satisfy: sx * dx >= 0 and sy * dy >= 0
    // (0 for no condition); dy counts downwards on the screen.
    int sx, sy;
};

TEST_F(GraphicsDraw, ArcsStayInTheirQuadrants) {
    const int cx = 320, cy = 175, r = 80, ry = round_to_int(80 * 0.7142);
    const ArcCase cases[] =
        {
            {0, 90, 1, -1},   {90, 180, -1, -1}, {180, 270, -1, 1},
            {270, 360, 1, 1}, {0, 180, 0, -1},   {180, 360, 0, 1},
            {270, 90, 1, 0},  {-90, 90, 1, 0},   {450, 540, -1, -1}, // 90..180 written a turn later
        };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.st << ".." << c.end);
        bgi::cleardevice();
        bgi::arc(cx, cy, c.st, c.end, r);
        const PixelSet lit = lit_pixels();
        ASSERT_FALSE(lit.empty());
        EXPECT_TRUE(connected(lit));
        for (auto [x, y] : lit) {
            // A factor of 0 turns the check into 0 >= 0, which holds for any pixel. For 0..90 the
            // factors 1 and -1 demand the right side and the upper half.
            EXPECT_GE(c.sx * (x - cx), 0) << x - cx << "," << y - cy;
            EXPECT_GE(c.sy * (y - cy), 0) << x - cx << "," << y - cy;
        }
        // The points at the angles that bound the arc are drawn.
        for (int a : {c.st, c.end}) {
            // The remainder of a negative number is negative in C++, hence the added turn: -90
            // becomes 270. In the same way 450 becomes 90 and 360 becomes 0. The bounds in the
            // table are multiples of 90, so the four points below cover them.
            const int k = ((a % 360) + 360) % 360;
            const Pixel p = k == 0     ? Pixel{cx + r, cy}
                            : k == 90  ? Pixel{cx, cy - ry}
                            : k == 180 ? Pixel{cx - r, cy}
                                       : Pixel{cx, cy + ry};
            EXPECT_TRUE(lit.count(p)) << "angle " << a;
        }
    }
}

// The full circle is the reference for both ways of composing it, as one arc of 360 degrees and as
// several shorter arcs.
TEST_F(GraphicsDraw, ArcsOfAWholeTurnAndPiecesMakeTheCircle) {
    const int cx = 200, cy = 150, r = 60;
    bgi::circle(cx, cy, r);
    const PixelSet whole = lit_pixels();
    bgi::cleardevice();
    bgi::arc(cx, cy, 0, 360, r);
    EXPECT_EQ(lit_pixels(), whole);
    bgi::cleardevice();
    bgi::arc(cx, cy, 30, 30, r); // a start equal to the end is a point, not a whole turn
    EXPECT_LE(lit_pixels().size(), 2u);
    bgi::cleardevice();
    // The pieces meet at 100 and 217 degrees, away from the axes, and are drawn without clearing
    // in between. Their union must equal the circle, so no pixel may be lost or added at a joint.
    const std::pair<int, int> pieces[] = {{0, 100}, {100, 217}, {217, 360}};
    for (auto [st, end] : pieces) bgi::arc(cx, cy, st, end, r);
    EXPECT_EQ(lit_pixels(), whole);
}

// Unlike circle, ellipse takes its vertical radius as given. The 100x100 case must reach 100
// pixels up and down, where a circle of radius 100 reaches only 71 on this card.
TEST_F(GraphicsDraw, EllipseUsesItsRadiiWithoutAspect) {
    struct EllipseCase {
        int rx, ry;
    };
    const int cx = 320, cy = 175;
    const EllipseCase cases[] = {{60, 20}, {20, 60}, {100, 100}, {7, 3}};
    for (const EllipseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rx << "x" << c.ry);
        bgi::cleardevice();
        bgi::ellipse(cx, cy, 0, 360, c.rx, c.ry);
        const PixelSet lit = lit_pixels();
        const Box b = bounds(lit);
        EXPECT_EQ(b.left, cx - c.rx);
        EXPECT_EQ(b.right, cx + c.rx);
        EXPECT_EQ(b.top, cy - c.ry);
        EXPECT_EQ(b.bottom, cy + c.ry);
        EXPECT_TRUE(connected(lit));
        bgi::cleardevice();
        // The upper half includes both of its end points on the centre row, and nothing may lie
        // below that row.
        bgi::ellipse(cx, cy, 0, 180, c.rx, c.ry);
        const PixelSet upper = lit_pixels();
        EXPECT_TRUE(upper.count({cx - c.rx, cy}));
        EXPECT_TRUE(upper.count({cx + c.rx, cy}));
        EXPECT_TRUE(upper.count({cx, cy - c.ry}));
        for (auto [x, y] : upper) EXPECT_LE(y, cy);
    }
}

// A radius of 0 collapses the curve without losing it: 0x0 is one pixel, 0x9 a column of 19 pixels
// and 12x0 a row of 25, ends included.
TEST_F(GraphicsDraw, DegenerateRadiiGiveAPointOrALine) {
    const int cx = 100, cy = 100;
    bgi::circle(cx, cy, 0);
    EXPECT_EQ(lit_pixels(), (PixelSet{{cx, cy}}));
    bgi::cleardevice();
    bgi::ellipse(cx, cy, 0, 360, 0, 0);
    EXPECT_EQ(lit_pixels(), (PixelSet{{cx, cy}}));
    bgi::cleardevice();
    bgi::ellipse(cx, cy, 0, 360, 0, 9);
    PixelSet column;
    for (int y = cy - 9; y <= cy + 9; ++y) column.insert({cx, y});
    EXPECT_EQ(lit_pixels(), column);
    bgi::cleardevice();
    bgi::ellipse(cx, cy, 0, 360, 12, 0);
    PixelSet row;
    for (int x = cx - 12; x <= cx + 12; ++x) row.insert({x, cy});
    EXPECT_EQ(lit_pixels(), row);
}

// The thin circle must be contained in the thick one, which adds one pixel inwards and one
// outwards at the points checked on the axes.
TEST_F(GraphicsDraw, ThickCircleIsThreeWide) {
    const int cx = 320, cy = 175, r = 50, ry = round_to_int(50 * 0.7142);
    bgi::circle(cx, cy, r);
    const PixelSet thin = lit_pixels();
    bgi::cleardevice();
    bgi::setlinestyle(bgi::DASHED_LINE, 0, bgi::THICK_WIDTH); // the pattern does not apply
    bgi::circle(cx, cy, r);
    const PixelSet thick = lit_pixels();
    for (const Pixel& p : thin) EXPECT_TRUE(thick.count(p));
    for (int d = -1; d <= 1; ++d) {
        EXPECT_TRUE(thick.count({cx, cy - ry + d}));
        EXPECT_TRUE(thick.count({cx + r + d, cy}));
    }
    // Three copies of the curve can share pixels, so the size is held between two and three times
    // the thin one instead of to an exact number.
    EXPECT_GT(thick.size(), 2 * thin.size());
    EXPECT_LE(thick.size(), 3 * thin.size());
}

// ---- filled shapes -----------------------------------------------------------------------

TEST_F(GraphicsDraw, FillEllipseHasNoHolesAndMeetsItsOutline) {
    // The cases include wide, tall, round and very small shapes, and one only three pixels across,
    // where hardly any inside is left to fill.
    struct FillCase {
        int rx, ry;
    };
    const int cx = 320, cy = 175;
    const FillCase cases[] = {{40, 25}, {25, 40}, {3, 2}, {90, 90}, {1, 10}};
    for (const FillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rx << "x" << c.ry);
        bgi::cleardevice();
        // The outline drawn alone is the reference. The filled shape is then drawn with different
        // colours for border and inside, 14 and 3, so each pixel shows which part drew it.
        bgi::ellipse(cx, cy, 0, 360, c.rx, c.ry);
        const PixelSet outline = lit_pixels();
        bgi::cleardevice();
        bgi::setcolor(14);
        bgi::setfillstyle(bgi::SOLID_FILL, 3);
        bgi::fillellipse(cx, cy, c.rx, c.ry);
        // In a shape thin enough for the outline to cover the centre, the border colour wins
        // there.
        EXPECT_EQ(bgi::getpixel(cx, cy), outline.count({cx, cy}) ? 14 : 3);
        for (const Pixel& p : outline) EXPECT_EQ(bgi::getpixel(p.first, p.second), 14);
        // Each row is one unbroken run from the leftmost to the rightmost outline pixel.
        for (int y = cy - c.ry; y <= cy + c.ry; ++y) {
            // Both start beyond any column of the screen and the wrong way round, so a row without
            // an outline pixel fails the assertion below instead of passing as empty.
            int left = 1 << 20, right = -1;
            for (auto [x, oy] : outline) {
                if (oy != y) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
            ASSERT_LE(left, right) << "row " << y - cy;
            // Goes two columns past the widest point on each side to catch a fill that spills over
            // the border.
            for (int x = cx - c.rx - 2; x <= cx + c.rx + 2; ++x) {
                const int colour = bgi::getpixel(x, y);
                if (x < left || x > right)
                    EXPECT_EQ(colour, 0) << x - cx << "," << y - cy;
                else if (outline.count({x, y}))
                    EXPECT_EQ(colour, 14) << x - cx << "," << y - cy;
                else
                    EXPECT_EQ(colour, 3) << x - cx << "," << y - cy;
            }
        }
        EXPECT_EQ(bgi::getpixel(cx, cy - c.ry - 1), 0);
        EXPECT_EQ(bgi::getpixel(cx, cy + c.ry + 1), 0);
    }
}

// The empty pattern paints colour 0 whatever colour is given with it, here 6. It is drawn over a
// filled block so that clearing can be told from not painting: the inside turns 0, the border at
// (370, 175) and (320, 145) is 2, and the block beyond it stays 6.
TEST_F(GraphicsDraw, FillEllipseWithTheEmptyPatternClearsTheInside) {
    bgi::setfillstyle(bgi::SOLID_FILL, 6);
    const int block[] = {200, 100, 440, 100, 440, 250, 200, 250};
    bgi::fillpoly(4, block);
    bgi::setcolor(2);
    bgi::setfillstyle(bgi::EMPTY_FILL, 6);
    bgi::fillellipse(320, 175, 50, 30);
    EXPECT_EQ(bgi::getpixel(320, 175), 0);
    EXPECT_EQ(bgi::getpixel(300, 160), 0);
    EXPECT_EQ(bgi::getpixel(370, 175), 2);
    EXPECT_EQ(bgi::getpixel(320, 145), 2);
    EXPECT_EQ(bgi::getpixel(210, 110), 6);
}

// Even-odd rule on the ideal polygon, and the distance from a point to the nearest edge.
bool inside_polygon(const std::vector<int>& pts, double px, double py) {
    const size_t n = pts.size() / 2;
    bool in = false;
    // The index j trails i by one and starts at the last vertex, which closes the polygon without
    // repeating its first point.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
        // Each edge crossed by a ray to the right of the point flips the answer. Comparing both
        // ends with > counts a vertex at the ray's height for one side only. It also skips
        // horizontal edges, so yj - yi is not 0 when the division is reached.
        if ((yi > py) != (yj > py) && px < xi + (py - yi) * (xj - xi) / (yj - yi)) in = !in;
    }
    return in;
}

double distance_to_edges(const std::vector<int>& pts, double px, double py) {
    const size_t n = pts.size() / 2;
    double best = 1e9;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const double ax = pts[2 * i], ay = pts[2 * i + 1], bx = pts[2 * j], by = pts[2 * j + 1];
        const double len2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        // The place of the nearest point along the edge, 0 at its start and 1 at its end. An edge
        // of length 0 would divide by zero, so it is treated as its start point.
        double t = len2 > 0 ? ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / len2 : 0;
        // Keeps the nearest point on the segment. For the edge (0, 0) to (10, 0) and the point
        // (13, 4), t falls from 1.3 to 1 and the distance is 5.
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(px - ax - t * (bx - ax), py - ay - t * (by - ay)));
    }
    return best;
}

// The points are x and y in turn, as fillpoly takes them, and the last one joins back to the
// first.
struct PolygonCase {
    const char* name;
    std::vector<int> points;
};

TEST_F(GraphicsDraw, FillPolyFillsInsideAndLeavesOutside) {
    // The concave shapes have rows with more than one run to fill or a notch to leave out. The bow
    // tie crosses itself: by the even-odd rule its left and right triangles are filled, and the
    // spaces above and below the crossing stay empty.
    const PolygonCase cases[] = {
        {"convex quad", {100, 50, 300, 80, 280, 250, 120, 200}},
        {"concave chevron", {100, 100, 300, 175, 100, 250, 160, 175}},
        {"concave arrow", {320, 40, 420, 140, 360, 140, 360, 300, 280, 300, 280, 140, 220, 140}},
        {"hexagon", {200, 50, 300, 50, 350, 175, 300, 300, 200, 300, 150, 175}},
        {"self-touching hexagon", {100, 100, 300, 100, 200, 175, 300, 250, 100, 250, 200, 175}},
        {"bow tie", {100, 100, 300, 250, 300, 100, 100, 250}},
    };
    for (const PolygonCase& c : cases) {
        SCOPED_TRACE(c.name);
        bgi::cleardevice();
        bgi::setcolor(15);
        bgi::setfillstyle(bgi::SOLID_FILL, 4);
        const int n = static_cast<int>(c.points.size() / 2);
        bgi::fillpoly(n, c.points.data());
        int inside = 0, outside = 0;
        for (int y = 0; y <= bgi::getmaxy(); ++y)
            for (int x = 0; x <= bgi::getmaxx(); ++x) {
                // Pixels this close to an edge belong to the outline or depend on rounding, so
                // they are left out and the rest has one clear answer.
                if (distance_to_edges(c.points, x, y) < 1.5) continue;
                const int colour = bgi::getpixel(x, y);
                if (inside_polygon(c.points, x, y)) {
                    EXPECT_EQ(colour, 4) << x << "," << y;
                    ++inside;
                } else {
                    EXPECT_EQ(colour, 0) << x << "," << y;
                    ++outside;
                }
            }
        // Makes sure that the loop really compared many pixels on both sides and did not skip its
        // way to success.
        EXPECT_GT(inside, 1000);
        EXPECT_GT(outside, 1000);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(bgi::getpixel(c.points[2 * i], c.points[2 * i + 1]), 15);
        if (::testing::Test::HasFailure()) return; // one broken shape is enough output
    }
}

TEST_F(GraphicsDraw, PolygonsSharingAnEdgeLeaveNoGap) {
    // Each pair tiles its bounding box exactly; the outlines are drawn with an empty pattern so
    // only the fill can cover the shared edge.
    struct PairCase {
        // The polygons a and b share one edge, and box is the rectangle that they tile together,
        // edges included.
        const char* name;
        std::vector<int> a, b;
        Box box;
    };
    const PairCase cases[] = {
        {"steep edge",
         {100, 100, 180, 100, 150, 200, 100, 200},
         {180, 100, 260, 100, 260, 200, 150, 200},
         {100, 100, 260, 200}},
        {"shallow edge",
         {100, 100, 300, 100, 300, 130, 100, 170},
         {100, 170, 300, 130, 300, 200, 100, 200},
         {100, 100, 300, 200}},
        {"vertical edge",
         {50, 50, 120, 50, 120, 90, 50, 90},
         {120, 50, 200, 50, 200, 90, 120, 90},
         {50, 50, 200, 90}},
        {"odd slope",
         {10, 10, 77, 10, 31, 143, 10, 143},
         {77, 10, 150, 10, 150, 143, 31, 143},
         {10, 10, 150, 143}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        bgi::cleardevice();
        // The user style with no bits set draws nothing, so the border cannot hide a gap between
        // the two fills.
        bgi::setlinestyle(4, 0x0000, bgi::NORM_WIDTH);
        bgi::setfillstyle(bgi::SOLID_FILL, 1);
        bgi::fillpoly(4, c.a.data());
        bgi::setfillstyle(bgi::SOLID_FILL, 2);
        bgi::fillpoly(4, c.b.data());
        // Holes are counted and checked once, so a gap along the edge gives one failure and not
        // one for each pixel. Which of the two polygons owns the shared pixels is left open.
        int holes = 0;
        for (int y = c.box.top; y <= c.box.bottom; ++y)
            for (int x = c.box.left; x <= c.box.right; ++x)
                if (bgi::getpixel(x, y) == 0) ++holes;
        EXPECT_EQ(holes, 0);
        // Also checks that the fills reach the edges of the box and do not go past them.
        const PixelSet lit = lit_pixels();
        EXPECT_EQ(bounds(lit).left, c.box.left);
        EXPECT_EQ(bounds(lit).right, c.box.right);
        EXPECT_EQ(bounds(lit).top, c.box.top);
        EXPECT_EQ(bounds(lit).bottom, c.box.bottom);
    }
}

// These shapes enclose no area. The flat triangle must give one row of 41 pixels, and a polygon of
// a single point gives that pixel.
TEST_F(GraphicsDraw, DegeneratePolygonsDrawOnlyTheirOutline) {
    const int flat[] = {10, 20, 50, 20, 30, 20};
    bgi::fillpoly(3, flat);
    PixelSet row;
    for (int x = 10; x <= 50; ++x) row.insert({x, 20});
    EXPECT_EQ(lit_pixels(), row);
    bgi::cleardevice();
    const int point[] = {5, 5};
    bgi::fillpoly(1, point);
    EXPECT_EQ(lit_pixels(), (PixelSet{{5, 5}}));
    bgi::cleardevice();
    bgi::fillpoly(0, point);
    // The edges run along the same diagonal to (40, 40) and back through (20, 20), so pixels drawn
    // twice still count once: 41 from (0, 0) to (40, 40).
    const int diagonal[] = {0, 0, 40, 40, 20, 20};
    bgi::fillpoly(3, diagonal);
    EXPECT_EQ(lit_pixels().size(), 41u);
}

// The square covers 180 to 250 across and 80 to 150 down on the screen. The viewport cuts off what
// lies left of 200 and above 100, while the right and bottom edges stay inside it at 250 and 150.
TEST_F(GraphicsDraw, FillPolyIsRelativeToTheViewport) {
    bgi::setviewport(200, 100, 299, 199, 1);
    const int square[] = {-20, -20, 50, -20, 50, 50, -20, 50};
    bgi::setfillstyle(bgi::SOLID_FILL, 5);
    bgi::fillpoly(4, square);
    bgi::setviewport(0, 0, 639, 349, 1);
    const Box b = bounds(lit_pixels());
    EXPECT_EQ(b.left, 200);
    EXPECT_EQ(b.top, 100);
    EXPECT_EQ(b.right, 250);
    EXPECT_EQ(b.bottom, 150);
    EXPECT_EQ(bgi::getpixel(220, 120), 5);
}

// ---- cards -------------------------------------------------------------------------------

TEST_F(GraphicsDraw, MapMaskLeavesMaskedPlanesUntouched) {
    // Each shape is a function so that the same drawing can run twice, first over a filled
    // background and then on an empty page.
    const std::vector<std::pair<const char*, std::function<void()>>> draws = {
        {"line", [] { bgi::line(10, 10, 200, 90); }},
        {"circle", [] { bgi::circle(320, 175, 60); }},
        {"arc", [] { bgi::arc(320, 175, 10, 200, 90); }},
        {"fillellipse", [] { bgi::fillellipse(400, 100, 30, 20); }},
        {"fillpoly",
         [] {
             const int quad[] = {50, 200, 150, 210, 140, 300, 60, 290};
             bgi::fillpoly(4, quad);
         }},
    };
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        bgi::cleardevice();
        // Plane 3 set everywhere the shapes go, then the shape drawn in colour 0 and colour 15
        // with plane 3 masked off.
        bgi::setfillstyle(bgi::SOLID_FILL, 8);
        const int all[] = {0, 0, 639, 0, 639, 349, 0, 349};
        bgi::setcolor(8);
        bgi::fillpoly(4, all);
        // Mask 7 opens planes 0 to 2 only. It is set after the background is painted, since colour
        // 8 lives in plane 3 and could not be written under the mask.
        platform::ega.seq[platform::SEQ_MAP_MASK] = 7;
        bgi::setcolor(15);
        bgi::setfillstyle(bgi::SOLID_FILL, 15);
        draw();
        // Opened again before the next cleardevice, which otherwise could not clear plane 3.
        platform::ega.seq[platform::SEQ_MAP_MASK] = 15;
        int drawn = 0;
        for (int y = 0; y <= bgi::getmaxy(); ++y)
            for (int x = 0; x <= bgi::getmaxx(); ++x) {
                const int colour = bgi::getpixel(x, y);
                // An untouched pixel keeps 8. A drawn one gets 7 from the open planes on top of
                // the 8 in plane 3, which reads as 15. Any other value, such as 7, means that
                // plane 3 was changed.
                ASSERT_TRUE(colour == 8 || colour == 15) << x << "," << y << ": " << colour;
                if (colour == 15) ++drawn;
            }
        // Shows that the shape was drawn at all, since a page of nothing but 8 would pass the
        // check above.
        EXPECT_GT(drawn, 50);
        // On an empty page the masked drawing gives colour 7.
        bgi::cleardevice();
        // The background hid one error: a write of colour 15 that ignored the mask would also have
        // read as 15. On the empty page it would read as 15 where 7 is expected.
        platform::ega.seq[platform::SEQ_MAP_MASK] = 7;
        draw();
        platform::ega.seq[platform::SEQ_MAP_MASK] = 15;
        for (auto [x, y] : lit_pixels()) ASSERT_EQ(bgi::getpixel(x, y), 7) << x << "," << y;
    }
}

// Runs outside the fixture, because that one opens the EGA, so the test starts and closes the
// graphics itself.
TEST(GraphicsDrawHercules, DrawingSetsBitsInHerculesMemory) {
    test_support::start_test_graphics(true);
    bgi::line(0, 0, 719, 347);
    bgi::circle(360, 174, 100);
    const int quad[] = {600, 20, 700, 20, 700, 80, 600, 80};
    bgi::fillpoly(4, quad);
    bgi::fillellipse(100, 250, 40, 30);
    // The ends of the line, three points of the circle, and points of the two filled shapes. The
    // circle's top is at y = 110, since 100 * 0.6428 rounds to 64 and 174 - 64 = 110.
    const std::vector<Pixel> expected_lit = {{0, 0},     {719, 347}, {460, 174}, {260, 174},
                                             {360, 110}, {650, 50},  {100, 250}, {140, 250}};
    for (auto [x, y] : expected_lit) {
        EXPECT_EQ(bgi::getpixel(x, y), 1) << x << "," << y;
        // Looks at the card's memory directly, so a mistake shared by drawing and getpixel would
        // still show. The leftmost pixel of a byte is its highest bit: x = 719 leaves 7, so the
        // mask is 0x01.
        EXPECT_TRUE(platform::herc.memory[platform::herc_offset(0, x, y)] & (0x80 >> (x & 7)))
            << x << "," << y;
    }
    // Points inside the circle but off its curve, and just below the filled rectangle, must stay
    // dark.
    EXPECT_EQ(bgi::getpixel(360, 150), 0);
    EXPECT_EQ(bgi::getpixel(650, 100), 0);
    // Colour 0 clears the bits again.
    bgi::setcolor(0);
    // The same end points as the first line, so its ends must be cleared again.
    bgi::line(0, 0, 719, 347);
    EXPECT_EQ(bgi::getpixel(0, 0), 0);
    EXPECT_EQ(bgi::getpixel(719, 347), 0);
    bgi::closegraph();
}

} // namespace
