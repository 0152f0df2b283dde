#include "manipulator/d_range.hpp"

#include "formula/value_entry.hpp"
#include "manipulator/form_calculator.hpp"
#include "manipulator/params.hpp"
#include "manipulator/variant_layout.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/data_form.hpp"
#include "ui/menu_loop.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace manipulator {

std::array<DRange, 2> d_ranges{};
bool d_range_active = false;

using namespace text::literals;

namespace {

// Items of the range form: 1 the lower bound's label, 2 the upper's, 3 the way out, 4 and
// 5 the two values.
constexpr int RANGE_ITEMS = 6, RANGE_ENTRIES = 3;
constexpr int LOWER_ITEM = 1, UPPER_ITEM = 2, EXIT_ITEM = 3;
constexpr int LOWER_VALUE_ITEM = 4, UPPER_VALUE_ITEM = 5;
constexpr int RANGE_HEIGHT = 51;        // the form's top stands at maxy - 51
constexpr int RANGE_MESSAGE_HALF = 160; // its messages span centre x -160 .. +160
constexpr int CHOICE_F2 = -2;

struct RangeRow {
    int index;
    ui::Box box;
    int16_t text_x, text_y;
    const char* text_x_varied; // the text when x_D0 is varied
    const char* text_y_varied; // when y_D0 is
};
// Item 0 spans the screen's width; the texts' line is centred in the 22-row boxes.
constexpr std::array<RangeRow, 5> RANGE_ROWS = {{
    {1, 40, 14, 143, 36, 51, 14, "x#<D#=(0)#>нижн#=^5="_cp, "y#<D#=(0)#>нижн#=^5="_cp},
    {4, 149, 14, 239, 36, 149, 14, "", ""},
    {2, 270, 14, 373, 36, 281, 14, "x#<D#=(0)#>верх#=^5="_cp, " y#<D#=(0)#>верх#=^5="_cp},
    {5, 379, 14, 469, 36, 379, 14, "", ""},
    {3, 500, 14, 582, 36, 515, 14, "^bВ^d^1ыход"_cp, "^bВ^d^1ыход"_cp},
}};

std::string format_range_value(double value) {
    char number[64];
    std::snprintf(number, sizeof number, "%#6.5lf", value);
    return std::string("#_") + number + "#_";
}

void set_range_value(ui::Panel& p, int item, double value) {
    p.items[static_cast<size_t>(item)].text = text::dup_text(format_range_value(value).c_str());
}

void build_range_panel(ui::Panel& p, bool varied_x, const DRange& r) {
    ui::create_panel(p, RANGE_ENTRIES, RANGE_ITEMS);
    ui::use_menu_highlight(p);
    ui::set_panel_item(p, 0, {0, 0, ui::display.max_x, RANGE_HEIGHT}, 0, 0);
    p.items[0].frame_style = 7;
    for (const RangeRow& row : RANGE_ROWS) {
        const char* const text = text::tr(varied_x ? row.text_x_varied : row.text_y_varied);
        int text_x = row.text_x;
        if (platform::english() && row.index == EXIT_ITEM) // the shorter word centred in its box
            text_x = (row.box.x1 + row.box.x2 - text::text_width(text)) / 2;
        ui::set_panel_item(p, row.index, row.box, text_x, row.text_y);
        ui::PanelItem& item = p.items[static_cast<size_t>(row.index)];
        item.text = text::dup_text(text);
        const bool entry = row.index <= RANGE_ENTRIES;
        item.frame_style = entry ? 8 : 0;
        item.text_colour = row.index == LOWER_ITEM || row.index == UPPER_ITEM ? 1 : 0;
    }
    for (ui::PanelItem& item : p.items) {
        item.fill_colours = static_cast<uint8_t>(ui::display.panel_colour);
        item.frame_colour = 0;
    }
    set_range_value(p, LOWER_VALUE_ITEM, r.lower);
    set_range_value(p, UPPER_VALUE_ITEM, r.upper);
    for (int k = 1; k <= RANGE_ENTRIES; ++k) { // Left and Right go round, Up and Down stay
        const auto i = static_cast<size_t>(k - 1);
        p.nav_left[i] = static_cast<int8_t>(k == 1 ? RANGE_ENTRIES : k - 1);
        p.nav_right[i] = static_cast<int8_t>(k == RANGE_ENTRIES ? 1 : k + 1);
        p.nav_up[i] = p.nav_down[i] = static_cast<int8_t>(k);
    }
}

// One bound typed in the parameter form's entry area; the value item shows it.
void enter_bound(ui::Panel& form, int entry_item, ui::Panel& p, int value_item, double& bound,
                 double lower, double upper) {
    const ui::Box area = ui::panel_item_box(form, entry_item);
    bound =
        formula::enter_value({area, lower, upper, formula::NumberKind::Real, RANGE_MESSAGE_HALF});
    ui::redraw_panel_item(form, entry_item);
    set_range_value(p, value_item, bound);
    ui::redraw_panel_item(p, value_item);
}

} // namespace

int varied_field() {
    return current_layout.varied_x ? 9 : 10;
}

DRange& varied_range() {
    return d_ranges[current_layout.varied_x ? 0 : 1];
}

void edit_d_range(ui::Panel& form, int calculator_item, int entry_item) {
    const double v = param_field(varied_field());
    DRange& r = varied_range();
    if (!d_range_active) { // a new range: both ends at the coordinate
        r.lower = r.upper = v;
        // Never beyond the reach of a range opened inside the form's own bounds: ranges
        // opened one after another cannot walk the coordinate further, so every value the
        // form takes is one a data file may hold.
        const task::ParamBounds& b = task::PARAM_BOUNDS[static_cast<size_t>(varied_field())];
        r.lower_min = std::max(v - D_RANGE_REACH, b.lower - D_RANGE_REACH);
        r.upper_max = std::min(v + D_RANGE_REACH, b.upper + D_RANGE_REACH);
    }
    ui::Panel p;
    build_range_panel(p, current_layout.varied_x != 0, r);
    const int top = ui::display.max_y - RANGE_HEIGHT;
    ui::SavedArea under;
    video::frame_light_colour = ui::display.accent_colour;
    video::frame_dark_colour = 8;
    ui::open_panel(p, 0, top, under);
    ui::run_menu(p, ui::MenuLight::Accent, [&](int choice) {
        if (choice == CHOICE_F2) {
            run_form_calculator(form, calculator_item);
        } else if (choice == LOWER_ITEM) {
            enter_bound(form, entry_item, p, LOWER_VALUE_ITEM, r.lower, r.lower_min, v);
        } else if (choice == UPPER_ITEM) {
            enter_bound(form, entry_item, p, UPPER_VALUE_ITEM, r.upper, v, r.upper_max);
        }
        return choice == EXIT_ITEM;
    });
    ui::close_popup(0, ui::clamp_to_screen({0, top, ui::display.max_x, top + RANGE_HEIGHT}).y1,
                    under);
    ui::release_panel(p);
    d_range_active = r.lower < r.upper;
}

} // namespace manipulator
