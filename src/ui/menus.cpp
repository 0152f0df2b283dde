/*
 * Turns keys into a choice on a panel that is already drawn, moving the highlight by redrawing
 * single items. The sign of panel.current carries the state between calls: positive means that
 * entry is highlighted, negative that Esc took its highlight away. restore_highlight brings it
 * back by feeding keys through the queue to choose_entry itself.
 */
#include "ui/menus.hpp"

#include "platform/keys.hpp"
#include "platform/scoped_value.hpp"
#include "text/boxes.hpp"
#include "text/line_buffer.hpp"
#include "ui/keyboard.hpp"
#include "video/frames.hpp"
#include "video/video_state.hpp"

namespace ui {

namespace {
constexpr int FUNCTION_KEYS = 10; // F1..F10, and with Ctrl
} // namespace

namespace {

// The pressed look of an entry with frame style 8 or 9, in its own fill colours.
void press_entry(const Panel& panel, int index) {
    const PanelItem& item = panel.items[static_cast<size_t>(index)];
    if (item.frame_style != 8 && item.frame_style != 9) return;
    const auto [solid, dither] = text::split_fill(item.fill_colours);
    video::flash_solid = static_cast<int16_t>(solid);
    video::flash_dither = video::vs.remap_table[dither & 15];
    // Remapping is held off so the frame is drawn in the item's own colours; both scoped values
    // return to their former state on leaving.
    const platform::ScopedValue no_remap(video::vs.remap_on, int16_t{0});
    const platform::ScopedValue flash(video::frame_flash, int16_t{1});
    const int x = panel.origin_x, y = panel.origin_y;
    video::draw_frame(video::moved(item.box, x, y), item.frame_style, item.frame_colour);
}

void move_highlight(Panel& panel, int target) {
    // After Esc current is negative and its entry already drawn plain, so there is nothing to take
    // back.
    if (panel.current > 0) draw_panel_item(panel, panel.current, false);
    draw_panel_item(panel, target, true);
    panel.current = static_cast<int8_t>(target);
}

const std::vector<int8_t>* nav_of(const Panel& panel, uint8_t scan) {
    switch (scan) {
    case platform::SCAN_UP:
        return &panel.nav_up;
    case platform::SCAN_LEFT:
        return &panel.nav_left;
    case platform::SCAN_RIGHT:
        return &panel.nav_right;
    case platform::SCAN_DOWN:
        return &panel.nav_down;
    default:
        return nullptr;
    }
}

} // namespace

void choose_entry(Panel& panel, int& result) {
    if (panel.entry_count == 0) {
        result = CHOICE_ESC;
        return;
    }
    const platform::ScopedValue mask(video::vs.mono_mask, panel.mono_mask);
    const platform::ScopedValue area(text::text_area);
    // Unlike the mono mask and the text area, the remap table is not put back on return.
    video::vs.remap_table = panel.remap_table;
    for (;;) {
        const KeyEvent key = read_key_event();
        if (key.character == 0) {
            const uint8_t scan = key.scan;
            if (scan >= platform::SCAN_F1 && scan < platform::SCAN_F1 + FUNCTION_KEYS) {
                // F3 has scan code SCAN_F1 + 2 and gives -1 - 2 = -3.
                result = CHOICE_F1 - (scan - platform::SCAN_F1); // 0x3A - scan
                break;
            }
            if (scan >= platform::SCAN_CTRL_F1 && scan < platform::SCAN_CTRL_F1 + FUNCTION_KEYS) {
                result = CHOICE_CTRL_F1 - (scan - platform::SCAN_CTRL_F1); // 0x49 - scan
                break;
            }
            int target = 0;
            if (scan == platform::SCAN_HOME) {
                target = 1;
            } else if (scan == platform::SCAN_END) {
                target = panel.entry_count;
            } else if (const auto* nav = nav_of(panel, scan)) {
                // After Esc the tables are not consulted: with current at -3, any cursor key gives
                // target 3 and lights entry 3 again.
                target = panel.current > 0 ? (*nav)[static_cast<size_t>(panel.current - 1)]
                                           : -panel.current;
            } else {
                continue; // other extended keys
            }
            if (target == panel.current) continue;
            // A negative table value ends the choice and becomes the result, with the highlight
            // left where it was.
            if (target < 0) {
                result = target;
                break;
            }
            move_highlight(panel, target);
            continue;
        }
        if (key.character == KEY_ENTER) {
            result = panel.current;
            if (panel.current > 0) press_entry(panel, panel.current);
            break;
        }
        if (key.character == KEY_TAB) {
            result = CHOICE_TAB;
            break;
        }
        if (key.character == KEY_ESC) {
            result = CHOICE_ESC;
            if (panel.current > 0) {
                draw_panel_item(panel, panel.current, false);
                // The negated number remembers the entry for the next cursor key or
                // restore_highlight.
                panel.current = static_cast<int8_t>(-panel.current);
            }
            break;
        }
    }
}

void restore_highlight(Panel& panel) {
    if (panel.current > 0 || panel.entry_count == 0) return;
    // The queue hands out the last push first: the cursor key turns current positive and redraws
    // the entry, then Enter ends choose_entry. Without the Enter the call would wait for the
    // keyboard.
    push_pending_key(KEY_ENTER, 0);
    push_pending_key(0, platform::SCAN_RIGHT); // read first
    int ignored = 0;
    choose_entry(panel, ignored);
}

} // namespace ui
