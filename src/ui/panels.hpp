// Panels: screens and forms made of boxed texts, some of them menu entries.
#pragma once

#include "text/heap_text.hpp"
#include "ui/popups.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace ui {

struct PanelItem {
    Box box{0, 0, 0, 0}; // relative to the panel's origin
    int16_t text_x = 0, text_y = 0;
    uint8_t line_step = 13;
    text::HeapText text; // none until the builder stores one
    uint8_t frame_style = 0, text_colour = 0, fill_colours = 0, frame_colour = 0;
};

struct Panel {
    uint8_t last_item = 0;
    uint8_t entry_count = 0; // items 1..entry_count are menu entries
    int8_t current = 0;      // the highlighted entry; after Esc its negative
    int16_t origin_x = 0, origin_y = 0;
    uint16_t mono_mask = 0x3333;
    std::array<uint8_t, 16> remap_table{};
    std::vector<PanelItem> items;
    // For entry k at index k - 1: the entry a cursor key leads to; negative values leave the
    // menu with that value.
    std::vector<int8_t> nav_left, nav_up, nav_right, nav_down;
};

// Entry i is 7 - i for i = 0..7 and 23 - i for i = 8..15.
inline constexpr std::array<uint8_t, 16> PANEL_REMAP = {7,  6,  5,  4,  3,  2,  1, 0,
                                                        15, 14, 13, 12, 11, 10, 9, 8};

void create_panel(Panel& panel, int entry_count, int item_count);
void set_panel_item(Panel& panel, int index, const Box& box, int text_x, int text_y);
void draw_panel(Panel& panel, int x, int y);
// The plaque the panels of the menus and forms stand on: frame style 7 in the panel colour,
// its screw heads 13 and 9 in from the corners in the accent colour, their shadows dark grey.
void draw_screen_plaque(const Box& box);
void redraw_panel_item(Panel& panel, int index);
void release_panel(Panel& panel);

// One item at the panel's origin, highlighted or not (the panel's mono mask and remap table
// must be installed).
void draw_panel_item(const Panel& panel, int index, bool highlighted);

// The label of the current variant on the result screens, and its width.
extern text::HeapText variant_label;
extern int variant_label_width;
void set_variant_label(const char* name);

} // namespace ui
