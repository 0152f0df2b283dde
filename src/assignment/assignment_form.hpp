// The data form of the individual assignment: the nine fields of the student's own problem
// on a plaque, chosen with the cursor keys and typed in the value entry; F2 opens the
// calculator, F10 ends the form.
#pragma once

#include "ui/panels.hpp"

#include <string>

namespace assignment {

// Items of the form: 1..9 the labels (the entries, one per field), 10..17 the texts and the
// entry area, 18..26 the values (field n at item n + 17).
inline constexpr int FORM_ITEMS = 27;
inline constexpr int FORM_ENTRIES = 9;
inline constexpr int CALCULATOR_ITEM = 10; // the calculator opens over it
inline constexpr int ENTRY_AREA_ITEM = 16; // the value entry's box stands over it
inline constexpr int F10_NOTE_ITEM = 17;
inline constexpr int VALUE_ITEM_OFFSET = 17;

// The panel's origin on the screen: (centre x - 300, 20).
int assignment_form_x();
inline constexpr int ASSIGNMENT_FORM_Y = 20;

// Fills the panel with the form's 27 items, their texts, styles and neighbours.
void build_assignment_panel(ui::Panel& panel);

// The value of field n underlined: "%2i" of the integer form for the group numbers,
// "%#5.2lf" for the others, a leading blank before the underline (6 shows as " #_6#_").
std::string format_assignment_field(int n, double value);

// Stores the value in field n (1..9) and shows it in its item.
void set_assignment_value(ui::Panel& panel, int n, double value);

// Runs the form on the current data until F10; the panel is released at the end.
void edit_assignment_data(ui::Panel& panel);

} // namespace assignment
