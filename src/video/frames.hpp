// The nine frame styles of boxes, buttons and panels.
#pragma once

#include <cstdint>

#include "video/rect.hpp"

namespace video {

// Frame colours: set by each screen before it draws its boxes.
extern int16_t frame_light_colour; // the lit edges of bevelled styles
extern int16_t frame_dark_colour;  // the shaded edges of styles 6 to 9
extern int16_t frame_flash;        // styles 8 and 9 play their press effect
extern int16_t flash_solid;        // the two fill colours of the box being framed
extern int16_t flash_dither;

// Draws frame style 1..9 on the rectangle (nothing for style <= 0) in colour, remapped
// when remapping is on; restores the drawing colour afterwards.
void draw_frame(int x1, int y1, int x2, int y2, int style, int colour);
inline void draw_frame(const Rect& r, int style, int colour) {
    draw_frame(r.x1, r.y1, r.x2, r.y2, style, colour);
}

} // namespace video
