// The main loop: the main menu, the sub-menu of the standard calculation, and the
// activities they lead to.
#pragma once

#include "ui/panels.hpp"

#include <cstdint>

namespace app {

enum LoopState : int16_t {
    STATE_DEMONSTRATION = 1, // the manipulator task with the demonstration variant
    STATE_OWN_VARIANT = 2,   // the manipulator task with the student's own variant
    STATE_END = 3,
    STATE_ASSIGNMENT = 4,
    STATE_MAIN_MENU = 5,
};

extern bool first_main_menu;
extern bool first_task_menu;

[[noreturn]] void run_main_loop();
void main_menu(ui::Panel& main_panel, ui::Panel& task_panel, int x, int y, int16_t& state);
void task_menu(ui::Panel& task_panel, int x, int y, int16_t& state);

} // namespace app
