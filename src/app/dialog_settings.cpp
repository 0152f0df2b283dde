/*
 * Gives the shared dialog and animation settings their start values, deriving positions from the
 * screen size and colours from the adapter kind. The display size and the Hercules flag must
 * therefore be set before the call, and the variant state is cleared by it.
 */
#include "app/dialog_settings.hpp"

#include "app/display_settings.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"

namespace app {

using namespace text::literals;

void init_dialog_settings() {
    const bool herc = display.is_hercules;
    display.centre_x = static_cast<int16_t>(display.max_x / 2);
    display.centre_y = static_cast<int16_t>(display.max_y / 2);
    confirm_text = START_CONFIRM_TEXT;
    // The box reaches 20 pixels beyond the text on the left, and the right edge mirrors it. With
    // max_x 639 and a text 200 wide, the edges are 199 and 440.
    confirm_left = static_cast<int16_t>(display.centre_x - text::text_width(confirm_text) / 2 - 20);
    confirm_right = static_cast<int16_t>(display.max_x - confirm_left);
    current_variant = 0;
    variant_name.reset();
    task_aborted = false;
    answer_box_row = static_cast<int16_t>(display.centre_y + 56);
    answer_fill_colour = herc ? 11 : 14;
    catalogue_fill_colour = herc ? 11 : 10;
    const Rect frame = herc ? Rect{40, 30, 600, 320} : Rect{38, 29, 604, 322};
    animation_window.frame = frame;
    animation_window.inner = {
        static_cast<int16_t>(frame.left + 9), static_cast<int16_t>(frame.top + 6),
        static_cast<int16_t>(frame.right - 9), static_cast<int16_t>(frame.bottom - 6)};
    animation_window.centre_x = static_cast<int16_t>(display.max_x / 2);
    animation_window.centre_y = static_cast<int16_t>(display.max_y / 2);
    const int16_t colours[7] = {11, 10, 1, 12, 1, 9, 12};
    for (int i = 0; i < 7; ++i) animation_window.colours[i] = colours[i];
}

} // namespace app
