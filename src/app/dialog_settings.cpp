#include "app/dialog_settings.hpp"

#include "app/display_settings.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"

namespace app {

using namespace text::literals;

int16_t box_ink_colour = 1;
int16_t box_fill_colour = 11;
int16_t answer_fill_colour = 14;
int16_t answer_ink_colour = 0;
int16_t catalogue_fill_colour = 10;
int16_t message_top = 230;
int16_t echo_top = 90;
int16_t answer_box_row = 0;

const char* confirm_text = "Вы уверены^3?"_cp;
int16_t confirm_left = 0, confirm_right = 0, confirm_top = 50;

const char* integer_error_text = "Ошибка в записи целого числа"_cp;
const char* real_error_text = "Ошибка в записи вещественного числа"_cp;
const char* range_error_text = "Значение вне допустимого диапазона"_cp;
const char* value_prompt = "Вводите значение^2:"_cp;

const char* data_file_header = "Datumaro por robot3.c: ";

int16_t current_variant = 0;
ui::HeapText variant_name;
bool task_aborted = false;

const char* left_panel_title = "\x04 Левая панель \x04"_cp;
const char* right_panel_title = "\x04 Правая панель \x04"_cp;
bool skip_next_help_check = false;

int evaluator_variable_count = 14;

Rect rail_limits{40, 30, 600, 320};
AnimationWindow animation_window{};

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
