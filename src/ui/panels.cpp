#include "ui/panels.hpp"

#include "manipulator/d_range.hpp"
#include "platform/graphics.hpp"
#include "text/boxes.hpp"
#include "text/line_buffer.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "video/video_state.hpp"

namespace ui {

using namespace text::literals;

HeapText variant_label;
int variant_label_width = 0;

namespace {

// The settings a panel changes while it is drawn.
struct SavedSettings {
    uint16_t mono_mask;
    text::TextArea area;
};

SavedSettings install(const Panel& panel) {
    const SavedSettings saved{video::vs.mono_mask, text::text_area};
    video::vs.mono_mask = panel.mono_mask;
    video::vs.remap_table = panel.remap_table;
    return saved;
}

void restore(const SavedSettings& saved) {
    video::vs.mono_mask = saved.mono_mask;
    text::text_area = saved.area; // the line step with it
}

} // namespace

void create_panel(Panel& panel, int entry_count, int item_count) {
    panel = Panel{};
    panel.last_item = static_cast<uint8_t>(item_count - 1);
    panel.entry_count = static_cast<uint8_t>(entry_count);
    panel.current = 1;
    panel.remap_table = PANEL_REMAP;
    panel.items.resize(static_cast<size_t>(item_count));
    if (entry_count > 0) {
        for (auto* nav : {&panel.nav_left, &panel.nav_up, &panel.nav_right, &panel.nav_down})
            nav->assign(static_cast<size_t>(entry_count), 0);
    }
}

void set_panel_item(Panel& panel, int index, int x1, int y1, int x2, int y2, int text_x,
                    int text_y) {
    if (index < 0 || index > panel.last_item || panel.items.empty()) return;
    PanelItem& item = panel.items[static_cast<size_t>(index)];
    item.x1 = static_cast<int16_t>(x1);
    item.y1 = static_cast<int16_t>(y1);
    item.x2 = static_cast<int16_t>(x2);
    item.y2 = static_cast<int16_t>(y2);
    item.text_x = static_cast<int16_t>(text_x);
    item.text_y = static_cast<int16_t>(text_y);
}

void draw_panel_item(const Panel& panel, int index, bool highlighted) {
    const PanelItem& item = panel.items[static_cast<size_t>(index)];
    const int x = panel.origin_x, y = panel.origin_y;
    text::text_area.line_step = item.line_step;
    video::vs.remap_on = highlighted ? 1 : 0;
    text::EligiKampon(x + item.x1, y + item.y1, x + item.x2, y + item.y2, x + item.text_x,
                      y + item.text_y, item.text ? item.text.get() : "", item.frame_style,
                      item.text_colour, item.fill_colours, item.frame_colour);
    video::vs.remap_on = 0;
}

void draw_panel(Panel& panel, int x, int y) {
    const SavedSettings saved = install(panel);
    panel.origin_x = static_cast<int16_t>(x);
    panel.origin_y = static_cast<int16_t>(y);
    text::background_colours = panel.items[0].fill_colours;
    // Background items first, so that the entries lie on top of them.
    for (int i = 0; i <= panel.last_item; ++i)
        if (i == 0 || i > panel.entry_count) draw_panel_item(panel, i, false);
    for (int i = 1; i <= panel.entry_count && i <= panel.last_item; ++i)
        draw_panel_item(panel, i, i == panel.current);
    restore(saved);
}

void redraw_panel_item(Panel& panel, int index) {
    if (index < 1 || index > panel.last_item) return;
    const SavedSettings saved = install(panel);
    draw_panel_item(panel, index, index == panel.current);
    restore(saved);
}

void release_panel(Panel& panel) {
    panel = Panel{};
}

void set_variant_label(const char* name) {
    HeapText label = dup_text("Вариант "_cp);
    append_text(label, name);
    variant_label = std::move(label);
    variant_label_width = text::text_width(variant_label.get());
    manipulator::d_range_active = false;
}

} // namespace ui
