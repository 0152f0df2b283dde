/*
 * Defines the settings shared between screens; those without an initial value start as zero or
 * null.
 */
#include "ui/settings.hpp"

namespace ui {

DisplaySettings display;

int16_t answer_fill_colour;
int16_t catalogue_fill_colour;
int16_t answer_box_row;

const char* confirm_text = START_CONFIRM_TEXT;
int16_t confirm_left, confirm_right;

int16_t current_variant;
std::unique_ptr<char[]> variant_name;
bool task_aborted;

AnimationWindow animation_window{};

} // namespace ui
