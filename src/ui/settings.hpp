// The settings every screen reads: the display settings fixed at graphics start, the
// dialog settings and the state the activities share. They are declared here, under
// every reader; the start of the program and of the main loop (app/) fill them.
#pragma once

#include <cstdint>
#include <memory>

namespace app {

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
extern std::unique_ptr<char[]> variant_name; // a heap string, or none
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

} // namespace app

namespace manipulator {
// Set when the range of the varied coordinate of D was closed with lower < upper; cleared
// whenever a variant is chosen (a new variant label).
extern bool d_range_active;
} // namespace manipulator
