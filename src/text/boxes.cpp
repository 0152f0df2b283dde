/*
 * Draws a box in a fixed order, fill, frame, then text, so that each step lies over the one
 * before. The variants for several lines and for plaques call the same routine with an empty text
 * and add their content afterwards. The text area and the remap switch are shared state, changed
 * through scoped values for a single step.
 */
#include "text/boxes.hpp"

#include "machine/graphics.hpp"
#include "platform/scoped_value.hpp"
#include "text/line_buffer.hpp"
#include "text/markup.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"
#include "video/shapes.hpp"
#include "video/video_state.hpp"

namespace text {

bool SenFona = false;
uint8_t background_colours = 0;

namespace {

struct FillRect {
    int dx1, dy1, dx2, dy2; // insets from x1, y1, x2, y2
    bool solid_remapped;
};

// The fill rectangle of a box and whether its solid colour is remapped, by frame style.
constexpr FillRect fill_rect_of(int style) {
    // Style 7 on a box 10, 10, 100, 50 fills 15, 13 to 96, 47. Styles not listed fill up to the
    // box's own corners.
    switch (style) {
    case 1:
    case 4:
        return {2, 1, 2, 1, true};
    case 5:
        return {3, 2, 3, 2, true};
    case 6:
    case 8:
        return {2, 2, 2, 2, false};
    case 7:
    case 9:
        return {5, 3, 4, 3, false};
    default:
        return {0, 0, 0, 0, true};
    }
}

// These must be the styles that fill_rect_of marks as not remapped, or the colour compared would
// differ from the colour drawn.
bool bevelled(int style) {
    return style >= 6 && style <= 9;
}

int remap(int colour) {
    return video::vs.remap_table[colour & 15];
}

// The text area of a box for its text starting at text_x.
TextArea box_text_area(int y1, int x2, int y2, int text_x, int text_y, int style) {
    // A style outside 0..9 takes the insets of style 0, which keeps the index within the table.
    const FrameInset inset = FRAME_INSETS[(style >= 0 && style <= 9) ? style : 0];
    TextArea a = text_area;
    a.rect = {text_x, y1 + inset.top, x2 - inset.right, y2 - inset.bottom};
    a.y = static_cast<int16_t>(text_y);
    return a;
}

} // namespace

void EligiKampon(const Box& box, int text_x, int text_y, const char* text, int frame_style,
                 int text_colour, int fill_colours, int frame_colour) {
    const auto [x1, y1, x2, y2] = box;
    video::VideoState& vs = video::vs;
    const int16_t remap_was = vs.remap_on;
    const FillRect f = fill_rect_of(frame_style);
    const int rx1 = x1 + f.dx1, ry1 = y1 + f.dy1, rx2 = x2 - f.dx2, ry2 = y2 - f.dy2;

    const FillColours fill = split_fill(fill_colours); // plain names: lambdas capture them
    const int s = fill.solid, d = fill.dither;
    // The comparisons use the colours as they will appear. The dither pass runs with the remap
    // switch as it was on entry, so its colour counts as remapped even in a bevelled box.
    const int s_cmp = (remap_was && f.solid_remapped) ? remap(s) : s;
    const int d_cmp = remap_was ? remap(d) : d;
    const auto [bs, bd] = split_fill(background_colours);

    // a bevelled frame and its fill are drawn without the remap table
    const int16_t remap_bevelled = bevelled(frame_style) ? int16_t{0} : remap_was;
    auto solid_fill = [&] {
        const platform::ScopedValue remap_off(vs.remap_on, remap_bevelled);
        video::fill_rect(rx1, ry1, rx2, ry2, s);
    };
    // With background 10 and fill 0x2A, remap off, the solid colours agree and only dither colour
    // 2 is laid; with background 0x2A nothing is filled.
    if (SenFona) {
        if (s_cmp != bs) {
            solid_fill();
            if (d_cmp != s_cmp) video::fill_rect_dithered(rx1, ry1, rx2, ry2, d);
        } else if (d_cmp != bd) {
            video::fill_rect_dithered(rx1, ry1, rx2, ry2, d);
        }
    } else {
        solid_fill();
        if (d_cmp != s_cmp) video::fill_rect_dithered(rx1, ry1, rx2, ry2, d);
    }

    if (frame_style != 0) {
        if (bevelled(frame_style)) {
            // Holds the bevelled box's colours as compared above; other styles leave the previous
            // values standing.
            video::flash_solid = static_cast<int16_t>(s_cmp);
            video::flash_dither = static_cast<int16_t>(d_cmp);
        }
        const platform::ScopedValue remap_off(vs.remap_on, remap_bevelled);
        video::draw_frame(box, frame_style, frame_colour);
    }

    if (text && *text) {
        const platform::ScopedValue area(text_area,
                                         box_text_area(y1, x2, y2, text_x, text_y, frame_style));
        video::use_colour(text_colour);
        int x = text_area.rect.x1, y = text_y;
        draw_rich_text(x, y, text, RICH_DRAW);
        bgi::moveto(x, y);
    }
}

void draw_text_lines_box(const Box& box, int text_x, int text_y, int count,
                         const char* const lines[], int line_step, int frame_style, int text_colour,
                         int fill_colours, int frame_colour) {
    // The empty text stops before the text step, so the lines need a text area and colour of their
    // own below.
    EligiKampon(box, text_x, text_y, "", frame_style, text_colour, fill_colours, frame_colour);
    if (count <= 0) return;
    const platform::ScopedValue area(
        text_area, box_text_area(box.y1, box.x2, box.y2, text_x, text_y, frame_style));
    video::use_colour(text_colour);
    for (int i = 0; i < count; ++i) print_rich_text(text_x, text_y + i * line_step, lines[i]);
}

void draw_plaque(const Box& box, int frame_style, int text_colour, int fill_colours,
                 int frame_colour, int inset_x, int inset_y, int rim_colour, int shadow_colour) {
    EligiKampon(box, box.x1, box.y1, "", frame_style, text_colour, fill_colours, frame_colour);
    // The insets count inward from both edges: x 10 to 110 with inset 6 puts the screws at 16 and
    // 104.
    const int xs[2] = {box.x1 + inset_x, box.x2 - inset_x};
    const int ys[2] = {box.y1 + inset_y, box.y2 - inset_y};
    for (int y : ys)
        for (int x : xs) video::draw_screw(x, y, rim_colour, 0, shadow_colour, 11);
}

} // namespace text
