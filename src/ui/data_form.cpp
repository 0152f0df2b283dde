/*
 * Places, styles, draws and runs a data form held in a Panel. The caller sets the items and their
 * styles, then calls draw_form and run_form. draw_form leaves the frame colours changed for the
 * time the form is in use; run_form puts the light one back to 15 and releases the panel when F10
 * ends the loop.
 */
#include "ui/data_form.hpp"

#include "machine/graphics.hpp"
#include "platform/scoped_value.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/menu_loop.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"

namespace ui {

using namespace text::literals;

namespace {
constexpr const char* F10_NOTE = "Если Вы закончили ввод параметров, нажмите клавишу^12^bF10"_cp;
// Keys arrive as negative choices, so they cannot be mistaken for the entries, which count from 1.
constexpr int CHOICE_F2 = -2;
constexpr int CHOICE_F10 = -10;
constexpr int CHOICE_CTRL_F10 = -30;
} // namespace

void set_item_rows(Panel& form, std::span<const ItemRow> rows) {
    for (const ItemRow& row : rows) {
        set_panel_item(form, row.index, row.box, row.text_x, row.text_y);
        // A row without text leaves the item's text alone, to be filled in separately.
        if (row.text) form.items[static_cast<size_t>(row.index)].text = text::dup_text(row.text);
    }
}

void use_menu_highlight(Panel& panel) {
    if (ui::display.is_hercules) return;
    const int scheme = ui::display.panel_colour & 15, accent = ui::display.accent_colour & 15;
    // These three are set first, so the exchange below wins when the panel or accent colour is one
    // of them. With panel colour 3 and accent 11, entry 3 becomes 11 and entry 11 becomes 3.
    for (int c : {0, 1, 8}) panel.remap_table[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
    panel.remap_table[static_cast<size_t>(scheme)] = static_cast<uint8_t>(accent);
    panel.remap_table[static_cast<size_t>(accent)] = static_cast<uint8_t>(scheme);
}

Box panel_item_box(const Panel& panel, int index) {
    const PanelItem& item = panel.items[static_cast<size_t>(index)];
    return video::moved(item.box, panel.origin_x, panel.origin_y);
}

void place_f10_note(Panel& form, int f10_item, int y1, int y2, int text_y) {
    const int w = text::text_width(text::tr(F10_NOTE));
    // Centred about x 300 with 20 pixels to spare on both sides: a note 200 wide starts at 200 in
    // a box from 180 to 419.
    set_panel_item(form, f10_item, {280 - w / 2, y1, 319 + w / 2, y2}, 300 - w / 2, text_y);
    form.items[static_cast<size_t>(f10_item)].text = text::dup_text(text::tr(F10_NOTE));
}

void style_form_items(Panel& form, int introduction_item, int f10_item) {
    for (int i = 0; i <= form.last_item; ++i) {
        PanelItem& item = form.items[static_cast<size_t>(i)];
        // Entry n has its label in item n, so items 1 to entry_count are labels. The plaque test
        // comes first and decides the frame style if both hold.
        const bool plaque = i == 0 || i == introduction_item || i == f10_item;
        const bool label = i >= 1 && i <= form.entry_count;
        item.frame_style = plaque ? 7 : label ? 8 : 0;
        item.text_colour = label ? 1 : 0;
        item.fill_colours = static_cast<uint8_t>(ui::display.panel_colour);
        item.frame_colour = 0;
    }
}

void draw_form(Panel& form, int x, int y, int height) {
    bgi::cleardevice();
    draw_screen_plaque({x, y, x + 599, y + height});
    video::frame_light_colour = ui::display.accent_colour;
    video::frame_dark_colour = 8;
    // the plaque shows through the boxes of its own colour
    const platform::ScopedValue see_through(text::SenFona, true);
    draw_panel(form, x, y);
}

void run_form(Panel& form, const FormActions& actions) {
    // Returning true ends the loop, false keeps the form running. enter and calculator are called
    // unchecked and must be set; ctrl_f10 may be null. A choice that matches no branch is ignored.
    run_menu(form, MenuLight::Accent, [&](int choice) {
        if (choice == CHOICE_F2) {
            actions.calculator(form, actions.calculator_item);
        } else if (choice == CHOICE_CTRL_F10) {
            if (actions.ctrl_f10) actions.ctrl_f10(form);
        } else if (choice == CHOICE_F10) {
            return true; // every stored value already lies in its range
        } else if (choice >= 1 && choice <= form.entry_count) {
            actions.enter(form, choice);
        }
        return false;
    });
    video::frame_light_colour = 15;
    release_panel(form);
}

} // namespace ui
