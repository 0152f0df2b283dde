/*
 * Draws the icon by sampling: the emblem's strips become a bitmap cropped to its lit pixels, and a
 * grid of points in each icon pixel is mapped back onto the plaque and that bitmap. The points
 * inside the plaque give the pixel its mean colour, and their share gives its alpha. Positions are
 * fractions of the icon's side, so the proportions hold at any size.
 */
#include "host/icon.hpp"

#include "host/picture.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The EGA screen: 640 x 350 pixels shown at 4:3.
constexpr double PIXEL_ASPECT = (3.0 / 350.0) / (4.0 / 640.0);
// Colour value 46 of the EGA palette, the panels' orange.
constexpr uint8_t PLAQUE_COLOUR_VALUE = 46;
// Subsamples per pixel in each direction, for the smooth edges.
constexpr int SUBSAMPLES = 4;
// Proportions of the icon's side.
constexpr double CORNER_RADIUS = 0.18;
constexpr double RIM_WIDTH = 0.045;
constexpr double EMBLEM_SPAN = 0.70;

// Pixels keep their sprite coordinates, with (x0, y0) the top left one; at() is false outside the
// box, so callers need no bounds test.
struct Bitmap {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<uint8_t> lit;
    bool at(int x, int y) const {
        x -= x0;
        y -= y0;
        return x >= 0 && y >= 0 && x < w && y < h && lit[static_cast<size_t>(y) * w + x] != 0;
    }
};

Bitmap rasterise(const SpriteStrips& s) {
    Bitmap b;
    if (s.count <= 0) return b;
    // The limits start inverted: the first lit pixel replaces them all, and x2 < x1 after the loop
    // means that nothing is lit, which leaves the bitmap empty.
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -(1 << 30), y2 = -(1 << 30);
    for (int i = 0; i < s.count; ++i)
        for (int bit = 0; bit < 8; ++bit)
            if (s.bits[i] & (0x80 >> bit)) {
                x1 = std::min(x1, s.dx[i] + bit);
                x2 = std::max(x2, s.dx[i] + bit);
                y1 = std::min<int>(y1, s.dy[i]);
                y2 = std::max<int>(y2, s.dy[i]);
            }
    if (x2 < x1) return b;
    b = Bitmap{x1, y1, x2 - x1 + 1, y2 - y1 + 1, {}};
    b.lit.assign(static_cast<size_t>(b.w) * b.h, 0);
    for (int i = 0; i < s.count; ++i)
        for (int bit = 0; bit < 8; ++bit)
            if (s.bits[i] & (0x80 >> bit))
                b.lit[static_cast<size_t>(s.dy[i] - y1) * b.w + (s.dx[i] + bit - x1)] = 1;
    return b;
}

// Distance outside a rounded square of side 1 (negative inside), at (u, v) in 0..1.
double outside_plaque(double u, double v) {
    const double r = CORNER_RADIUS;
    const double dx = std::max({r - u, u - (1 - r), 0.0});
    const double dy = std::max({r - v, v - (1 - r), 0.0});
    // In a corner square the distance is taken from the centre of the arc: u = v = 0.02 gives dx =
    // dy = 0.16, and 0.226 - 0.18 = 0.046 is outside. Elsewhere the nearest straight side decides.
    if (dx > 0 && dy > 0) return std::hypot(dx, dy) - r;
    return std::max({-u, u - 1, -v, v - 1});
}

} // namespace

Icon draw_emblem_icon(const SpriteStrips& emblem, int size) {
    Icon icon;
    if (size <= 0) return icon;
    icon.size = size;
    icon.argb.assign(static_cast<size_t>(size) * size, 0);
    const Bitmap b = rasterise(emblem);
    // The emblem's extent in units of its pixel width, centred and scaled to its span.
    const double ew = b.w, eh = b.h * PIXEL_ASPECT;
    // A bitmap of 32 x 20 has eh = 27.4, so scale = 0.7 / 32 = 0.0219, left = 0.15 and top = 0.2.
    // For an empty bitmap the scale of 0 avoids a division by zero and leaves the plaque bare.
    const double scale = b.w > 0 ? EMBLEM_SPAN / std::max(ew, eh) : 0; // icon sides per pixel
    const double left = 0.5 - ew * scale / 2, top = 0.5 - eh * scale / 2;
    const uint32_t plaque = ega_colour_rgb(PLAQUE_COLOUR_VALUE);

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, bl = 0, a = 0;
            for (int sy = 0; sy < SUBSAMPLES; ++sy)
                for (int sx = 0; sx < SUBSAMPLES; ++sx) {
                    const double u = (x + (sx + 0.5) / SUBSAMPLES) / size;
                    const double v = (y + (sy + 0.5) / SUBSAMPLES) / size;
                    const double d = outside_plaque(u, v);
                    if (d > 0) continue;
                    uint32_t c = plaque;
                    if (d > -RIM_WIDTH) c = 0;
                    if (scale > 0) {
                        // floor, not a plain cast, which would turn -0.3 into 0 and widen the
                        // emblem's first column and row.
                        const int px = static_cast<int>(std::floor((u - left) / scale));
                        const int py =
                            static_cast<int>(std::floor((v - top) / (scale * PIXEL_ASPECT)));
                        if (b.at(b.x0 + px, b.y0 + py)) c = 0;
                    }
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    bl += c & 0xFF;
                    a += 1;
                }
            // With no point inside, the pixel stays fully transparent and the division by a is
            // avoided.
            if (a == 0) continue;
            // Divides by the points inside, not by all 16, so that edge pixels are not darkened:
            // with 8 points inside, alpha is 128 and the colour is the mean of those 8.
            auto channel = [a](double sum) { return static_cast<uint32_t>(std::lround(sum / a)); };
            const auto alpha =
                static_cast<uint32_t>(std::lround(255.0 * a / (SUBSAMPLES * SUBSAMPLES)));
            icon.argb[static_cast<size_t>(y) * size + x] =
                (alpha << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(bl);
        }
    return icon;
}

} // namespace platform
