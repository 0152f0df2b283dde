// Inner state of the graphics library, shared by its start, drawing and image parts.
#pragma once

#include <cstdint>

namespace bgi::detail {

struct GraphicsState {
    bool detected_hercules = false;
    bool active = false;
    bool hercules = false;
    int result = 0;
    int registered_driver = -1;
    int max_x = 639, max_y = 349;
    int active_page = 0, visual_page = 0;
    int vp_left = 0, vp_top = 0, vp_right = 639, vp_bottom = 349;
    bool clip = true;
    int cp_x = 0, cp_y = 0;
    int colour = 15;
    int line_style = 0;
    uint16_t line_pattern = 0xFFFF;
    int thickness = 1;
    int fill_pattern = 1;
    int fill_colour = 15;
    int xasp = 10000, yasp = 10000;
};

extern GraphicsState gs;

// One pixel in absolute screen coordinates on the active page, clipped to the viewport
// (when clipping is on) and to the screen; on EGA only the planes of the map mask change.
void plot_absolute(int x, int y, int colour);
// Exclusive or of a colour into one pixel, under the same rules.
void xor_absolute(int x, int y, int colour);
int read_absolute(int x, int y);

} // namespace bgi::detail
