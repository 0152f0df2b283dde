// What the data forms share (the manipulator's parameter form and the individual
// assignment's form): the rows that place their items, the bounds of a field, the note
// under the form, the items' styles, the drawing and the choosing loop.
#pragma once

#include "ui/panels.hpp"
#include "ui/popups.hpp"

#include <cstdint>
#include <span>

namespace ui {

// The default value of a form's field and the values it accepts, bounds included.
struct FieldBounds {
    double default_value, lower, upper;
};

// One item of a form. Where a text line of an item starts: a framed item and a value centre
// their 22-row text line in the box (as the editor centres its line in its field); a
// frameless caption puts the top of its capitals (row 8 of the line) on the box's top row,
// so that its box holds exactly its lines.
struct ItemRow {
    int index;
    Box box;
    int16_t text_x, text_y;
    const char* text; // labels and values are filled in from their own tables
};
// Places the rows' items on the panel and gives each row's text to its item.
void set_item_rows(Panel& form, std::span<const ItemRow> rows);

// The highlight of the task's forms. On EGA as in the main menus: colours 0, 1 and 8 stay,
// the panel colour and the accent colour change places. On Hercules the accent colour is
// dark, which would leave a highlighted label dark on dark: there the panel keeps its start
// table, which shows a highlighted entry inverted.
void use_menu_highlight(Panel& panel);

// An item's box on the screen, at the panel's origin.
Box panel_item_box(const Panel& panel, int index);

// The note under a form, centred on its own width: item f10_item at rows y1..y2.
void place_f10_note(Panel& form, int f10_item, int y1, int y2, int text_y);
// Frame styles and text colours: the background, the introduction and the F10 note are
// plaques, the entries' labels buttons, the rest plain texts.
void style_form_items(Panel& form, int introduction_item, int f10_item);
// Clears the screen, draws the plaque (x, y)-(x + 599, y + height) and the form over it.
void draw_form(Panel& form, int x, int y, int height);

// What the keys of a form do besides choosing: an entry calls enter(form, n), F2 calls
// calculator(form, calculator_item), Ctrl+F10 calls ctrl_f10 when there is one.
struct FormActions {
    int calculator_item;
    void (*enter)(Panel& form, int entry);
    void (*calculator)(Panel& form, int calculator_item);
    void (*ctrl_f10)(Panel& form) = nullptr;
};
// Chooses from the form until F10: Esc gives the highlight back, F1 opens help, the actions
// do the rest; other keys mean nothing. The panel is released at the end.
void run_form(Panel& form, const FormActions& actions);

} // namespace ui
