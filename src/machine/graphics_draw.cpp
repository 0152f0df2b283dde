// Lines, arcs, circles, ellipses and filled shapes of the graphics library.
#include "machine/graphics.hpp"
#include "machine/graphics_state.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace bgi {

using detail::gs;

namespace {

struct Point {
    int x, y;
};

// Radii beyond this would overflow the 64-bit error terms of the ellipse walk; nothing on a
// 720-pixel screen needs them.
constexpr int MAX_RADIUS = 16384;

int clamp_radius(int r) {
    return std::min(std::abs(r), MAX_RADIUS);
}

// The colour a fill uses: the empty pattern fills with the background colour 0.
int fill_colour() {
    return gs.fill_pattern == EMPTY_FILL ? 0 : gs.fill_colour;
}

// One pixel of an outline in the current colour. A thick outline also sets the two neighbours
// in the minor direction: above and below where the outline runs mostly horizontally, left and
// right where it runs mostly vertically.
void plot_outline(int x, int y, bool mostly_horizontal) {
    detail::plot_absolute(x, y, gs.colour);
    if (gs.thickness != THICK_WIDTH) return;
    if (mostly_horizontal) {
        detail::plot_absolute(x, y - 1, gs.colour);
        detail::plot_absolute(x, y + 1, gs.colour);
    } else {
        detail::plot_absolute(x - 1, y, gs.colour);
        detail::plot_absolute(x + 1, y, gs.colour);
    }
}

// A Bresenham line in absolute coordinates, both end points included. The line pattern is
// read from bit 15 down, one bit per pixel along the line, and repeats every 16 pixels.
void line_absolute(int x1, int y1, int x2, int y2) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const bool mostly_horizontal = dx >= dy;
    int err = dx - dy;
    int bit = 15;
    int x = x1, y = y1;
    for (;;) {
        if (gs.line_pattern & (1u << bit)) plot_outline(x, y, mostly_horizontal);
        bit = (bit + 15) & 15;
        if (x == x2 && y == y2) break;
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

// One quarter of the ellipse x^2/rx^2 + y^2/ry^2 = 1 (y counted upwards), walked from the top
// point (0, ry) to the right point (rx, 0). Each step moves one pixel right, one down or both,
// chosen by the sign of the ellipse function at the midpoint between the two candidates, so the
// quarter is 8-connected and holds every pixel once. Where the tangent is flatter than 45° the
// walk always moves right, elsewhere always down; at the last column or row it runs straight
// to the end point, which also makes a zero radius give a straight line. A step right followed
// by a step down (a corner) is replaced by the diagonal step, so no pixel of the quarter has
// more than two neighbours in it.
void ellipse_quadrant(int rx, int ry, std::vector<Point>& quarter) {
    quarter.clear();
    const int64_t a2 = int64_t{rx} * rx, b2 = int64_t{ry} * ry;
    int x = 0, y = ry;
    quarter.push_back({x, y});
    while (x < rx || y > 0) {
        if (x == rx) {
            --y;
        } else if (y == 0) {
            ++x;
        } else if (b2 * x < a2 * y) {
            // Midpoint (x + 1, y - 1/2), scaled by 4.
            const int64_t m =
                4 * b2 * (x + 1) * (x + 1) + a2 * (2 * y - 1) * (2 * y - 1) - 4 * a2 * b2;
            ++x;
            if (m > 0) --y;
        } else {
            // Midpoint (x + 1/2, y - 1), scaled by 4.
            const int64_t m =
                b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
            --y;
            if (m < 0) ++x;
        }
        if (quarter.size() >= 2) {
            const Point& before = quarter[quarter.size() - 2];
            if (x - before.x == 1 && before.y - y == 1) quarter.pop_back();
        }
        quarter.push_back({x, y});
    }
}

// The whole outline as offsets from the centre (screen y growing downwards), each pixel once:
// the quarter mirrored into the four quadrants, points on an axis not doubled.
void ellipse_outline(int rx, int ry, std::vector<Point>& outline) {
    std::vector<Point> quarter;
    ellipse_quadrant(rx, ry, quarter);
    outline.clear();
    for (const Point& p : quarter) {
        outline.push_back({p.x, -p.y});
        if (p.x) outline.push_back({-p.x, -p.y});
        if (p.y) outline.push_back({p.x, p.y});
        if (p.x && p.y) outline.push_back({-p.x, p.y});
    }
}

// Angles in degrees counter-clockwise from the positive x axis. An end below the start has 360
// added; a span of 360 or more is the whole ellipse.
struct AngleRange {
    bool whole;
    double start, end; // start in [0, 360), end in [start, start + 360)
};

AngleRange angle_range(int stangle, int endangle) {
    int span = endangle - stangle;
    if (span < 0) span += 360;
    if (span < 0) span = (span % 360 + 360) % 360;
    const double start = (stangle % 360 + 360) % 360;
    return {span >= 360, start, start + span};
}

bool in_range(const AngleRange& r, double a) {
    constexpr double eps = 1e-9;
    if (r.whole) return true;
    return (a >= r.start - eps && a <= r.end + eps) ||
           (a + 360 >= r.start - eps && a + 360 <= r.end + eps);
}

// The parametric angle of an outline point, atan2(-dy / ry, dx / rx) in [0, 360); on a
// degenerate ellipse (a line) the plain angle of the point.
double parametric_angle(const Point& p, int rx, int ry) {
    const double a = (rx && ry) ? std::atan2(double(-p.y) * rx, double(p.x) * ry)
                                : std::atan2(double(-p.y), double(p.x));
    const double deg = a * (180.0 / std::numbers::pi);
    return deg < 0 ? deg + 360 : deg;
}

// Whether the outline runs mostly horizontally at a point: the tangent is no steeper than 45°
// where ry^2 |dx| <= rx^2 |dy|.
bool flat_at(const Point& p, int rx, int ry) {
    if (ry == 0) return true;
    if (rx == 0) return false;
    return int64_t{ry} * ry * std::abs(p.x) <= int64_t{rx} * rx * std::abs(p.y);
}

// The outline of an elliptic arc around an absolute centre.
void elliptic_arc_absolute(int cx, int cy, int stangle, int endangle, int rx, int ry) {
    rx = clamp_radius(rx);
    ry = clamp_radius(ry);
    const AngleRange range = angle_range(stangle, endangle);
    std::vector<Point> outline;
    ellipse_outline(rx, ry, outline);
    for (const Point& p : outline)
        if (in_range(range, parametric_angle(p, rx, ry)))
            plot_outline(cx + p.x, cy + p.y, flat_at(p, rx, ry));
}

// The vertical radius that makes a circle of horizontal radius r round on the screen.
int aspect_radius(int r) {
    r = clamp_radius(r);
    if (gs.xasp <= 0 || gs.yasp <= 0) return r;
    return static_cast<int>((int64_t{r} * gs.xasp + gs.yasp / 2) / gs.yasp);
}

void span_absolute(int y, int xl, int xr, int colour) {
    for (int x = xl; x <= xr; ++x) detail::plot_absolute(x, y, colour);
}

} // namespace

void line(int x1, int y1, int x2, int y2) {
    line_absolute(x1 + gs.vp_left, y1 + gs.vp_top, x2 + gs.vp_left, y2 + gs.vp_top);
}

void arc(int x, int y, int stangle, int endangle, int radius) {
    elliptic_arc_absolute(x + gs.vp_left, y + gs.vp_top, stangle, endangle, radius,
                          aspect_radius(radius));
}

void circle(int x, int y, int radius) {
    arc(x, y, 0, 360, radius);
}

void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
    elliptic_arc_absolute(x + gs.vp_left, y + gs.vp_top, stangle, endangle, xradius, yradius);
}

