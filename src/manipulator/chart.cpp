#include "manipulator/chart.hpp"

#include "platform/scoped_value.hpp"
#include "text/markup.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace manipulator {

Chart chart;

namespace {

// ---- Nice axis ------------------------------------------------------------------------

// The next digit to try in the origin search when d times the place value is too large
// (DOWN) or too small (UP); 0 moves on to the next decimal place.
constexpr std::array<int, 10> DOWN = {0, 0, 1, 0, 3, 2, 0, 0, 6, 0};
constexpr std::array<int, 10> UP = {0, 0, 4, 0, 0, 8, 7, 0, 9, 0};
// Steps in thousandths of the power of ten above the span.
constexpr std::array<int, 5> STEP = {10, 20, 25, 50, 100};
constexpr int MAX_TICKS = 12;
constexpr NiceAxis ZERO_AXIS = {0, 0.2, 10, 5}; // a curve that is 0 everywhere: -1 .. 1

// A range constant up to rounding: its span below about 1e-12 of its magnitude.
constexpr double CONSTANT_SPAN = 1e-12;
// Beyond these magnitudes the span or its powers of ten would not be numbers of their own:
// large ranges are scaled down for the computation, tiny ones count as zero.
constexpr double LARGE = 1e300, LARGE_SCALE = 1e10, TINY = 1e-290;

// 10^ceil(log10 v), the exponent computed in floating point and truncated to an integer.
double power_above(double v) {
    return std::pow(10.0, static_cast<int>(std::ceil(std::log10(v))));
}

// The value with the fewest significant digits in [w, v] (w > place > 0), digit by digit
// from the place value down.
double origin_search(double w, double v, double place) {
    double sum = 0, best = place, o = 0;
    int d = 5;
    for (int guard = 0; guard < 1000; ++guard) {
        if (d == 0) {
            sum += best;
            w -= best;
            v -= best;
            best = 0;
            place /= 10;
            d = 5;
            continue;
        }
        o = d * place;
        if (o > v) {
            d = DOWN[static_cast<size_t>(d)];
        } else if (o < w) {
            best = o;
            d = UP[static_cast<size_t>(d)];
        } else {
            break;
        }
    }
    return o + sum;
}

NiceAxis nice_axis_of(double a, double b) {
    double lo = std::min(a, b), hi = std::max(a, b);
    double origin = 0;
    bool far = false, negated = false;
    if (lo >= 0) {
        if (lo - 0.2 * (hi - lo) > 0)
            far = true;
        else if (hi == 0)
            return ZERO_AXIS;
        else
            lo = 0;
    } else if (hi <= 0) {
        if (hi + 0.2 * (hi - lo) < 0) {
            far = negated = true;
            std::tie(lo, hi) = std::pair{-hi, -lo};
        } else {
            hi = 0;
        }
    }
    if (far) {
        if (hi - lo <= CONSTANT_SPAN * hi) lo = hi; // constant up to rounding
        const double w = lo - 0.14 * (hi - lo), v = hi + 0.14 * (hi - lo);
        const double place = power_above(v) / 10;
        if (w <= place) {
            origin = place;
        } else if (w == v) { // a constant curve
            return {0, place, 10, negated ? 10 : 0};
        } else {
            origin = origin_search(w, v, place);
        }
        lo = std::min(lo, origin);
        hi = std::max(hi, origin);
        if (negated) {
            std::tie(lo, hi) = std::pair{-hi, -lo};
            origin = -origin;
        }
        lo -= origin;
        hi -= origin;
    }

    const double span = hi - lo;
    const double power = power_above(span);
    const double r = 1000 * span / power;
    size_t c = r <= 120 ? 0 : r <= 240 ? 1 : r <= 300 ? 2 : r <= 600 ? 3 : 4;
    double step = 0;
    int below = 0, above = 0;
    for (;;) {
        step = STEP[c] / 1000.0 * power;
        below = static_cast<int>(std::ceil(-lo / step));
        above = static_cast<int>(std::ceil(hi / step));
        if (below + above <= MAX_TICKS || c + 1 == STEP.size()) break;
        ++c;
    }
    return {origin, step, below + above, below};
}

// ---- Pixels of the curves -------------------------------------------------------------

void plot_pixel(int x, int y) {
    if (video::vs.is_hercules)
        video::put_pixel_herc(x, y);
    else
        video::put_pixel_ega(x, y);
}

void plot_run(int x, int y1, int y2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) plot_pixel(x, y);
}

double exact_row(double value) {
    const ChartAxis& y = chart.y;
    return y.origin_px - (value - y.scale.origin) / y.units_per_px;
}

