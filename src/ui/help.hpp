// The help subsystem: the help menu and its topic pages on display page 1.
#pragma once

namespace ui {

// Shows help until the student leaves it; returns with page 0 shown and selected.
void open_help();

} // namespace ui
