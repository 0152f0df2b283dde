// The help subsystem: the help menu and its topic pages on display page 1.
#pragma once

namespace ui {

struct Panel;

// The help menu's panel: the greeting, ten entries going down to the left, their shadows.
void build_help_panel(Panel& panel);

// Shows help until the student leaves it; returns with page 0 shown and selected.
void open_help();

} // namespace ui