// The mean of the previous and the current value as a row, taken towards the previous
// point when the rounding carried it past the mean.
int mean_row(const ChartCurve& curve, double value, int y) {
    const double mean = (curve.value + value) / 2;
    const double exact = exact_row(mean);
    int m = chart_row(mean);
    if (std::abs(m - curve.row) > std::abs(exact - curve.row)) m += m > curve.row ? -1 : 1;
    return std::clamp(m, std::min(curve.row, y), std::max(curve.row, y));
}

void plot_curve(ChartCurve& curve, int column, double value) {
    const int px = chart.x.px_first + column;
    const int y = chart_row(value);
    video::set_draw_colour(curve.colour);
    const int p = curve.row;
    if (curve.has_previous && (y > p + 1 || y < p - 1)) {
        // The jump is shared between the two columns at the mean row.
        const int m = mean_row(curve, value, y);
        if (y > p) { // downwards
            if (m > curve.run_bottom) plot_run(px - 1, curve.run_bottom + 1, m);
            plot_run(px, m + 1, y);
            curve.run_top = m + 1;
            curve.run_bottom = y;
        } else {
            if (m < curve.run_top) plot_run(px - 1, m, curve.run_top - 1);
            plot_run(px, y, m - 1);
            curve.run_top = y;
            curve.run_bottom = m - 1;
        }
    } else {
        plot_pixel(px, y);
        curve.run_top = curve.run_bottom = y;
    }
    curve.has_previous = true;
    curve.value = value;
    curve.row = y;
}

// ---- Labels ---------------------------------------------------------------------------

std::string label_text(const NiceAxis& s, int j, LabelFormat f) {
    double value = s.origin + (j - s.origin_tick) * s.step;
    if (std::abs(value) < s.step * 1e-9) value = 0; // no "-0.0" from rounding
    char buffer[64];
    if (f.exponent)
        std::snprintf(buffer, sizeof buffer, "%3.3le", value);
    else
        std::snprintf(buffer, sizeof buffer, "%3.*lf", f.decimals, value);
    return buffer;
}

// The labels of an axis, all in the exponent form when any is wider than 80 pixels.
constexpr int WIDEST_LABEL = 80;
std::vector<std::string> axis_labels(const NiceAxis& s) {
    LabelFormat f = label_format(s.step);
    std::vector<std::string> labels;
    for (int pass = 0; pass < 2; ++pass) {
        labels.clear();
        bool too_wide = false;
        for (int j = 0; j <= s.tick_count; ++j) {
            labels.push_back(label_text(s, j, f));
            too_wide = too_wide || text::text_width(labels.back().c_str()) > WIDEST_LABEL;
        }
        if (!too_wide || f.exponent) break;
        f.exponent = true;
    }
    return labels;
}

// The x labels drawn: every k-th from the origin's, k the smallest that leaves more than
// 6 pixels between neighbours (or only one label).
constexpr int LABEL_GAP = 6;
int x_label_spacing(const std::vector<std::string>& labels) {
    const ChartAxis& x = chart.x;
    const int n = x.scale.tick_count, o = x.scale.origin_tick;
    for (int k = 1;; ++k) {
        const int first = o % k, last = (n - o) / k * k + o;
        bool apart = true;
        int previous_end = 0;
        for (int j = first; j <= last; j += k) {
            const int w = text::text_width(labels[static_cast<size_t>(j)].c_str());
            const int start = x.px_first + j * x.px_per_tick - w / 2;
            if (j != first && start <= previous_end + LABEL_GAP) apart = false;
            previous_end = start + w;
        }
        if (apart || first + k > last) return k;
    }
}

void set_axis(ChartAxis& axis, double a, double b, int p1, int p2, bool rows) {
    axis.scale = nice_axis(a, b);
    axis.px_per_tick = std::max(1, (p2 - p1 - 1) / axis.scale.tick_count);
    axis.units_per_px = axis.scale.step / axis.px_per_tick;
    axis.px_first = p1;
    axis.px_last = p1 + axis.px_per_tick * axis.scale.tick_count;
    axis.origin_px = rows ? axis.px_last - axis.px_per_tick * axis.scale.origin_tick
                          : p1 + axis.px_per_tick * axis.scale.origin_tick;
    axis.set = true;
}

} // namespace

NiceAxis nice_axis(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b)) return ZERO_AXIS;
    const double magnitude = std::max(std::abs(a), std::abs(b));
    if (magnitude < TINY) return ZERO_AXIS;
    if (magnitude <= LARGE) return nice_axis_of(a, b);
    NiceAxis s = nice_axis_of(a / LARGE_SCALE, b / LARGE_SCALE);
    s.origin *= LARGE_SCALE;
    s.step *= LARGE_SCALE;
    return s;
}

