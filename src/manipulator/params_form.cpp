/*
 * Shows the fourteen parameters as labelled values and lets the user change them one at a time.
 * The panel is built from the global record, drawn, and then handed to the form loop, which calls
 * back for a value entry, the calculator or the range form. An entered value goes straight into
 * the record and its item is redrawn, so the record and the screen stay in step and there is no
 * separate step of accepting the form. The active range of D's coordinate, kept outside this form,
 * widens or moves the limits of that one field.
 */
#include "manipulator/params_form.hpp"

#include "formula/value_entry.hpp"
#include "machine/graphics.hpp"
#include "manipulator/d_range.hpp"
#include "manipulator/form_calculator.hpp"
#include "manipulator/params.hpp"
#include "manipulator/task.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/data_form.hpp"
#include "ui/help.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"

#include <array>
#include <cstdio>

namespace manipulator {

using namespace text::literals;

namespace {

// ---- The form's items ---------------------------------------------------------------

constexpr const char* INTRODUCTION =
    "\tВыбирая соответствующие поля меню, введите параметры\nвашего^10манипулятора.^12Если^9"
    "заданное^10по^9умолчанию^10значение\nВас устраивает, то заменять его не нужно.\n"_cp;

// Item 24 (the F10 note) is placed from its text's width; item 39 is not used by the form
// and stays an empty box of no size.
constexpr std::array<ui::ItemRow, 38> ITEM_ROWS = {{
    {0, 0, 0, 599, 347, 70, 0, ""},
    {15, 49, 16, 550, 65, 69, 16, INTRODUCTION},
    {16, 24, 79, 152, 87, 24, 71, "Размеры звеньев^2:"_cp},
    {17, 210, 79, 544, 87, 210, 71, "Начальные значения углов поворота звеньев^2:"_cp},
    {1, 50, 94, 97, 114, 60, 93, nullptr},
    {2, 50, 117, 97, 137, 60, 116, nullptr},
    {3, 50, 140, 97, 160, 60, 139, nullptr},
    {25, 105, 94, 155, 114, 105, 93, nullptr},
    {26, 105, 117, 155, 137, 105, 116, nullptr},
    {27, 105, 140, 155, 160, 105, 139, nullptr},
    {4, 185, 94, 259, 114, 188, 93, nullptr},
    {5, 317, 94, 391, 114, 320, 93, nullptr},
    {6, 449, 94, 523, 114, 452, 93, nullptr},
    {28, 267, 94, 310, 114, 267, 93, nullptr},
    {29, 399, 94, 442, 114, 399, 93, nullptr},
    {30, 531, 94, 574, 114, 531, 93, nullptr},
    {18, 210, 121, 514, 129, 210, 113, "Начальные значения координат схвата M^2:"_cp},
    {7, 208, 135, 285, 155, 211, 134, nullptr},
    {8, 387, 135, 464, 155, 390, 134, nullptr},
    {31, 293, 135, 343, 155, 293, 134, nullptr},
    {32, 472, 135, 522, 155, 472, 134, nullptr},
    {19, 210, 162, 513, 170, 210, 154, "Начальные значения координат детали D^2:"_cp},
    {9, 208, 176, 285, 196, 211, 175, nullptr},
    {10, 387, 176, 464, 196, 390, 175, nullptr},
    {33, 293, 176, 343, 196, 293, 175, nullptr},
    {34, 472, 176, 522, 196, 472, 175, nullptr},
    {20, 210, 203, 513, 211, 210, 195, "Начальные компоненты скорости точки D^2:"_cp},
    {11, 208, 217, 285, 238, 211, 217, nullptr},
    {12, 387, 217, 464, 238, 390, 217, nullptr},
    {35, 293, 217, 343, 238, 293, 217, nullptr},
    {36, 472, 217, 522, 238, 472, 217, nullptr},
    {21, 38, 168, 155, 213, 38, 160,
     "  Относительная\nточность совме-\nщения схвата M\nи детали D^2:"_cp},
    {13, 50, 218, 97, 238, 60, 217, nullptr},
    {37, 105, 218, 155, 238, 105, 217, nullptr},
    {22, 24, 251, 184, 259, 24, 243, "Время моделирования^2:"_cp},
    {14, 50, 267, 97, 287, 60, 266, nullptr},
    {38, 105, 267, 155, 287, 105, 266, nullptr},
    {23, 280, 246, 456, 301, 302, 249, ""},
}};
// The rows with their texts in the language of the screens.
std::array<ui::ItemRow, ITEM_ROWS.size()> shown_rows() {
    // Works on a copy because the table is constant. Null texts are the labels and values that
    // build_params_panel fills in later, and empty ones have nothing to translate, so both pass
    // unchanged.
    std::array<ui::ItemRow, ITEM_ROWS.size()> rows = ITEM_ROWS;
    for (ui::ItemRow& row : rows)
        if (row.text && *row.text) row.text = text::tr(row.text);
    return rows;
}
constexpr int F10_NOTE_ITEM = 24;
constexpr int16_t F10_NOTE_Y1 = 311, F10_NOTE_Y2 = 331, F10_NOTE_TEXT_Y = 310;

// The labels of fields 1..14 (entry 0 unused).
constexpr std::array<const char*, 15> FIELD_LABELS = {
    "",
    "r#<1#=^5="_cp,
    "r#<2#=^5="_cp,
    "r#<3#=^5="_cp,
    " #f#<1#=(0)^5="_cp,
    " #f#<2#=(0)^5="_cp,
    " #f#<3#=(0)^5="_cp,
    " x#<M#=(0)^5="_cp,
    " y#<M#=(0)^5="_cp,
    " x#<D#=(0)^5="_cp,
    " y#<D#=(0)^5="_cp,
    " v#<Dx#=(0)^5="_cp,
    " v#<Dy#=(0)^5="_cp,
    "#d ="_cp,
    "#t ="_cp,
};

// The neighbours of entries 1..14, column by column as the form's table gives them.
constexpr std::array<int8_t, 14> NAV_LEFT = {1, 2, 3, 1, 4, 5, 3, 7, 13, 9, 13, 11, 13, 14};
// Entry n stands at index n - 1 in these four tables, and a neighbour equal to n itself keeps the
// light where it is. Up from field 13 goes to 3 and from 14 to 13.
constexpr std::array<int8_t, 14> NAV_UP = {1, 1, 2, 4, 5, 6, 4, 6, 7, 8, 9, 10, 3, 13};
// Right from field 1 runs through 4 to 12 in turn and ends on 14, which has itself as its
// neighbour.
constexpr std::array<int8_t, 14> NAV_RIGHT = {4, 4, 7, 5, 6, 7, 8, 9, 10, 11, 12, 14, 11, 14};
// Down from field 14 goes round to 4, not to 1.
constexpr std::array<int8_t, 14> NAV_DOWN = {2, 3, 13, 7, 8, 8, 9, 10, 11, 12, 14, 14, 14, 4};

// ---- The form's loop ----------------------------------------------------------------

// Field 9 (x_D0) or 10 (y_D0) while a range of the varied coordinate is active: that
// range's bounds instead of the table's.
ui::FieldBounds bounds_of(int n) {
    ui::FieldBounds b = task::PARAM_BOUNDS[static_cast<size_t>(n)];
    // The limits are the reach stored when the range was opened, not the two ends typed by the
    // user. A range opened at 1, inside the table's bounds, lets the field take -3 to 5. The other
    // coordinate of D keeps the table's bounds.
    if (d_range_active && n == varied_field()) {
        const DRange& r = varied_range();
        b.lower = r.lower_min;
        b.upper = r.upper_max;
    }
    return b;
}

void enter_param(ui::Panel& panel, int n) {
    const ui::FieldBounds b = bounds_of(n);
    const ui::Box area = ui::panel_item_box(panel, ENTRY_AREA_ITEM);
    const double value = formula::enter_value(
        {area, b.lower, b.upper, formula::NumberKind::Real, formula::MESSAGES_FITTED});
    // The entry box stood over this item, so the item is drawn again before the new value is
    // shown.
    ui::redraw_panel_item(panel, ENTRY_AREA_ITEM);
    set_manipulator_param(panel, n, value);
}

} // namespace

// 300 is half of the 599 wide item 0, rounded up: with the centre at 320 the form spans 20 to 619.
int params_form_x() {
    return ui::display.centre_x - 300;
}

// The order matters: create_panel comes first because the later calls fill its items, and
// set_item_rows comes before the loop because its rows carry null texts for the labels and values,
// which the loop then replaces.
void build_params_panel(ui::Panel& panel) {
    ui::create_panel(panel, FORM_ENTRIES, FORM_ITEMS);
    ui::use_menu_highlight(panel);
    ui::set_item_rows(panel, shown_rows());
    ui::place_f10_note(panel, F10_NOTE_ITEM, F10_NOTE_Y1, F10_NOTE_Y2, F10_NOTE_TEXT_Y);
    for (int n = 1; n <= FORM_ENTRIES; ++n) {
        panel.items[static_cast<size_t>(n)].text =
            text::dup_text(FIELD_LABELS[static_cast<size_t>(n)]);
        // The formatted string is a temporary that ends with this statement, so the item gets the
        // result of dup_text and not the c_str() pointer.
        panel.items[static_cast<size_t>(n + VALUE_ITEM_OFFSET)].text =
            text::dup_text(format_param_field(param_field(n)).c_str());
        const auto k = static_cast<size_t>(n - 1);
        panel.nav_left[k] = NAV_LEFT[k];
        panel.nav_up[k] = NAV_UP[k];
        panel.nav_right[k] = NAV_RIGHT[k];
        panel.nav_down[k] = NAV_DOWN[k];
    }
    ui::style_form_items(panel, CALCULATOR_ITEM, F10_NOTE_ITEM);
}

std::string format_param_field(double value) {
    char number[64];
    // Three decimals are for display only: 0.12345 shows as 0.123 while the record keeps the full
    // value. The size given to snprintf cuts a very long number instead of overrunning the buffer.
    std::snprintf(number, sizeof number, "%#4.3lf", value);
    return std::string("#_") + number + "#_";
}

void set_manipulator_param(ui::Panel& panel, int n, double value) {
    param_field(n) = value;
    // The step is derived from tau and has no field of its own, so it must follow each change
    // here: tau 1.134 gives 0.01134. Writing field 14 through param_field alone would leave the
    // old step.
    if (n == 14) params.sample_step = params.tau / 100;
    panel.items[static_cast<size_t>(n + VALUE_ITEM_OFFSET)].text =
        text::dup_text(format_param_field(value).c_str());
    // Only the value's item is drawn, for field 14 item 38; the label beside it does not change.
    ui::redraw_panel_item(panel, n + VALUE_ITEM_OFFSET);
}

void edit_manipulator_params(ui::Panel& panel) {
    build_params_panel(panel);
    // 347 is the lower edge of item 0, the form's background.
    ui::draw_form(panel, params_form_x(), 0, 347);
    // The lambda fixes the two items that the range form borrows from this one, so its calculator
    // and value entry open in the same places as this form's own.
    ui::run_form(panel, {CALCULATOR_ITEM, enter_param, run_form_calculator, [](ui::Panel& form) {
                             edit_d_range(form, CALCULATOR_ITEM, ENTRY_AREA_ITEM);
                         }});
}

} // namespace manipulator
