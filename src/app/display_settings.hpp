// The display settings shared by every screen: fixed at graphics start and by the start
// of the main loop, only read afterwards.
#pragma once

#include <cstdint>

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

} // namespace app
