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

Box clamp_to_screen(int x1, int y1, int x2, int y2) {
    const int max_x = video::vs.max_x, max_y = video::vs.max_y;
    x1 = std::clamp(x1, 0, max_x);
    y1 = std::clamp(y1, 0, max_y);
    x2 = std::clamp(x2, x1, max_x);
    y2 = std::clamp(y2, y1, max_y);
    return {x1, y1, x2, y2};
}

namespace {
void save_area(const Box& b, SavedArea& slot) {
    video::save_screen_rect(b.x1, b.y1, b.x2, b.y2, slot);
}

// The field's edge: a light line under it and a double line at its right, with dark
// corner pixels.
void draw_field_edge(int fx1, int fy1, int fx2, int fy2) {
    const video::ScopedDrawColour ink(video::frame_light_colour);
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
    const Box b = clamp_to_screen(box.x1, box.y1, box.x2, box.y2);
    save_area(b, slot);
    text::EligiKampon(b, at, text, style);
}

void open_popup(int x1, int y1, int x2, int y2, int text_x, int text_y, const char* text,
                int frame_style, int text_colour, int fill_colours, int frame_colour,
                SavedArea& slot) {
    open_popup({x1, y1, x2, y2}, {text_x, text_y}, text,
               {frame_style, text_colour, fill_colours, frame_colour}, slot);
}

void open_popup_lines(int x1, int y1, int x2, int y2, int text_x, int text_y, int count,
                      const char* const lines[], int line_step, int frame_style, int text_colour,
                      int fill_colours, int frame_colour, SavedArea& slot) {
    const Box b = clamp_to_screen(x1, y1, x2, y2);
    save_area(b, slot);
    text::EligiKampon(b, {text_x, text_y}, "",
                      {frame_style, text_colour, fill_colours, frame_colour});
    if (count < 1) return;
    const platform::ScopedValue area(text::text_area);
    text::text_area.left = static_cast<int16_t>(text_x);
    text::text_area.top = static_cast<int16_t>(b.y1);
    text::text_area.right = static_cast<int16_t>(b.x2);
    text::text_area.bottom = static_cast<int16_t>(b.y2);
    video::use_colour(text_colour);
    for (int i = 0; i < count; ++i) text::print_rich_text(text_x, text_y + i * line_step, lines[i]);
}

void draw_field_box(int x1, int y1, int x2, int y2, int text_x, int text_y, const char* text,
                    int frame_style, int text_colour, int fill_colours, int frame_colour, int fx1,
                    int fy1, int fx2, int fy2, bool with_edge) {
    text::EligiKampon(x1, y1, x2, y2, text_x, text_y, text, frame_style, text_colour, fill_colours,
                      frame_colour);
    video::fill_rect(fx1, fy1, fx2, fy2, 0);
    if (with_edge) draw_field_edge(fx1, fy1, fx2, fy2);
}

void open_field_box(int x1, int y1, int x2, int y2, int text_x, int text_y, const char* text,
                    int frame_style, int text_colour, int fill_colours, int frame_colour, int fx1,
                    int fy1, int fx2, int fy2, bool with_edge, SavedArea& slot) {
    const Box b = clamp_to_screen(x1, y1, x2, y2);
    fx1 = std::clamp(fx1, b.x1, b.x2);
    fy1 = std::clamp(fy1, b.y1, b.y2);
    fx2 = std::clamp(fx2, fx1, b.x2);
    fy2 = std::clamp(fy2, fy1, b.y2);
    save_area(b, slot);
    draw_field_box(b.x1, b.y1, b.x2, b.y2, text_x, text_y, text, frame_style, text_colour,
                   fill_colours, frame_colour, fx1, fy1, fx2, fy2,
                   with_edge && fx2 < b.x2 - 1 && fy2 < b.y2);
}

void open_panel(Panel& panel, int x, int y, SavedArea& slot) {
    const PanelItem& back = panel.items[0];
    const Box b = clamp_to_screen(x + back.x1, y + back.y1, x + back.x2, y + back.y2);
    save_area(b, slot);
    draw_panel(panel, x, y);
}

void close_popup(int x1, int y1, const SavedArea& slot) {
    if (slot) bgi::putimage(x1, y1, slot.get(), bgi::COPY_PUT);
}

} // namespace ui
