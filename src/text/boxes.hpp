// Boxes with text: EligiKampon fills a box, frames it and lays marked-up text into it;
// every dialog, panel item and label of the system is drawn this way.
#pragma once

#include <array>
#include <cstdint>

#include "video/rect.hpp"

namespace text {

// While set, a box whose fill equals background_colours is not filled, so that what lies
// behind it stays visible.
extern bool SenFona;
// The two fill colours (low and high nibble) of the surface behind the current boxes.
extern uint8_t background_colours;

// Pixels between the box edge and its text area, by frame style 0..9.
struct FrameInset {
    int8_t top, right, bottom;
};
inline constexpr std::array<FrameInset, 10> FRAME_INSETS = {{
    {0, 0, 0},  // 0
    {1, 2, 1},  // 1
    {5, 9, 5},  // 2
    {5, 14, 5}, // 3
    {1, 2, 1},  // 4
    {2, 3, 2},  // 5
    {2, 2, 2},  // 6
    {3, 3, 2},  // 7
    {2, 2, 2},  // 8
    {3, 3, 2},  // 9
}};

// The solid and dither colours of a fill byte: d = s when the high nibble is 0, 0 when it
// equals s, otherwise the high nibble.
struct FillColours {
    int solid, dither;
};
constexpr FillColours split_fill(int fill_colours) {
    const int s = fill_colours & 15, h = (fill_colours >> 4) & 15;
    return {s, h == 0 ? s : (h == s ? 0 : h)};
}

// A box's corners on the screen, both included.
using Box = video::Rect;

void EligiKampon(const Box& box, int text_x, int text_y, const char* text, int frame_style,
                 int text_colour, int fill_colours, int frame_colour);

void draw_text_lines_box(const Box& box, int text_x, int text_y, int count,
                         const char* const lines[], int line_step, int frame_style, int text_colour,
                         int fill_colours, int frame_colour);

// A plaque: the box drawn without text, with a screw inset_x and inset_y in from each corner.
void draw_plaque(const Box& box, int frame_style, int text_colour, int fill_colours,
                 int frame_colour, int inset_x, int inset_y, int rim_colour, int shadow_colour);
// Where a box's text starts.
struct TextAt {
    int x, y;
};
// How a box is drawn: its frame style, the colours of its text and frame, its fill (the
// solid colour in the low nibble, the dither's in the high one).
struct BoxStyle {
    int frame_style, text_colour, fill_colours, frame_colour;
};
// The messages, prompts and questions of the dialogues: frame style 2, black on light green.
inline constexpr BoxStyle MESSAGE_STYLE = {2, 0, 10, 0};

inline void EligiKampon(const Box& box, TextAt at, const char* text, const BoxStyle& style) {
    EligiKampon(box, at.x, at.y, text, style.frame_style, style.text_colour, style.fill_colours,
                style.frame_colour);
}
// The lines one under the other, line_step rows apart, from at.
inline void draw_text_lines_box(const Box& box, TextAt at, int count, const char* const lines[],
                                int line_step, const BoxStyle& style) {
    draw_text_lines_box(box, at.x, at.y, count, lines, line_step, style.frame_style,
                        style.text_colour, style.fill_colours, style.frame_colour);
}
// The plaques of the screens: frame style 7 in the panel colour, black text and frame.
constexpr BoxStyle plaque_style(int panel_colour) {
    return {7, 0, panel_colour, 0};
}

} // namespace text
