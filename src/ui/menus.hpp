// Choosing an entry of a drawn panel with the cursor keys.
#pragma once

#include "ui/panels.hpp"

namespace ui {

// Result codes besides the entries 1..entry_count.
inline constexpr int CHOICE_ESC = 0;
inline constexpr int CHOICE_TAB = -13;
inline constexpr int CHOICE_F1 = -1;       // F1..F10: -1..-10
inline constexpr int CHOICE_CTRL_F1 = -21; // Ctrl+F1..Ctrl+F10: -21..-30

// Reads keys until one ends the choice; current stays on the entry last highlighted.
void choose_entry(Panel& panel, int& result);
// After an Esc: highlights again the entry that was highlighted, through the key queue.
void restore_highlight(Panel& panel);

} // namespace ui
