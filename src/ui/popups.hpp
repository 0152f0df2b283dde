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
Box clamp_to_screen(const Box& box);

// The area under the box saved into slot, then the box drawn.
void open_popup(const Box& box, TextAt at, const char* text, const BoxStyle& style,
                SavedArea& slot);
void open_popup(const Box& box, int text_x, int text_y, const char* text, int frame_style,
                int text_colour, int fill_colours, int frame_colour, SavedArea& slot);
// The box with lines of text from the text's place on, line_step apart.
void open_popup_lines(const Box& box, TextAt at, int count, const char* const lines[],
                      int line_step, const BoxStyle& style, SavedArea& slot);
// The box with its typing field.
void draw_field_box(const Box& box, TextAt at, const char* text, const BoxStyle& style,
                    const Box& field, bool with_edge);
void open_field_box(const Box& box, TextAt at, const char* text, const BoxStyle& style,
                    const Box& field, bool with_edge, SavedArea& slot);
void open_panel(Panel& panel, int x, int y, SavedArea& slot);
// Puts a saved area back at the clamped box's top left corner.
void close_popup(int x1, int y1, const SavedArea& slot);

} // namespace ui
