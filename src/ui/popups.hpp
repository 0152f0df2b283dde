// Pop-up boxes over saved screen areas, input field boxes, and the two string helpers of
// the dialogs.
#pragma once

#include "text/boxes.hpp"
#include "video/shapes.hpp"

#include <memory>

namespace ui {

struct Panel;

// A saved-area slot: the image of the area under a box, or none. The buffer stays in the
// slot after the area is put back and is reused by the next box of the same size.
using SavedArea = video::ImageBuffer;

using text::Box;
using text::BoxStyle;
using text::MESSAGE_STYLE;
using text::TextAt;

// The box as the saving operations clamp it to the screen.
Box clamp_to_screen(int x1, int y1, int x2, int y2);

// The area under the box saved into slot, then the box drawn.
void open_popup(const Box& box, TextAt at, const char* text, const BoxStyle& style,
                SavedArea& slot);
void open_popup(int x1, int y1, int x2, int y2, int text_x, int text_y, const char* text,
                int frame_style, int text_colour, int fill_colours, int frame_colour,
                SavedArea& slot);
void open_popup_lines(int x1, int y1, int x2, int y2, int text_x, int text_y, int count,
                      const char* const lines[], int line_step, int frame_style, int text_colour,
                      int fill_colours, int frame_colour, SavedArea& slot);
void draw_field_box(int x1, int y1, int x2, int y2, int text_x, int text_y, const char* text,
                    int frame_style, int text_colour, int fill_colours, int frame_colour, int fx1,
                    int fy1, int fx2, int fy2, bool with_edge);
void open_field_box(int x1, int y1, int x2, int y2, int text_x, int text_y, const char* text,
                    int frame_style, int text_colour, int fill_colours, int frame_colour, int fx1,
                    int fy1, int fx2, int fy2, bool with_edge, SavedArea& slot);

// The same from a Box, the text's place and a named style; field is the typing field.
inline void open_popup_lines(const Box& box, TextAt at, int count, const char* const lines[],
                             int line_step, const BoxStyle& style, SavedArea& slot) {
    open_popup_lines(box.x1, box.y1, box.x2, box.y2, at.x, at.y, count, lines, line_step,
                     style.frame_style, style.text_colour, style.fill_colours, style.frame_colour,
                     slot);
}
inline void draw_field_box(const Box& box, TextAt at, const char* text, const BoxStyle& style,
                           const Box& field, bool with_edge) {
    draw_field_box(box.x1, box.y1, box.x2, box.y2, at.x, at.y, text, style.frame_style,
                   style.text_colour, style.fill_colours, style.frame_colour, field.x1, field.y1,
                   field.x2, field.y2, with_edge);
}
inline void open_field_box(const Box& box, TextAt at, const char* text, const BoxStyle& style,
                           const Box& field, bool with_edge, SavedArea& slot) {
    open_field_box(box.x1, box.y1, box.x2, box.y2, at.x, at.y, text, style.frame_style,
                   style.text_colour, style.fill_colours, style.frame_colour, field.x1, field.y1,
                   field.x2, field.y2, with_edge, slot);
}
void open_panel(Panel& panel, int x, int y, SavedArea& slot);
// Puts a saved area back at the clamped box's top left corner.
void close_popup(int x1, int y1, const SavedArea& slot);

} // namespace ui
