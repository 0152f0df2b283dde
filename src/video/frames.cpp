/*
 * Draws box outlines and bevels from tables of drawing steps. draw_frame picks a table entry by
 * style number, checks the rectangle against the entry's minimum size and hands its step lists to
 * run_steps, which resolves the coordinates against the rectangle's corners and calls the raster
 * primitives or bgi::arc. The frame colour variables are read at the moment of drawing, so a
 * caller has to set them first. Where an entry has flash bars and frame_flash is set, the bars and
 * a pause come in place of the outline, and the bevel is then painted over them.
 */
#include "video/frames.hpp"

#include "machine/graphics.hpp"
#include "machine/runtime.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

#include <array>
#include <span>

namespace video {

int16_t frame_light_colour = 15;
int16_t frame_dark_colour = 15;
// draw_frame reads this flag and leaves it as it is: while it stays nonzero, each box of style 8
// or 9 that is large enough goes through the pause again.
int16_t frame_flash = 0;
int16_t flash_solid = 0;
int16_t flash_dither = 0;

namespace {

// The drawings of the styles are data: each step names a primitive with coordinates
// relative to the rectangle's corners a, b (x1, y1) and c, d (x2, y2), or a change of the
// drawing colour.
namespace table {

enum class Corner : uint8_t { A, B, C, D };
struct Coord {
    Corner corner;
    int8_t offset;
};
// The result must fit int8_t, as the cast narrows it. a + 14 becomes {Corner::A, 14}; the tables
// go no further than 14 from a corner.
constexpr Coord operator+(Coord p, int k) {
    return {p.corner, static_cast<int8_t>(p.offset + k)};
}
constexpr Coord operator-(Coord p, int k) {
    return {p.corner, static_cast<int8_t>(p.offset - k)};
}
constexpr Coord a{Corner::A, 0}, b{Corner::B, 0}, c{Corner::C, 0}, d{Corner::D, 0};

enum class Op : uint8_t { HLine, VLine, VLine2, Pixel, Arc, Light, Dark, Fill, Main };
struct Step {
    Op op;
    std::array<Coord, 3> p{};
    int16_t start = 0, end = 0;
};

// These builders share their names with the raster primitives but take Coord and just record a
// step. run_steps lies outside this namespace, so its calls with int arguments reach the real
// drawing functions.
constexpr Step hline(Coord x1, Coord x2, Coord y) {
    return {Op::HLine, {x1, x2, y}};
}
constexpr Step vline(Coord x, Coord y1, Coord y2) {
    return {Op::VLine, {x, y1, y2}};
}
constexpr Step vline2(Coord x, Coord y1, Coord y2) {
    return {Op::VLine2, {x, y1, y2}};
}
constexpr Step put_pixel(Coord x, Coord y) {
    return {Op::Pixel, {x, y, a}};
}
// Angles are in degrees, counter-clockwise from the right, as in the graphics library. 270 to 360
// is thus the lower right quarter, which curves into the box when centred near its top left
// corner.
constexpr Step arc(Coord x, Coord y, int start, int end) {
    return {Op::Arc, {x, y, a}, static_cast<int16_t>(start), static_cast<int16_t>(end)};
}
constexpr Step light{Op::Light}, dark{Op::Dark}, fill{Op::Fill}, main_colour{Op::Main};

// vline2 paints x and x + 1, so a right side that ends on c has to start at c - 1.
constexpr Step STYLE_1[] = {hline(a, c, b), hline(a, c, d), vline2(a, b + 1, d - 1),
                            vline2(c - 1, b + 1, d - 1)};

// At the smallest size that {15, 9} lets through, c - a = 16 and d - b = 10, the inner frame spans
// a + 7 to a + 9 and its sides shrink to the single row b + 5.
constexpr Step STYLE_2[] = {
    // outer
    hline(a + 3, c - 3, b + 2), vline2(a + 3, b + 3, d - 3), vline2(c - 4, b + 3, d - 3),
    hline(a + 3, c - 3, d - 2),
    // inner
    hline(a + 7, c - 7, b + 4), vline2(a + 7, b + 5, d - 5), vline2(c - 8, b + 5, d - 5),
    hline(a + 7, c - 7, d - 4)};

// A double frame with inward-rounded corners; the asymmetric numbers belong to it.
constexpr Step STYLE_3[] = {
    hline(a + 11, c - 11, b + 2), arc(a + 3, b + 2, 270, 360), arc(a + 4, b + 2, 270, 360),
    arc(c - 3, b + 2, 180, 270),  arc(c - 4, b + 2, 180, 270), vline2(a + 3, b + 7, d - 7),
    vline2(c - 4, b + 7, d - 7),  arc(a + 3, d - 2, 0, 90),    arc(a + 4, d - 2, 0, 90),
    arc(c - 3, d - 2, 90, 180),   arc(c - 4, d - 2, 90, 180),  hline(a + 11, c - 11, d - 2),
    hline(a + 14, c - 14, b + 4), arc(a + 6, b + 4, 280, 360), arc(a + 7, b + 4, 280, 360),
    arc(c - 6, b + 4, 180, 260),  arc(c - 7, b + 4, 180, 260), vline2(a + 7, b + 8, d - 8),
    vline2(c - 8, b + 9, d - 9),  arc(a + 6, d - 4, 0, 80),    arc(a + 7, d - 4, 0, 80),
    arc(c - 6, d - 4, 95, 180),   arc(c - 7, d - 4, 95, 180),  hline(a + 14, c - 14, d - 4)};

// The first step takes the box's colour, which draw_frame has already set; main_colour brings it
// back after the light edges.
constexpr Step STYLE_4[] = {vline2(c - 1, b, d - 1), light,       vline2(a, b + 1, d),
                            hline(a + 1, c - 1, b),  main_colour, hline(a + 1, c - 1, d)};

// Neighbouring columns of a side are shifted by one row, which slants their ends: on the right, c
// runs from b to d - 2 and c - 2 from b + 2 to d.
constexpr Step STYLE_5[] = {
    vline(c, b, d - 2),         vline(c - 1, b + 1, d - 1), vline(c - 2, b + 2, d),
    hline(a + 2, c - 3, d - 1), hline(a + 1, c - 3, d),     light,
    vline(a, b + 2, d),         vline(a + 1, b + 1, d - 1), vline(a + 2, b, d - 2),
    hline(a + 3, c - 1, b),     hline(a + 3, c - 2, b + 1)};

constexpr Step STYLE_6_OUTLINE[] = {hline(a, c, b), hline(a, c, d), vline(a, b + 1, d - 1),
                                    vline(c, b + 1, d - 1)};
constexpr Step STYLE_6_BEVEL[] = {light, hline(a + 1, c - 2, b + 1), vline(a + 1, b + 2, d - 2),
                                  dark,  vline(c - 1, b + 1, d - 2), hline(a + 1, c - 1, d - 1)};

// An outline with cut corners.
constexpr Step STYLE_7_OUTLINE[] = {hline(a + 2, c - 2, b),  put_pixel(a + 1, b + 1),
                                    put_pixel(c - 1, b + 1), vline(a, b + 2, d - 1),
                                    vline(c, b + 1, d - 2),  put_pixel(c - 1, d - 1),
                                    hline(a + 1, c - 2, d)};
// The light, dark and fill steps together cover the whole area of STYLE_9_FLASH, so the bevel
// wipes out the bars after the press effect. The fill steps take the part the edges miss: column a
// + 4, column c - 3 and row d - 2. A change to either table has to keep this cover.
constexpr Step STYLE_7_BEVEL[] = {light,
                                  hline(a + 2, c - 2, b + 1),
                                  hline(a + 1, c - 3, b + 2),
                                  vline(a + 1, b + 3, d - 1),
                                  vline2(a + 2, b + 3, d - 2),
                                  dark,
                                  vline2(c - 2, b + 2, d - 2),
                                  hline(a + 2, c - 2, d - 1),
                                  fill,
                                  vline(a + 4, b + 3, d - 3),
                                  vline(c - 3, b + 3, d - 3),
                                  hline(a + 4, c - 3, d - 2)};

// The bars that show the box's own colours where the bevel was, for the press effect.
struct Bar {
    Coord x1, y1, x2, y2;
};
// The bars form the ring one pixel inside the outline, the same pixels that STYLE_6_BEVEL paints
// afterwards.
constexpr Bar STYLE_8_FLASH[] = {{a + 1, b + 1, c - 1, b + 1},
                                 {a + 1, b + 2, a + 1, d - 2},
                                 {c - 1, b + 2, c - 1, d - 2},
                                 {a + 1, d - 1, c - 1, d - 1}};
constexpr Bar STYLE_9_FLASH[] = {{a + 2, b + 1, c - 2, b + 2},
                                 {a + 1, b + 3, a + 4, d - 3},
                                 {c - 3, b + 2, c - 1, d - 2},
                                 {a + 1, d - 2, c - 2, d - 1}};

struct Style {
    int min_width;  // drawn only if c - a > min_width
    int min_height; // and d - b > min_height
    std::span<const Step> outline;
    std::span<const Step> inner;
    std::span<const Bar> flash; // styles 8 and 9: the press effect replaces the outline
};

constexpr int ALWAYS = -32768; // style 1 has no size condition

constexpr std::array<Style, 9> STYLES = {{
    {ALWAYS, ALWAYS, {}, STYLE_1, {}},
    {15, 9, {}, STYLE_2, {}},
    {15, 9, {}, STYLE_3, {}},
    {3, 1, {}, STYLE_4, {}},
    {5, 3, {}, STYLE_5, {}},
    {3, 3, STYLE_6_OUTLINE, STYLE_6_BEVEL, {}},
    {8, 6, STYLE_7_OUTLINE, STYLE_7_BEVEL, {}},
    {3, 3, STYLE_6_OUTLINE, STYLE_6_BEVEL, STYLE_8_FLASH},
    {8, 6, STYLE_7_OUTLINE, STYLE_7_BEVEL, STYLE_9_FLASH},
}};

} // namespace table

struct Corners {
    int a, b, c, d;
    int at(table::Coord p) const {
        switch (p.corner) {
        case table::Corner::A:
            return a + p.offset;
        case table::Corner::B:
            return b + p.offset;
        case table::Corner::C:
            return c + p.offset;
        default:
            return d + p.offset;
        }
    }
};

void run_steps(const Corners& k, std::span<const table::Step> steps, int main) {
    using table::Op;
    for (const table::Step& s : steps) {
        // Colour steps have no coordinates of their own; their default p is corner A with offset
        // 0, resolved here and then unused.
        const int p0 = k.at(s.p[0]), p1 = k.at(s.p[1]), p2 = k.at(s.p[2]);
        switch (s.op) {
        case Op::HLine:
            hline(p0, p1, p2);
            break;
        case Op::VLine:
            vline(p0, p1, p2);
            break;
        case Op::VLine2:
            vline2(p0, p1, p2);
            break;
        case Op::Pixel:
            put_pixel(p0, p1);
            break;
        case Op::Arc:
            // bgi::arc draws in the library's own colour, which use_colour set in draw_frame. The
            // colour steps call set_draw_colour, which leaves that one alone, so an arc placed
            // after a light step would still come out in the box's colour.
            bgi::arc(p0, p1, s.start, s.end, 6);
            break;
        case Op::Light:
            set_draw_colour(frame_light_colour);
            break;
        case Op::Dark:
            set_draw_colour(frame_dark_colour);
            break;
        case Op::Fill:
            set_draw_colour(flash_solid);
            break;
        case Op::Main:
            set_draw_colour(main);
            break;
        }
    }
}

} // namespace

void draw_frame(int x1, int y1, int x2, int y2, int style, int colour) {
    if (style <= 0 || style > static_cast<int>(table::STYLES.size())) return;
    const ScopedUsedColour ink;
    // The colour is mapped here because neither use_colour nor set_draw_colour remaps; the fills
    // below map their own colours.
    const int main = vs.remap_on ? vs.remap_table[colour & 15] : colour;
    use_colour(main);
    const table::Style& st = table::STYLES[style - 1];
    const Corners k{x1, y1, x2, y2};
    if (x2 - x1 > st.min_width && y2 - y1 > st.min_height) {
        if (frame_flash && !st.flash.empty()) {
            for (const table::Bar& bar : st.flash) {
                // On EGA the second fill replaces every other pixel, so both colours show as a
                // checkerboard; on Hercules it is not dithered and goes over the whole bar.
                fill_rect(k.at(bar.x1), k.at(bar.y1), k.at(bar.x2), k.at(bar.y2), flash_solid);
                fill_rect_dithered(k.at(bar.x1), k.at(bar.y1), k.at(bar.x2), k.at(bar.y2),
                                   flash_dither);
            }
            // Keeps the bars in view before the inner steps paint over them.
            platform::delay(250);
        } else {
            run_steps(k, st.outline, main);
        }
        run_steps(k, st.inner, main);
    }
}

} // namespace video
