/*
 * Builds and runs the form in which the nine values of the assignment are typed.
 * edit_assignment_data fills the panel, draws it and hands control to ui::run_form, which gets
 * enter_field as the way to change an entry. A typed value passes through set_assignment_value,
 * which keeps the shared assignment data and the text on the screen in step. The field number n
 * ties everything together: label at item n, value at item n + 17, bounds at index n.
 */
#include "assignment/assignment_form.hpp"

#include "assignment/assignment_data.hpp"
#include "formula/value_entry.hpp"
#include "machine/graphics.hpp"
#include "manipulator/form_calculator.hpp"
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

namespace assignment {

using namespace text::literals;

namespace {

// ---- The form's items ---------------------------------------------------------------

// A box centres its 22-row text line; the introduction starts at its box's top as the
// parameter form's does.
constexpr const char* INTRODUCTION =
    "\tВыбирая соот^1ветст^1ву^1ющие поля меню, введите параметры\nдля Вашей задачи.^12Если "
    "заданное по умолчанию значение Вас\nустраивает, то заменять его не нужно.\n"_cp;

// Item 17 (the F10 note) is placed from its text's width.
constexpr std::array<ui::ItemRow, 26> ITEM_ROWS = {{
    {0, 0, 0, 599, 300, 70, 0, ""},
    {10, 49, 16, 550, 65, 69, 16, INTRODUCTION},
    {11, 40, 72, 170, 91, 40, 71, "Группы тел^2:"_cp},
    {1, 50, 92, 97, 112, 60, 91, nullptr},
    {18, 105, 92, 155, 112, 105, 91, nullptr},
    {2, 175, 92, 222, 112, 185, 91, nullptr},
    {19, 230, 92, 280, 112, 230, 91, nullptr},
    {12, 40, 124, 160, 142, 40, 122, "Углы^2:"_cp},
    {3, 50, 143, 97, 163, 60, 142, nullptr},
    {20, 105, 143, 155, 163, 105, 142, nullptr},
    {4, 175, 143, 222, 163, 185, 142, nullptr},
    {21, 230, 143, 280, 163, 230, 142, nullptr},
    {13, 320, 124, 470, 142, 320, 122, "Угловая скорость^2:"_cp},
    {5, 330, 143, 377, 163, 340, 142, nullptr},
    {22, 385, 143, 435, 163, 385, 142, nullptr},
    {14, 40, 173, 246, 191, 40, 171, "Линейные^6размеры^6стержней^2:"_cp},
    {6, 50, 192, 97, 212, 60, 191, nullptr},
    {23, 105, 192, 155, 212, 105, 191, nullptr},
    {15, 320, 173, 500, 191, 320, 171, "Радиусы^2:"_cp},
    {7, 330, 192, 377, 212, 340, 191, nullptr},
    {24, 385, 192, 451, 212, 385, 191, nullptr},
    {8, 50, 223, 97, 243, 60, 222, nullptr},
    {25, 105, 223, 155, 243, 105, 222, nullptr},
    {9, 330, 223, 377, 243, 340, 222, nullptr},
    {26, 385, 223, 451, 243, 385, 222, nullptr},
    {16, 330, 72, 506, 127, 352, 75, ""},
}};
// The rows with their texts in the language of the screens.
std::array<ui::ItemRow, ITEM_ROWS.size()> shown_rows() {
    // The constant table keeps the untranslated texts, and each call translates a copy. Null texts
    // belong to the labels and values that build_assignment_panel fills in later, and they and the
    // empty ones are passed over.
    std::array<ui::ItemRow, ITEM_ROWS.size()> rows = ITEM_ROWS;
    for (ui::ItemRow& row : rows)
        if (row.text && *row.text) row.text = text::tr(row.text);
    return rows;
}
constexpr int16_t F10_NOTE_Y1 = 264, F10_NOTE_Y2 = 284, F10_NOTE_TEXT_Y = 263;

// The labels of fields 1..9 (entry 0 unused).
constexpr std::array<const char*, ASSIGNMENT_FIELDS + 1> FIELD_LABELS = {
    "",
    "A ="_cp,
    "B ="_cp,
    "#a ="_cp,
    "#b ="_cp,
    "#w#<1#= ="_cp,
    "L#<1#= ="_cp,
    "R#<1#= ="_cp,
    "L#<2#= ="_cp,
    "r#<2#= ="_cp,
};

// The neighbours of entries 1..9, column by column as the form's table gives them.
constexpr std::array<int8_t, FORM_ENTRIES> NAV_LEFT = {1, 1, 3, 3, 4, 6, 6, 8, 8};
// Up stops in the top row, where entries 1 and 2 name themselves; from 8 it goes to 6, the length
// above it.
constexpr std::array<int8_t, FORM_ENTRIES> NAV_UP = {1, 2, 1, 2, 2, 3, 5, 6, 7};
// Right follows the field numbers and wraps from 9 to 1, while Left stops at 1.
constexpr std::array<int8_t, FORM_ENTRIES> NAV_RIGHT = {2, 3, 4, 5, 6, 7, 8, 9, 1};
// Down wraps from the bottom row to the top, 8 to 1 and 9 to 2; both angles, 3 and 4, lead to 6.
constexpr std::array<int8_t, FORM_ENTRIES> NAV_DOWN = {3, 4, 6, 6, 7, 8, 9, 1, 2};

// ---- The form's loop ----------------------------------------------------------------

void enter_field(ui::Panel& panel, int n) {
    const ui::FieldBounds& b = ASSIGNMENT_BOUNDS[static_cast<size_t>(n)];
    const ui::Box area = ui::panel_item_box(panel, ENTRY_AREA_ITEM);
    const auto kind =
        n == GROUP_A || n == GROUP_B ? formula::NumberKind::Integer : formula::NumberKind::Real;
    const double value =
        formula::enter_value({area, b.lower, b.upper, kind, formula::MESSAGES_FITTED});
    // The entry box stood over this item, so the item is drawn again before the new value is
    // shown.
    ui::redraw_panel_item(panel, ENTRY_AREA_ITEM);
    set_assignment_value(panel, n, value);
}

} // namespace

// The plaque, item 0, spans x 0 to 599, so starting 300 pixels left of the centre puts it in the
// middle of the screen.
int assignment_form_x() {
    return ui::display.centre_x - 300;
}

// The panel must be created first, as the later steps fill its items. The table of rows covers
// every item but 17, which place_f10_note adds, and the loop then supplies the texts the table
// leaves null.
void build_assignment_panel(ui::Panel& panel) {
    ui::create_panel(panel, FORM_ENTRIES, FORM_ITEMS);
    ui::use_menu_highlight(panel);
    ui::set_item_rows(panel, shown_rows());
    ui::place_f10_note(panel, F10_NOTE_ITEM, F10_NOTE_Y1, F10_NOTE_Y2, F10_NOTE_TEXT_Y);
    for (int n = 1; n <= FORM_ENTRIES; ++n) {
        panel.items[static_cast<size_t>(n)].text =
            text::dup_text(FIELD_LABELS[static_cast<size_t>(n)]);
        panel.items[static_cast<size_t>(n + VALUE_ITEM_OFFSET)].text =
            text::dup_text(format_assignment_field(n, assignment_field(n)).c_str());
        // Items are indexed by field number but neighbours from 0: field 3 has its label at item
        // 3, its value at item 20 and its neighbours at index 2.
        const auto k = static_cast<size_t>(n - 1);
        panel.nav_left[k] = NAV_LEFT[k];
        panel.nav_up[k] = NAV_UP[k];
        panel.nav_right[k] = NAV_RIGHT[k];
        panel.nav_down[k] = NAV_DOWN[k];
    }
    ui::style_form_items(panel, CALCULATOR_ITEM, F10_NOTE_ITEM);
}

std::string format_assignment_field(int n, double value) {
    // Large enough for any finite double in this format, whose longest form has 309 digits before
    // the point.
    char number[400];
    if (n == GROUP_A || n == GROUP_B)
        std::snprintf(number, sizeof number, "%2i", group_number(value));
    else
        std::snprintf(number, sizeof number, "%#5.2lf", value);
    // The padding blank is moved in front of the underline mark so that only the number is
    // underlined: 9 is printed as " 9.00" and becomes " #_9.00#_", while 41.5 fills all five
    // places and becomes "#_41.50#_". Values within the fields' bounds have one such blank at
    // most.
    const bool blank = number[0] == ' ';
    return std::string(blank ? " " : "") + "#_" + (number + (blank ? 1 : 0)) + "#_";
}

// The data is stored first, then the item gets its new text, and only then is it redrawn, since
// the redraw shows the text the item holds.
void set_assignment_value(ui::Panel& panel, int n, double value) {
    store_assignment_field(n, value);
    panel.items[static_cast<size_t>(n + VALUE_ITEM_OFFSET)].text =
        text::dup_text(format_assignment_field(n, value).c_str());
    ui::redraw_panel_item(panel, n + VALUE_ITEM_OFFSET);
}

void edit_assignment_data(ui::Panel& panel) {
    build_assignment_panel(panel);
    ui::draw_form(panel, assignment_form_x(), ASSIGNMENT_FORM_Y, 300);
    // Ctrl+F10 means nothing here
    ui::run_form(panel, {CALCULATOR_ITEM, enter_field, manipulator::run_form_calculator});
}

} // namespace assignment
