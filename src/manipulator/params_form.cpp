#include "manipulator/params_form.hpp"

#include "formula/calculator.hpp"
#include "manipulator/d_range.hpp"
#include "manipulator/params.hpp"
#include "manipulator/task.hpp"
#include "manipulator/value_entry.hpp"
#include "platform/graphics.hpp"
#include "text/boxes.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/help.hpp"
#include "ui/menus.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"

#include <array>
#include <cstdio>

namespace manipulator {

using namespace text::literals;

namespace {

// ---- The form's items ---------------------------------------------------------------

// Where a text line of an item starts. The Part of the form gives no text y: a framed
// item and a value centre their 22-row text line in the box (as the editor centres its
// line in its field); a frameless caption puts the top of its capitals (row 8 of the
// line) on the box's top row, so that its box holds exactly its lines.
struct ItemRow {
    int index;
    int16_t x1, y1, x2, y2;
    int16_t text_x, text_y;
    const char* text; // labels and values are filled in from their own tables
};

constexpr const char* INTRODUCTION =
    "\tВыбирая соответствующие поля меню, введите параметры\nвашего^10манипулятора.^12Если^9"
    "заданное^10по^9умолчанию^10значение\nВас устраивает, то заменять его не нужно.\n"_cp;

// Item 24 (the F10 note) is placed from its text's width; item 39 is not used by the form
// and stays an empty box of no size.
constexpr std::array<ItemRow, 38> ITEM_ROWS = {{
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
constexpr std::array<int8_t, 14> NAV_UP = {1, 1, 2, 4, 5, 6, 4, 6, 7, 8, 9, 10, 3, 13};
constexpr std::array<int8_t, 14> NAV_RIGHT = {4, 4, 7, 5, 6, 7, 8, 9, 10, 11, 12, 14, 11, 14};
constexpr std::array<int8_t, 14> NAV_DOWN = {2, 3, 13, 7, 8, 8, 9, 10, 11, 12, 14, 14, 14, 4};

// ---- The form's loop ----------------------------------------------------------------

// Field 9 (x_D0) or 10 (y_D0) while a range of the varied coordinate is active: that
// range's bounds instead of the table's.
ParamBounds bounds_of(int n) {
    ParamBounds b = PARAM_BOUNDS[static_cast<size_t>(n)];
    if (d_range_active && n == varied_field()) {
        const DRange& r = varied_range();
        b.lower = r.lower_min;
        b.upper = r.upper_max;
    }
    return b;
}

void enter_param(ui::Panel& panel, int n) {
    const ParamBounds b = bounds_of(n);
    const ui::Box area = panel_item_box(panel, ENTRY_AREA_ITEM);
    const double value = enter_value(
        {area.x1, area.y1, area.x2, area.y2, b.lower, b.upper, NumberKind::Real, MESSAGES_FITTED});
    ui::redraw_panel_item(panel, ENTRY_AREA_ITEM);
    set_manipulator_param(panel, n, value);
}

} // namespace

int params_form_x() {
    return app::display.centre_x - 300;
}

void build_params_panel(ui::Panel& panel) {
    ui::create_panel(panel, FORM_ENTRIES, FORM_ITEMS);
    use_menu_highlight(panel);
    for (const ItemRow& row : ITEM_ROWS) {
        ui::set_panel_item(panel, row.index, row.x1, row.y1, row.x2, row.y2, row.text_x,
                           row.text_y);
        ui::PanelItem& item = panel.items[static_cast<size_t>(row.index)];
        if (row.text) item.text = ui::dup_text(row.text);
    }
    place_f10_note(panel, F10_NOTE_ITEM, F10_NOTE_Y1, F10_NOTE_Y2, F10_NOTE_TEXT_Y);
    for (int n = 1; n <= FORM_ENTRIES; ++n) {
        panel.items[static_cast<size_t>(n)].text =
            ui::dup_text(FIELD_LABELS[static_cast<size_t>(n)]);
        panel.items[static_cast<size_t>(n + VALUE_ITEM_OFFSET)].text =
            ui::dup_text(format_param_field(param_field(n)).c_str());
        const auto k = static_cast<size_t>(n - 1);
        panel.nav_left[k] = NAV_LEFT[k];
        panel.nav_up[k] = NAV_UP[k];
        panel.nav_right[k] = NAV_RIGHT[k];
        panel.nav_down[k] = NAV_DOWN[k];
    }
    style_form_items(panel, CALCULATOR_ITEM, F10_NOTE_ITEM);
}

std::string format_param_field(double value) {
    char number[64];
    std::snprintf(number, sizeof number, "%#4.3lf", value);
    return std::string("#_") + number + "#_";
}

void set_manipulator_param(ui::Panel& panel, int n, double value) {
    param_field(n) = value;
    if (n == 14) params.sample_step = params.tau / 100;
    panel.items[static_cast<size_t>(n + VALUE_ITEM_OFFSET)].text =
        ui::dup_text(format_param_field(value).c_str());
    ui::redraw_panel_item(panel, n + VALUE_ITEM_OFFSET);
}

void use_menu_highlight(ui::Panel& panel) {
    if (app::display.is_hercules) return;
    const int scheme = app::display.panel_colour & 15, accent = app::display.accent_colour & 15;
    for (int c : {0, 1, 8}) panel.remap_table[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
    panel.remap_table[static_cast<size_t>(scheme)] = static_cast<uint8_t>(accent);
    panel.remap_table[static_cast<size_t>(accent)] = static_cast<uint8_t>(scheme);
}

ui::Box panel_item_box(const ui::Panel& panel, int index) {
    const ui::PanelItem& item = panel.items[static_cast<size_t>(index)];
    return {panel.origin_x + item.x1, panel.origin_y + item.y1, panel.origin_x + item.x2,
            panel.origin_y + item.y2};
}

void run_form_calculator(ui::Panel& panel, int calculator_item) {
    const ui::Box b = panel_item_box(panel, calculator_item);
    if (task_variables.size() < 10) init_formula_variables();
    formula::run_calculator(b.x1, b.y1, b.x2, b.y2, task_variables, task_values);
    video::frame_light_colour = app::display.accent_colour;
    ui::redraw_panel_item(panel, calculator_item);
}

// ---- What the data forms share ----

namespace {
constexpr const char* F10_NOTE = "Если Вы закончили ввод параметров, нажмите клавишу^12^bF10"_cp;
constexpr int CHOICE_F2 = -2;
constexpr int CHOICE_F10 = -10;
constexpr int CHOICE_CTRL_F10 = -30;
} // namespace

void place_f10_note(ui::Panel& form, int f10_item, int y1, int y2, int text_y) {
    const int w = text::text_width(F10_NOTE);
    ui::set_panel_item(form, f10_item, 280 - w / 2, y1, 319 + w / 2, y2, 300 - w / 2, text_y);
    form.items[static_cast<size_t>(f10_item)].text = ui::dup_text(F10_NOTE);
}

void style_form_items(ui::Panel& form, int introduction_item, int f10_item) {
    for (int i = 0; i <= form.last_item; ++i) {
        ui::PanelItem& item = form.items[static_cast<size_t>(i)];
        const bool plaque = i == 0 || i == introduction_item || i == f10_item;
        const bool label = i >= 1 && i <= form.entry_count;
        item.frame_style = plaque ? 7 : label ? 8 : 0;
        item.text_colour = label ? 1 : 0;
        item.fill_colours = static_cast<uint8_t>(app::display.panel_colour);
        item.frame_colour = 0;
    }
}

void draw_form(ui::Panel& form, int x, int y, int height) {
    bgi::cleardevice();
    text::draw_plaque(x, y, x + 599, y + height, 7, 0, app::display.panel_colour, 0, 13, 9,
                      app::display.accent_colour, 8);
    video::frame_light_colour = app::display.accent_colour;
    video::frame_dark_colour = 8;
    text::SenFona = true; // the plaque shows through the boxes of its own colour
    ui::draw_panel(form, x, y);
    text::SenFona = false;
}

void run_form(ui::Panel& form, int calculator_item, void (*enter)(ui::Panel&, int),
              void (*ctrl_f10)(ui::Panel&)) {
    for (;;) {
        int choice = 0;
        video::frame_light_colour = app::display.accent_colour;
        ui::choose_entry(form, choice);
        if (choice == ui::CHOICE_ESC) {
            ui::restore_highlight(form);
        } else if (choice == ui::CHOICE_F1) {
            video::frame_light_colour = 15;
            ui::open_help();
        } else if (choice == CHOICE_F2) {
            run_form_calculator(form, calculator_item);
        } else if (choice == CHOICE_CTRL_F10) {
            if (ctrl_f10) ctrl_f10(form);
        } else if (choice == CHOICE_F10) {
            break; // every stored value already lies in its range
        } else if (choice >= 1 && choice <= form.entry_count) {
            enter(form, choice);
        }
    }
    video::frame_light_colour = 15;
    ui::release_panel(form);
}

void edit_manipulator_params(ui::Panel& panel) {
    build_params_panel(panel);
    draw_form(panel, params_form_x(), 0, 347);
    run_form(panel, CALCULATOR_ITEM, enter_param,
             [](ui::Panel& form) { edit_d_range(form, CALCULATOR_ITEM, ENTRY_AREA_ITEM); });
}

} // namespace manipulator
