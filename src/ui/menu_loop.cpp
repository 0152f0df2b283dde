/*
 * Repeats choose_entry on a drawn panel and sorts its result codes until act returns true. The
 * light colour is set again on each pass, since help, act or the White mode may have changed it.
 */
#include "ui/menu_loop.hpp"

#include "ui/help.hpp"
#include "ui/menus.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"

namespace ui {

void run_menu(Panel& panel, MenuLight light, const std::function<bool(int choice)>& act) {
    for (;;) {
        int choice = 0;
        video::frame_light_colour = ui::display.accent_colour;
        choose_entry(panel, choice);
        if (light == MenuLight::White) video::frame_light_colour = 15;
        if (choice == CHOICE_ESC) {
            restore_highlight(panel);
        } else if (choice == CHOICE_F1) {
            video::frame_light_colour = 15;
            open_help();
        } else if (act(choice)) {
            return;
        }
    }
}

} // namespace ui
