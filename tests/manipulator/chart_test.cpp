// The charting component: axes scaled to values with few significant digits, the axis
// mapping, the labels' decimals, curves drawn column by column with vertical runs and
// gaps, settings ignored once plotting has started.
#include "manipulator/chart.hpp"

#include "support/test_text.hpp"
#include "video/raster.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace manipulator;
using namespace test_support;

namespace {

struct AxisCase {
    double a, b;
    double origin, step;
    int tick_count, origin_tick;
};

class NiceAxisCases : public ::testing::TestWithParam<AxisCase> {};

// The lit pixels of one column of the draw page between two rows.
std::vector<int> lit_rows(int x, int top = 0, int bottom = 349) {
    std::vector<int> rows;
    for (int y = top; y <= bottom; ++y)
        if (pixel(x, y)) rows.push_back(y);
    return rows;
}

} // namespace

TEST_P(NiceAxisCases, OriginStepAndTicks) {
    const AxisCase& c = GetParam();
    const NiceAxis s = nice_axis(c.a, c.b);
    EXPECT_NEAR(s.origin, c.origin, 1e-12);
    EXPECT_NEAR(s.step, c.step, 1e-12);
    EXPECT_EQ(s.tick_count, c.tick_count);
    EXPECT_EQ(s.origin_tick, c.origin_tick);
    EXPECT_EQ(nice_axis(c.b, c.a).tick_count, c.tick_count); // the order of a and b is free
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, NiceAxisCases,
    ::testing::Values(AxisCase{0, 0, 0, 0.2, 10, 5},             // the zero curve: -1 .. 1
                      AxisCase{3.7, 3.7, 0, 1, 10, 0},           // constant: 0 .. 10
                      AxisCase{-3.7, -3.7, 0, 1, 10, 10},        // -10 .. 0
                      AxisCase{0.32, 0.87, 0.5, 0.05, 12, 4},    // far from zero
                      AxisCase{-0.87, -0.32, -0.5, 0.05, 12, 8}, // the same negated
                      AxisCase{0.05, 0.95, 0, 0.1, 10, 0},       // near zero: from 0
                      AxisCase{0, 1.134, 0, 0.1, 12, 0},         // the time axis of tau 1.134
                      AxisCase{0, 2, 0, 0.2, 10, 0},             // and of tau 2
                      AxisCase{-2, 3, 0, 0.5, 10, 4},            // both signs
                      AxisCase{-9.0, 4.0, 0, 2, 7, 5}));

TEST(NiceAxis, EveryFinitePairGetsAFiniteStep) {
    const double big = std::numeric_limits<double>::max();
    const std::vector<std::pair<double, double>> pairs = {
        {1.0, std::nextafter(1.0, 2.0)}, // constant up to rounding
        {-big, big},                     // a span beyond the largest number
        {big, big},
        {5e-324, 5e-324}, // the smallest number
        {0, 1e-300},
        {123456.789, 123456.789 + 1e-9},
        {-1e-20, 1e-20},
        {7, 7.5}};
    for (const auto& [a, b] : pairs) {
        const NiceAxis s = nice_axis(a, b);
        EXPECT_TRUE(std::isfinite(s.step) && s.step > 0) << a << " " << b;
        EXPECT_TRUE(std::isfinite(s.origin)) << a << " " << b;
        EXPECT_GE(s.tick_count, 1) << a << " " << b;
        EXPECT_LE(s.tick_count, 12) << a << " " << b;
        EXPECT_GE(s.origin_tick, 0);
        EXPECT_LE(s.origin_tick, s.tick_count);
        // the axis covers the range
        const double low = s.origin - s.origin_tick * s.step;
        const double high = s.origin + (s.tick_count - s.origin_tick) * s.step;
        if (std::abs(a) < 1e300 && std::abs(a) > 1e-290) {
            EXPECT_LE(low, std::min(a, b) + 1e-9 * std::abs(a)) << a << " " << b;
            EXPECT_GE(high, std::max(a, b) - 1e-9 * std::abs(a)) << a << " " << b;
        }
    }
    // constant up to rounding takes the constant path, not a step of 1e-17
    EXPECT_EQ(nice_axis(1.0, std::nextafter(1.0, 2.0)).step, 1);
    EXPECT_EQ(nice_axis(3.7, std::nextafter(3.7, 4.0)).step, 1);
    EXPECT_EQ(nice_axis(3.7, std::nextafter(3.7, 4.0)).tick_count, 10);
}

