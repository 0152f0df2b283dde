/*
 * Draws boxes, field boxes and panels over the screen after saving what lies beneath. Each opening
 * function clamps its box first, then saves, then draws, so the saved image holds the screen as it
 * was before the box. The caller owns the slot and hands it to close_popup to put the area back.
 */
#include "ui/popups.hpp"

#include "machine/graphics.hpp"
#include "text/boxes.hpp"
#include "text/line_buffer.hpp"
#include "text/markup.hpp"
#include "ui/panels.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

#include "platform/scoped_value.hpp"
#include <algorithm>
#include <cstring>

namespace ui {

// The far corner is clamped from the near one, so the box never turns inside out. With max_x 639,
// sides 600 and 700 become 600 and 639, while 700 and 800 both become 639.
Box clamp_to_screen(const Box& box) {
    const int max_x = video::vs.max_x, max_y = video::vs.max_y;
    const int x1 = std::clamp(box.x1, 0, max_x);
    const int y1 = std::clamp(box.y1, 0, max_y);
    return {x1, y1, std::clamp(box.x2, x1, max_x), std::clamp(box.y2, y1, max_y)};
}

namespace {
void save_area(const Box& b, SavedArea& slot) {
    video::save_screen_rect(b, slot);
}

// The field's edge: a light line under it and a double line at its right, with dark
// corner pixels.
void draw_field_edge(const Box& field) {
    const auto [fx1, fy1, fx2, fy2] = field;
    const video::ScopedDrawColour ink(video::frame_light_colour);
    // The edge lies outside the field, reaching two pixels to the right and one below.
    video::hline(fx1 + 1, fx2 + 2, fy2 + 1);
    video::vline2(fx2 + 1, fy1 + 1, fy2);
    video::put_pixel(fx2 + 2, fy1);
    video::set_draw_colour(0);
    video::put_pixel(fx1, fy2 + 1);
    video::put_pixel(fx2 + 1, fy1);
}
} // namespace

void open_popup(const Box& box, TextAt at, const char* text, const BoxStyle& style,
                SavedArea& slot) {
    const Box b = clamp_to_screen(box);
    save_area(b, slot);
    text::EligiKampon(b, at, text, style);
}

void open_popup(const Box& box, int text_x, int text_y, const char* text, int frame_style,
                int text_colour, int fill_colours, int frame_colour, SavedArea& slot) {
    open_popup(box, {text_x, text_y}, text, {frame_style, text_colour, fill_colours, frame_colour},
               slot);
}

void open_popup_lines(const Box& box, TextAt at, int count, const char* const lines[],
                      int line_step, const BoxStyle& style, SavedArea& slot) {
    const Box b = clamp_to_screen(box);
    save_area(b, slot);
    text::EligiKampon(b, at, "", style);
    // The empty box stays on screen when there are no lines.
    if (count < 1) return;
    const platform::ScopedValue area(text::text_area);
    text::text_area.rect = {at.x, b.y1, b.x2, b.y2};
    video::use_colour(style.text_colour);
    // With at.y 60 and a step of 13 the lines start at 60, 73 and 86.
    for (int i = 0; i < count; ++i) text::print_rich_text(at.x, at.y + i * line_step, lines[i]);
}

void draw_field_box(const Box& box, TextAt at, const char* text, const BoxStyle& style,
                    const Box& field, bool with_edge) {
    text::EligiKampon(box, at, text, style);
    video::fill_rect(field, 0);
    if (with_edge) draw_field_edge(field);
}

void open_field_box(const Box& box, TextAt at, const char* text, const BoxStyle& style,
                    const Box& field, bool with_edge, SavedArea& slot) {
    const Box b = clamp_to_screen(box);
    Box f;
    f.x1 = std::clamp(field.x1, b.x1, b.x2);
    f.y1 = std::clamp(field.y1, b.y1, b.y2);
    f.x2 = std::clamp(field.x2, f.x1, b.x2);
    f.y2 = std::clamp(field.y2, f.y1, b.y2);
    save_area(b, slot);
    // The edge is dropped unless its two extra columns and one extra row fit inside the box, since
    // pixels outside the saved area would remain after closing.
    draw_field_box(b, at, text, style, f, with_edge && f.x2 < b.x2 - 1 && f.y2 < b.y2);
}

void open_panel(Panel& panel, int x, int y, SavedArea& slot) {
    const PanelItem& back = panel.items[0];
    // Only the area under item 0 is saved, so the other items must lie within it to disappear on
    // closing.
    const Box b = clamp_to_screen(video::moved(back.box, x, y));
    save_area(b, slot);
    draw_panel(panel, x, y);
}

void close_popup(int x1, int y1, const SavedArea& slot) {
    // The corner must be that of the clamped box, or the image lands shifted; an empty slot does
    // nothing.
    if (slot) bgi::putimage(x1, y1, slot.get(), bgi::COPY_PUT);
}

} // namespace ui