LabelFormat label_format(double step) {
    const double l = std::log10(1.1 * step);
    const double whole = std::floor(l), fraction = l - whole;
    int n = -static_cast<int>(whole);
    if (fraction > 0.35 && fraction < 0.5) ++n;
    return {std::clamp(n, 1, 9), n > 9};
}

void chart_reset() {
    chart = Chart{};
}

void chart_set_x_axis(double a, double b, int first_px, int last_px) {
    if (chart.plotting) return;
    set_axis(chart.x, a, b, first_px, last_px, false);
    chart.columns = chart.x.px_last - chart.x.px_first + 1;
    chart.next_column = 0;
}

void chart_set_y_axis(double a, double b, int top_px, int bottom_px) {
    if (chart.plotting) return;
    set_axis(chart.y, a, b, top_px, bottom_px, true);
}

void chart_draw_grid(int grid_colour, int text_colour) {
    if (chart.grid_drawn || !chart.x.set || !chart.y.set) return;
    const ChartAxis &x = chart.x, &y = chart.y;
    const video::ScopedDrawColour ink(grid_colour);
    // On the monochrome card grid and curve are lit alike: there the grid is dotted, every
    // other pixel, so that a curve along a grid line still shows.
    const bool dotted = video::vs.is_hercules != 0;
    for (int j = 0; j <= y.scale.tick_count; ++j) {
        const int row = y.px_first + j * y.px_per_tick;
        if (!dotted) video::hline(x.px_first, x.px_last, row);
        for (int c = x.px_first; dotted && c <= x.px_last; c += 2) video::put_pixel(c, row);
    }
    for (int j = 0; j <= x.scale.tick_count; ++j) {
        const int column = x.px_first + j * x.px_per_tick;
        if (!dotted) video::vline(column, y.px_first, y.px_last);
        for (int r = y.px_first; dotted && r <= y.px_last; r += 2) video::put_pixel(column, r);
    }

    video::set_draw_colour(text_colour);
    const std::vector<std::string> y_labels = axis_labels(y.scale);
    for (int j = 0; j <= y.scale.tick_count; ++j) {
        const char* label = y_labels[static_cast<size_t>(j)].c_str();
        text::print_rich_text(x.px_first - 5 - text::text_width(label),
                              y.px_last - 14 - j * y.px_per_tick, label);
    }
    const std::vector<std::string> x_labels = axis_labels(x.scale);
    const int k = x_label_spacing(x_labels);
    const int first = x.scale.origin_tick % k;
    const int last = (x.scale.tick_count - x.scale.origin_tick) / k * k + x.scale.origin_tick;
    for (int j = first; j <= last; j += k) {
        const char* label = x_labels[static_cast<size_t>(j)].c_str();
        text::print_rich_text(x.px_first + j * x.px_per_tick - text::text_width(label) / 2,
                              y.px_last - 1, label);
    }
    chart.grid_drawn = true;
}

void chart_enable_curve(int curve, int colour) {
    if (chart.plotting || curve < 0 || curve >= CHART_CURVES) return;
    ChartCurve& c = chart.curves[static_cast<size_t>(curve)];
    c.enabled = colour >= 0;
    c.colour = colour;
}

int chart_row(double value) {
    const ChartAxis& y = chart.y;
    const double q = std::round((value - y.scale.origin) / y.units_per_px);
    return y.origin_px - static_cast<int>(std::clamp(q, -1e6, 1e6));
}

void chart_plot_column(int column, const std::array<double, CHART_CURVES>& values) {
    if (!chart.x.set || !chart.y.set) return;
    if (column < 0 || column >= chart.columns || column < chart.next_column) return;
    chart.plotting = true;
    const bool after_gap = column > chart.next_column;
    video::VideoState& vs = video::vs;
    const video::ScopedDrawColour ink;
    const platform::ScopedValue left(vs.clip_left, static_cast<int16_t>(chart.x.px_first));
    const platform::ScopedValue right(vs.clip_right, static_cast<int16_t>(chart.x.px_last));
    const platform::ScopedValue top(vs.clip_top, static_cast<int16_t>(chart.y.px_first));
    const platform::ScopedValue bottom(vs.clip_bottom, static_cast<int16_t>(chart.y.px_last));
    for (size_t i = 0; i < chart.curves.size(); ++i) {
        ChartCurve& curve = chart.curves[i];
        if (!curve.enabled) continue;
        if (after_gap || !std::isfinite(values[i])) curve.has_previous = false;
        if (std::isfinite(values[i])) plot_curve(curve, column, values[i]);
    }
    chart.next_column = column + 1;
}

} // namespace manipulator