TEST(LabelFormat, DecimalsOfTheSteps) {
    struct Case {
        double step;
        int decimals;
        bool exponent;
    };
    for (const Case& c :
         {Case{0.1, 1, false}, Case{0.2, 1, false}, Case{0.5, 1, false}, Case{0.05, 2, false},
          Case{0.25, 2, false}, Case{0.025, 3, false}, Case{1, 1, false}, Case{20, 1, false},
          Case{1e-9, 9, false}, Case{1e-10, 9, true}}) {
        const LabelFormat f = label_format(c.step);
        EXPECT_EQ(f.decimals, c.decimals) << c.step;
        EXPECT_EQ(f.exponent, c.exponent) << c.step;
    }
}

class ChartDrawing : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { start_test_text(GetParam()); }
};

TEST_P(ChartDrawing, TimeAxisMapping) {
    chart_reset();
    chart_set_x_axis(0, 1.134, 130, 600);
    EXPECT_EQ(chart.x.px_per_tick, 39);
    EXPECT_EQ(chart.x.px_last, 598);
    EXPECT_EQ(chart.columns, 469);
    chart_set_x_axis(0, 2, 130, 600);
    EXPECT_EQ(chart.x.px_per_tick, 46);
    chart_set_y_axis(-1, 1, 26, 306); // origin 0, step 0.2, 10 intervals, 5 below
    EXPECT_EQ(chart.y.px_per_tick, 27);
    EXPECT_EQ(chart.y.px_last, 26 + 270);
    EXPECT_EQ(chart.y.origin_px, 296 - 5 * 27);
    EXPECT_EQ(chart_row(0), 161);
    EXPECT_EQ(chart_row(0.2), 161 - 27);
    EXPECT_EQ(chart_row(-1), 296);
}

TEST_P(ChartDrawing, GridAndLabels) {
    chart_reset();
    chart_set_x_axis(0, 1.134, 130, 600);
    chart_set_y_axis(-1, 1, 26, 306);
    chart_draw_grid(8, 15);
    // grid lines at the ticks: x from 130 every 39 pixels, y from 26 every 27
    const int grid = GetParam() ? 0 : 8; // the grid colour 8 is dark on Hercules
    EXPECT_EQ(pixel(130 + 39 * 3, 100), grid);
    EXPECT_EQ(pixel(300, 26 + 27 * 4), grid);
    EXPECT_EQ(pixel(131, 27), 0);
    // the labels of y, right-aligned left of the axis, and of x under it
    PixelSet left_of_axis, under_axis;
    for (const auto& p : lit_pixels()) {
        if (p.first < 125) left_of_axis.insert(p);
        if (p.second > 296) under_axis.insert(p);
    }
    EXPECT_FALSE(left_of_axis.empty());
    EXPECT_FALSE(under_axis.empty());
    for (const auto& p : left_of_axis) EXPECT_GE(p.second, 26 - 14);
    // drawn once: a second call changes nothing
    const PixelSet before = lit_pixels();
    chart_draw_grid(15, 15);
    EXPECT_EQ(lit_pixels(), before);
}

