// The display of a problem run on either card: the text layer and keys of the unit tests,
// the display settings of graphics start, the dialog settings and the configured colours.
#pragma once

#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "machine/graphics.hpp"
#include "support/test_keys.hpp"

namespace test_support {

inline void start_problem_cards(bool herc) {
    start_test_ui(herc);
    ui::display.is_hercules = herc;
    ui::display.max_x = static_cast<int16_t>(bgi::getmaxx());
    ui::display.max_y = static_cast<int16_t>(bgi::getmaxy());
    ui::display.aspect_ratio = herc ? 0.6428 : 0.7142;
    ui::display.panel_colour = 6;
    ui::display.accent_colour = 14;
    app::init_dialog_settings();
}

} // namespace test_support
