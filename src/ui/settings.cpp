#include "ui/settings.hpp"

#include "text/strings.hpp"

namespace app {

using namespace text::literals;

DisplaySettings display;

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
std::unique_ptr<char[]> variant_name;
bool task_aborted = false;

const char* left_panel_title = "\x04 Левая панель \x04"_cp;
const char* right_panel_title = "\x04 Правая панель \x04"_cp;
bool skip_next_help_check = false;

int evaluator_variable_count = 14;

Rect rail_limits{40, 30, 600, 320};
AnimationWindow animation_window{};

} // namespace app

namespace manipulator {
bool d_range_active = false;
} // namespace manipulator
