// A small charting component: axes scaled to values with few significant digits, a grid
// with tick labels, and up to six curves drawn column by column with vertical runs.
#pragma once

#include <array>
#include <cstdint>

namespace manipulator {

// An axis from nice_axis: the origin (a value with few significant digits that gets a
// tick), the value between ticks, the number of intervals and how many of them lie below
// (left of) the origin.
struct NiceAxis {
    double origin = 0, step = 0;
    int tick_count = 0, origin_tick = 0;
};
// Finite for every finite pair: a step > 0, at most 12 intervals.
NiceAxis nice_axis(double a, double b);

struct ChartAxis {
    NiceAxis scale;
    int px_per_tick = 0;
    double units_per_px = 0;
    int px_first = 0, px_last = 0; // first and last tick; for y the first is the top
    int origin_px = 0;             // the origin's pixel column or row
    bool set = false;
};

inline constexpr int CHART_CURVES = 6;

struct ChartCurve {
    bool enabled = false;
    int colour = 0;
    bool has_previous = false;       // the previous column was plotted
    double value = 0;                // the previous column's value
    int row = 0;                     // its pixel row
    int run_top = 0, run_bottom = 0; // the vertical run drawn in that column
};

struct Chart {
    ChartAxis x, y;
    int columns = 0; // x: px_last - px_first + 1
    bool grid_drawn = false, plotting = false;
    int next_column = 0;
    std::array<ChartCurve, CHART_CURVES> curves;
};
extern Chart chart;

// Everything unset: no axes, no curves, no grid.
void chart_reset();
// The axes over [a, b]: x on pixel columns first..last, y on rows top..bottom (values
// grow upwards). Ignored once plotting has started.
void chart_set_x_axis(double a, double b, int first_px, int last_px);
void chart_set_y_axis(double a, double b, int top_px, int bottom_px);
// The grid lines in grid_colour and the tick labels in text_colour; drawn once.
void chart_draw_grid(int grid_colour, int text_colour);
// Curve 0..5 drawn in colour; a negative colour disables it. Ignored once plotting has
// started.
void chart_enable_curve(int curve, int colour);
// Column c (from 0) of every enabled curve, one value per curve. A value that is not a
// finite number leaves a gap.
void chart_plot_column(int column, const std::array<double, CHART_CURVES>& values);

// The pixel row of a value on the y axis.
int chart_row(double value);

// The label of a tick value with an axis's decimals ("%3.*lf"), or "%3.3le" when exponent
// is set.
struct LabelFormat {
    int decimals = 1;
    bool exponent = false;
};
// Decimals of the labels of an axis with this step: one significant decimal for steps of
// 1, 2 and 5 times a power of ten, two for 2.5; the exponent form past 9 decimals.
LabelFormat label_format(double step);

} // namespace manipulator