// Each row is filled out to the outermost outline pixel of that row, then the outline is drawn
// over it, so fill and outline meet on every row.
void fillellipse(int x, int y, int xradius, int yradius) {
    const int rx = clamp_radius(xradius), ry = clamp_radius(yradius);
    const int cx = x + gs.vp_left, cy = y + gs.vp_top;
    std::vector<Point> quarter;
    ellipse_quadrant(rx, ry, quarter);
    std::vector<int> half_width(static_cast<size_t>(ry) + 1, 0);
    for (const Point& p : quarter) half_width[p.y] = std::max(half_width[p.y], p.x);
    const int colour = fill_colour();
    for (int dy = -ry; dy <= ry; ++dy) {
        const int w = half_width[std::abs(dy)];
        span_absolute(cy + dy, cx - w, cx + w, colour);
    }
    elliptic_arc_absolute(cx, cy, 0, 360, rx, ry);
}

// Scan-line fill by the even-odd rule. On each row the crossings of the non-horizontal edges
// are taken at the pixel centres; an edge counts on the rows from its upper end up to, not
// including, its lower end (on the last row of the polygon: from below its upper end to its
// lower end), so a vertex between two edges is crossed once. Span ends are rounded to the
// nearest pixel, the crossing of an edge computed from its upper end, so two polygons that
// share an edge both cover the same pixel on it. The outline is drawn last.
void fillpoly(int numpoints, const int* polypoints) {
    if (numpoints <= 0 || !polypoints) return;
    std::vector<Point> v(static_cast<size_t>(numpoints));
    for (int i = 0; i < numpoints; ++i)
        v[i] = {polypoints[2 * i] + gs.vp_left, polypoints[2 * i + 1] + gs.vp_top};
    int ymin = v[0].y, ymax = v[0].y;
    for (const Point& p : v) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    const int colour = fill_colour();
    std::vector<double> xs;
    for (int y = std::max(ymin, 0); y <= std::min(ymax, gs.max_y); ++y) {
        xs.clear();
        const bool last_row = y == ymax;
        for (int i = 0; i < numpoints; ++i) {
            Point a = v[i], b = v[(i + 1) % numpoints];
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            const bool crosses = last_row ? (y > a.y && y <= b.y) : (y >= a.y && y < b.y);
            if (!crosses) continue;
            xs.push_back(a.x + double(y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            const int xl = static_cast<int>(std::floor(xs[k] + 0.5));
            const int xr = static_cast<int>(std::floor(xs[k + 1] + 0.5));
            span_absolute(y, std::max(xl, 0), std::min(xr, gs.max_x), colour);
        }
    }
    for (int i = 0; i < numpoints; ++i) {
        const Point a = v[i], b = v[(i + 1) % numpoints];
        line_absolute(a.x, a.y, b.x, b.y);
    }
}

} // namespace bgi
