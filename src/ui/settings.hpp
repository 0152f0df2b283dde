// The settings every screen reads: the display settings fixed at graphics start, the
// dialog settings and the state the activities share. They are declared here, under
// every reader; the start of the program and of the main loop (app/) fill them.
#pragma once

#include "text/boxes.hpp"
#include "text/strings.hpp"

#include <cstdint>
#include <memory>

namespace ui {

using namespace text::literals;

struct DisplaySettings {
    bool is_hercules = false;
    int16_t max_x = 639;
    int16_t max_y = 349;
    double aspect_ratio = 0.7142;
    int16_t panel_colour = 6;
    int16_t accent_colour = 14;
    bool config_defaulted = true;
    int16_t centre_x = 0; // set by the start of the main loop
    int16_t centre_y = 0;
    int16_t aspect_x = 0;
    int16_t aspect_y = 0;
};

extern DisplaySettings display;

// Dialog colours and rows. The fills of the answer box and of the catalogue, and the answer
// box's row, follow the card and the screen: the start of the main loop sets them.
inline constexpr int16_t box_ink_colour = 1;
inline constexpr int16_t box_fill_colour = 11;
inline constexpr int16_t answer_ink_colour = 0;
inline constexpr int16_t message_top = 230;
extern int16_t answer_fill_colour;
extern int16_t catalogue_fill_colour;
extern int16_t answer_box_row;

// The confirmation box. Its text starts as START_CONFIRM_TEXT and is changed by the
// calculator and the problem questions; its sides follow the text (the main loop's start).
inline constexpr const char* START_CONFIRM_TEXT = "Вы уверены^3?"_cp;
extern const char* confirm_text;
extern int16_t confirm_left, confirm_right;
inline constexpr int16_t confirm_top = 50;

// Messages and prompt of the number entry.
inline constexpr const char* integer_error_text = "Ошибка в записи целого числа"_cp;
inline constexpr const char* real_error_text = "Ошибка в записи вещественного числа"_cp;
inline constexpr const char* range_error_text = "Значение вне допустимого диапазона"_cp;
inline constexpr const char* value_prompt = "Вводите значение^2:"_cp;

inline constexpr const char* data_file_header = "Datumaro por robot3.c: ";

// The variant being worked on: 0 for none (the demonstration).
extern int16_t current_variant;
extern std::unique_ptr<char[]> variant_name; // a heap string, or none
// Set when the student leaves the control formulas: the task returns without simulating.
extern bool task_aborted;

// The titles of the two panels of a textbook problem.
inline constexpr const char* left_panel_title = "\x04 Левая панель \x04"_cp;
inline constexpr const char* right_panel_title = "\x04 Правая панель \x04"_cp;

// The rails of the simulation and the animation window (set by the main loop's start).
inline constexpr text::Box rail_limits{40, 30, 600, 320};
struct AnimationWindow {
    text::Box frame;
    text::Box inner;
    int16_t centre_x, centre_y;
    int16_t colours[7];
};
extern AnimationWindow animation_window;

} // namespace ui
