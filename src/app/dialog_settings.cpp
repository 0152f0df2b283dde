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
    confirm_text = "Вы уверены^3?"_cp;
    confirm_left = static_cast<int16_t>(display.centre_x - text::text_width(confirm_text) / 2 - 20);
    confirm_right = static_cast<int16_t>(display.max_x - confirm_left);
    confirm_top = 50;
    data_file_header = "Datumaro por robot3.c: ";
    current_variant = 0;
    variant_name.reset();
    task_aborted = false;
    message_top = 230;
    answer_box_row = static_cast<int16_t>(display.centre_y + 56);
    skip_next_help_check = false;
    box_ink_colour = 1;
    box_fill_colour = 11;
    answer_fill_colour = herc ? 11 : 14;
    answer_ink_colour = 0;
    catalogue_fill_colour = herc ? 11 : 10;
    echo_top = 90;
    evaluator_variable_count = 14;
    rail_limits = {40, 30, 600, 320};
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
