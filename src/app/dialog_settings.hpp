// The shared dialog state and the screen constants the activities read; the main loop
// gives them their start values.
#pragma once

#include "ui/popups.hpp"

#include <cstdint>

namespace app {

// Dialog colours and rows.
extern int16_t box_ink_colour;
extern int16_t box_fill_colour;
extern int16_t answer_fill_colour;
extern int16_t answer_ink_colour;
extern int16_t catalogue_fill_colour;
extern int16_t message_top;
extern int16_t echo_top;
extern int16_t answer_box_row;

// The confirmation box.
extern const char* confirm_text;
extern int16_t confirm_left, confirm_right, confirm_top;

// Messages and prompt of the number entry.
extern const char* integer_error_text;
extern const char* real_error_text;
extern const char* range_error_text;
extern const char* value_prompt;

extern const char* data_file_header;

// The variant being worked on: 0 for none (the demonstration).
extern int16_t current_variant;
extern ui::HeapText variant_name;
// Set when the student leaves the control formulas: the task returns without simulating.
extern bool task_aborted;

// The titles of the two panels of a textbook problem.
extern const char* left_panel_title;
extern const char* right_panel_title;
// Makes the next help-key check of the problem questions do nothing.
extern bool skip_next_help_check;

// Number of variables of the evaluator: the manipulator's variable table.
extern int evaluator_variable_count;

// The rails of the simulation and the animation window.
struct Rect {
    int16_t left, top, right, bottom;
};
extern Rect rail_limits;
struct AnimationWindow {
    Rect frame;
    Rect inner;
    int16_t centre_x, centre_y;
    int16_t colours[7];
};
extern AnimationWindow animation_window;

// Start values of everything above (and of the dialog state of the other subsystems).
void init_dialog_settings();

} // namespace app
