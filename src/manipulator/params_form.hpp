// The parameter form of the manipulator task: fourteen labelled values on a plaque, chosen
// with the cursor keys and typed in the value entry; F2 opens the calculator, Ctrl+F10 the
// range of the varied coordinate of D, F10 ends the form.
#pragma once

#include "ui/panels.hpp"

#include <string>

namespace manipulator {

// Items of the form: 1..14 the labels (the entries, one per field), 15..24 the texts and
// the entry area, 25..38 the values (field n at item n + 24).
inline constexpr int FORM_ITEMS = 40;
inline constexpr int FORM_ENTRIES = 14;
inline constexpr int CALCULATOR_ITEM = 15; // the calculator opens over it
inline constexpr int ENTRY_AREA_ITEM = 23; // the value entry's box stands over it
inline constexpr int VALUE_ITEM_OFFSET = 24;

// The panel's origin on the screen: (centre x - 300, 0).
int params_form_x();

// Fills the panel with the form's 40 items, their texts, styles and neighbours.
void build_params_panel(ui::Panel& panel);

// "#_", the value printed with "%#4.3lf", "#_": 0.953 shows as an underlined 0.953.
std::string format_param_field(double value);

// Stores the value in field n (1..14), sample_step with tau, and shows it in its item.
void set_manipulator_param(ui::Panel& panel, int n, double value);

// The highlight of the task's forms. On EGA as in the main menus: colours 0, 1 and 8 stay,
// the panel colour and the accent colour change places. On Hercules the accent colour is
// dark, which would leave a highlighted label dark on dark: there the panel keeps its start
// table, which shows a highlighted entry inverted.
void use_menu_highlight(ui::Panel& panel);

// An item's box on the screen, at the panel's origin.
ui::Box panel_item_box(const ui::Panel& panel, int index);
// F2 of the parameter form and of its range form: the calculator over the item, then the
// item drawn again.
void run_form_calculator(ui::Panel& form, int calculator_item);

// ---- What the data forms share (the parameter form and the assignment form) ----

// The note under a form, centred on its own width: item f10_item at rows y1..y2.
void place_f10_note(ui::Panel& form, int f10_item, int y1, int y2, int text_y);
// Frame styles and text colours: the background, the introduction and the F10 note are
// plaques, the entries' labels buttons, the rest plain texts.
void style_form_items(ui::Panel& form, int introduction_item, int f10_item);
// Clears the screen, draws the plaque (x, y)-(x + 599, y + height) and the form over it.
void draw_form(ui::Panel& form, int x, int y, int height);
// Chooses from the form until F10: Esc gives the highlight back, F1 opens help, F2 the
// calculator over calculator_item, an entry calls enter(n), Ctrl+F10 calls ctrl_f10 when
// there is one; the rest means nothing. The panel is released at the end.
void run_form(ui::Panel& form, int calculator_item, void (*enter)(ui::Panel&, int),
              void (*ctrl_f10)(ui::Panel&));

} // namespace manipulator