TEST_P(ChartDrawing, CurveColumnsRunsAndGaps) {
    chart_reset();
    chart_set_x_axis(0, 1.134, 130, 600);
    chart_set_y_axis(-1, 1, 26, 306); // 27 pixels per 0.2
    chart_enable_curve(0, 15);
    chart_enable_curve(1, -1);    // disabled
    const double unit = 0.2 / 27; // one pixel row
    chart_plot_column(0, {0, 0.5});
    EXPECT_EQ(lit_rows(130), (std::vector<int>{161})); // the first column: one pixel
    chart_plot_column(1, {unit, 0.5});                 // one row up: one pixel
    EXPECT_EQ(lit_rows(131), (std::vector<int>{160}));
    chart_plot_column(2, {7 * unit, 0}); // six rows up: shared at the mean
    const std::vector<int> prev = lit_rows(131), cur = lit_rows(132);
    EXPECT_EQ(prev.front(), 157); // the previous column's run up to the mean row
    EXPECT_EQ(prev.back(), 160);
    EXPECT_EQ(cur.front(), 154); // the current one from the row after it to the value
    EXPECT_EQ(cur.back(), 156);
    EXPECT_EQ(cur.size(), 3u);
    chart_plot_column(3, {NAN, 0}); // a gap
    EXPECT_TRUE(lit_rows(133).empty());
    chart_plot_column(4, {-10 * unit, 0}); // after a gap: one pixel, however far it is
    EXPECT_EQ(lit_rows(134), (std::vector<int>{171}));
    chart_plot_column(2, {0, 0}); // columns already plotted are ignored
    EXPECT_EQ(lit_rows(132).size(), 3u);
    chart_plot_column(6, {-10 * unit, 0}); // a skipped column is a gap too
    EXPECT_EQ(lit_rows(136), (std::vector<int>{171}));
    chart_plot_column(469, {0, 0}); // beyond the axis
    EXPECT_TRUE(lit_rows(130 + 469).empty());
    // axes and curves are fixed once plotting has started
    chart_set_y_axis(0, 100, 26, 306);
    EXPECT_EQ(chart.y.scale.step, 0.2);
    chart_enable_curve(1, 15);
    EXPECT_FALSE(chart.curves[1].enabled);
}

TEST_P(ChartDrawing, DownwardRunsAndClipping) {
    chart_reset();
    chart_set_x_axis(0, 1, 130, 600);
    chart_set_y_axis(-1, 1, 26, 306);
    chart_enable_curve(0, 15);
    const double unit = 0.2 / 27;
    chart_plot_column(0, {0});
    chart_plot_column(1, {-5 * unit}); // five rows down
    const std::vector<int> prev = lit_rows(130), cur = lit_rows(131);
    EXPECT_EQ(prev, (std::vector<int>{161, 162, 163})); // the mean row, 2.5 down, taken at 2
    EXPECT_EQ(cur, (std::vector<int>{164, 165, 166}));
    chart_plot_column(2, {-5}); // far below the axis: clipped to the plot area
    EXPECT_EQ(lit_rows(131).back(), chart.y.px_last); // the run down to the bottom
    EXPECT_TRUE(lit_rows(132).empty());
    for (int x = 130; x <= 132; ++x) EXPECT_TRUE(lit_rows(x, chart.y.px_last + 1).empty());
}

INSTANTIATE_TEST_SUITE_P(Cards, ChartDrawing, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });

// The grid on the monochrome card: every other pixel of each grid line lit, so that a curve
// running along a line shows as a solid line on the dotted one. On EGA the lines are solid.
TEST_P(ChartDrawing, GridDottedOnHerculesOnly) {
    const bool herc = GetParam();
    chart_reset();
    chart_set_x_axis(0, 1.134, 130, 600); // ticks every 39 pixels, last at 598
    chart_set_y_axis(-1, 1, 26, 306);     // every 27 pixels, the row of 0.2 at 134
    chart_draw_grid(15, 15);
    const int row = 134, column = 130 + 39 * 3;
    int lit_row = 0, lit_column = 0, neighbours = 0;
    for (int x = 131; x < 598; ++x) {
        if (x % 39 == 130 % 39) continue; // the crossing vertical lines
        lit_row += pixel(x, row) != 0;
        neighbours += pixel(x, row) != 0 && pixel(x + 1, row) != 0;
    }
    for (int y = 27; y < 296; ++y) {
        if ((y - 26) % 27 == 0) continue;
        lit_column += pixel(column, y) != 0;
        neighbours += pixel(column, y) != 0 && pixel(column, y + 1) != 0;
    }
    const int row_pixels = 598 - 131 - 11, column_pixels = 296 - 27 - 9; // less the crossings
    if (herc) {
        EXPECT_NEAR(lit_row, row_pixels / 2, 6);
        EXPECT_NEAR(lit_column, column_pixels / 2, 6);
        EXPECT_LE(neighbours, 12); // next to a crossing at most
    } else {
        EXPECT_EQ(lit_row, row_pixels);
        EXPECT_EQ(lit_column, column_pixels);
    }
    // a curve along the grid line of 0.2 lights the pixels between the dots
    chart_enable_curve(0, 15);
    for (int c = 0; c < chart.columns; ++c) chart_plot_column(c, {0.2});
    int curve = 0;
    for (int x = 131; x < 598; ++x) curve += pixel(x, row) != 0;
    EXPECT_EQ(curve, 598 - 131);
}
