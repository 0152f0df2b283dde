/*
 * Builds small shapes from the raster primitives and the graphics library. The screw head goes
 * through draw_bit_sprite in the raster code's colour, while hatching, circles and ellipses are
 * library calls and use the library's colour, line and fill settings. save_screen_rect copies a
 * piece of the screen into a buffer that its caller keeps and may pass in again.
 */
#include "video/shapes.hpp"

#include "machine/graphics.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace video {

FillStyle fill_style;

namespace {

// The screw head: four layers of eight-pixel rows (dx, dy from the centre, bits).
struct SpriteRow {
    // The highest bit is the pixel at dx: {-4, -2, 0xC2} lights x - 4, x - 3 and x + 2 in row y -
    // 2.
    int8_t dx, dy;
    uint8_t bits;
};
constexpr SpriteRow SCREW_RIM[] = {
    {-3, -3, 0xE0}, {-4, -2, 0xC2}, {-4, -1, 0xC4}, {-4, 0, 0x88}, {-1, 1, 0x80}};
constexpr SpriteRow SCREW_SLOT[] = {{1, -2, 0x80}, {0, -1, 0x80}, {-1, 0, 0x80}, {-2, 1, 0x80}};
constexpr SpriteRow SCREW_SHADOW[] = {
    {3, -1, 0x80}, {3, 0, 0xC0}, {3, 1, 0xC0}, {2, 2, 0xE0}, {-1, 3, 0xF8}};
constexpr SpriteRow SCREW_HIGHLIGHT[] = {{2, 1, 0x80}, {1, 2, 0x80}};

// draw_bit_sprite wants separate arrays, so the rows are split up here; N comes from the table's
// length.
template <size_t N> void draw_layer(int x, int y, const SpriteRow (&rows)[N], int colour) {
    std::array<int8_t, N> dx{}, dy{};
    std::array<uint8_t, N> bits{};
    for (size_t i = 0; i < N; ++i) {
        dx[i] = rows[i].dx;
        dy[i] = rows[i].dy;
        bits[i] = rows[i].bits;
    }
    set_draw_colour(colour);
    draw_bit_sprite(x, y, dx.data(), dy.data(), bits.data(), static_cast<int>(N));
}

// The face of the emergency exit: filled circles and ellipses relative to its centre, in
// two layers — ears, slit eyes and the muzzle; then inner ears, pupils and the mouth.
struct FaceCircle {
    int dx, dy, r;
};
struct FaceEllipse {
    int dx, dy, rx, ry;
};
struct FaceLayer {
    int colour, fill;
    std::array<FaceCircle, 2> circles;
    std::array<FaceEllipse, 3> ellipses;
};
// The order matters: the second layer lies inside the first and would be hidden if drawn before
// it.
constexpr std::array<FaceLayer, 2> EXIT_FACE = {{
    {3,
     9,
     {{{-100, -80, 42}, {100, -80, 42}}},
     {{{-27, 0, 14, 6}, {27, 0, 14, 6}, {0, 70, 70, 31}}}},
    {7, 0, {{{-100, -74, 12}, {100, -74, 12}}}, {{{-27, 0, 8, 2}, {27, 0, 8, 2}, {0, 85, 50, 11}}}},
}};

// A zero yasp would divide by zero, so it counts as square pixels.
double aspect() {
    int xasp = 0, yasp = 0;
    bgi::getaspectratio(&xasp, &yasp);
    return yasp ? static_cast<double>(xasp) / yasp : 1.0;
}

} // namespace

void draw_screw(int x, int y, int rim, int slot, int shadow, int highlight) {
    const ScopedDrawColour ink;
    draw_layer(x, y, SCREW_RIM, rim);
    draw_layer(x, y, SCREW_SLOT, slot);
    draw_layer(x, y, SCREW_SHADOW, shadow);
    draw_layer(x, y, SCREW_HIGHLIGHT, highlight);
}

// Each line keeps x + y constant, with both ends cut to the rectangle. For 0, 0, 10, 4 and step 4
// the first runs from (2, 0) to (0, 2), the next from (6, 0) to (2, 4). A step of 0 would never
// end the loop.
void hatch_rect(int x1, int y1, int x2, int y2, int step) {
    if (step <= 0) return;
    for (int s = x1 + 2;; s += step) {
        int ux = s, uy = y1;
        if (s > x2) {
            ux = x2;
            uy = y1 + s - x2;
        }
        int lx = s - (y2 - y1), ly = y2;
        if (lx < x1) {
            lx = x1;
            ly = y1 + s - x1;
        }
        if (lx > x2) break;
        bgi::line(ux, uy, lx, ly);
    }
}

void set_fill_style(int pattern, int colour) {
    // Remembers the colour as given, before the reduction to one bit on Hercules.
    fill_style = {pattern, colour};
    bgi::setfillstyle(pattern, vs.is_hercules ? mono_bit(vs.mono_mask, colour) : colour);
}

void draw_circle(int x, int y, int r, bool filled) {
    // fillellipse takes its radii as they are, so the vertical one is scaled here; circle corrects
    // for the aspect itself.
    if (filled)
        bgi::fillellipse(x, y, r, static_cast<int>(r * aspect()));
    else
        bgi::circle(x, y, r);
}

void draw_ellipse(int x, int y, int start_angle, int end_angle, int rx, int ry, bool filled) {
    // A filled ellipse is always whole: the angles apply to the outline alone.
    if (filled)
        bgi::fillellipse(x, y, rx, ry);
    else
        bgi::ellipse(x, y, start_angle, end_angle, rx, ry);
}

void save_screen_rect(int x1, int y1, int x2, int y2, ImageBuffer& buffer) {
    x1 = std::clamp<int>(x1, 0, vs.max_x);
    y1 = std::clamp<int>(y1, 0, vs.max_y);
    // x1 and y1 are clamped first because they serve as lower bounds here, which must not exceed
    // max_x and max_y.
    x2 = std::clamp<int>(x2, x1, vs.max_x);
    y2 = std::clamp<int>(y2, y1, vs.max_y);
    // The image starts with width - 1 and height - 1 as two little-endian words, hence the
    // comparison with plain differences.
    const bool same_size = buffer && (buffer[0] | (buffer[1] << 8)) == x2 - x1 &&
                           (buffer[2] | (buffer[3] << 8)) == y2 - y1;
    if (!same_size) {
        // Room for the four planes of the EGA whatever the card: a buffer kept by a module
        // from a run on the Hercules card (one plane) then holds the same rectangle on the EGA.
        const unsigned size =
            std::max(bgi::imagesize(x1, y1, x2, y2),
                     4u + static_cast<unsigned>((y2 - y1 + 1) * 4 * ((x2 - x1 + 1 + 7) / 8)));
        // For 10 by 2 pixels the four-plane size is 4 + 2 * 4 * 2 = 20 bytes, header included.
        buffer = std::make_unique<uint8_t[]>(size); // zeroed
    }
    bgi::getimage(x1, y1, x2, y2, buffer.get());
}

void draw_exit_face(int x, int y) {
    // Line style, colour and fill style are left changed on return.
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
    for (const FaceLayer& layer : EXIT_FACE) {
        use_colour(layer.colour);
        set_fill_style(bgi::SOLID_FILL, layer.fill);
        for (const FaceCircle& c : layer.circles) draw_circle(x + c.dx, y + c.dy, c.r, true);
        for (const FaceEllipse& e : layer.ellipses)
            draw_ellipse(x + e.dx, y + e.dy, 0, 360, e.rx, e.ry, true);
    }
}

} // namespace video
