// The two menus of the main loop with their welcome texts.
#pragma once

#include "ui/panels.hpp"

namespace app {

// Both panels: 3 entries in a row and 6 items; upper and lower are the heights of the
// panel's two parts.
void build_main_panel(ui::Panel& panel, int upper, int lower);
void build_task_panel(ui::Panel& panel, int upper, int lower);

} // namespace app
