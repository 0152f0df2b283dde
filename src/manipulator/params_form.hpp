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

} // namespace manipulator
