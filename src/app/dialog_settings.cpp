/*
 * Derives the shared dialog geometry from the screen size and the Hercules flag in ui::display and
 * sets the variant state back to none, so those display settings have to be filled in before it
 * runs.
 */
#include "app/dialog_settings.hpp"

#include "app/display_settings.hpp"
#include "text/catalogue.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"

namespace app {

using namespace text::literals;

void init_dialog_settings() {
    const bool herc = ui::display.is_hercules;
    ui::display.centre_x = static_cast<int16_t>(ui::display.max_x / 2);
    ui::display.centre_y = static_cast<int16_t>(ui::display.max_y / 2);
    ui::confirm_text = text::tr(ui::START_CONFIRM_TEXT);
    // The left edge lies half the translated text's width plus 20 left of the centre. The right
    // edge mirrors it: with max_x 639, a left edge of 200 gives 439.
    ui::confirm_left =
        static_cast<int16_t>(ui::display.centre_x - text::text_width(ui::confirm_text) / 2 - 20);
    ui::confirm_right = static_cast<int16_t>(ui::display.max_x - ui::confirm_left);
    ui::current_variant = 0;
    ui::variant_name.reset();
    ui::task_aborted = false;
    ui::answer_box_row = static_cast<int16_t>(ui::display.centre_y + 56);
    ui::answer_fill_colour = herc ? 11 : 14;
    ui::catalogue_fill_colour = herc ? 11 : 10;
    const text::Box frame = herc ? text::Box{40, 30, 600, 320} : text::Box{38, 29, 604, 322};
    ui::animation_window.frame = frame;
    // The inner area is inset by 9 sideways and 6 vertically; on Hercules that gives 49, 36, 591,
    // 314.
    ui::animation_window.inner = {frame.x1 + 9, frame.y1 + 6, frame.x2 - 9, frame.y2 - 6};
    ui::animation_window.centre_x = static_cast<int16_t>(ui::display.max_x / 2);
    ui::animation_window.centre_y = static_cast<int16_t>(ui::display.max_y / 2);
    const int16_t colours[7] = {11, 10, 1, 12, 1, 9, 12};
    for (int i = 0; i < 7; ++i) ui::animation_window.colours[i] = colours[i];
}

} // namespace app
