// The loop every menu of the program runs: choose, give the highlight back after Esc, open
// help on F1, hand every other choice to the menu's own action.
#pragma once

#include "ui/panels.hpp"

#include <functional>

namespace ui {

// The frames' light colour while a choice other than F1 is carried out: the accent colour
// the choosing drew with, or white.
enum class MenuLight { Accent, White };

// Chooses from the drawn panel until act returns true for a choice. The frames are lit in
// the accent colour while choosing; Esc gives the highlight back, F1 opens help (lit white);
// act gets every other choice: the entries 1..entry_count and the function keys.
void run_menu(Panel& panel, MenuLight light, const std::function<bool(int choice)>& act);

} // namespace ui
