// Shapes shared by many screens: the screw head of plaques, hatching of fixed supports,
// circles and ellipses corrected for the screen's aspect, saved screen rectangles and the
// face of the emergency exit.
#pragma once

#include <cstdint>
#include <memory>

#include "video/rect.hpp"

namespace video {

// An image buffer in the graphics library's layout, owned by whoever holds it.
using ImageBuffer = std::unique_ptr<uint8_t[]>;

void draw_screw(int x, int y, int rim, int slot, int shadow, int highlight);
void hatch_rect(int x1, int y1, int x2, int y2, int step);
inline void hatch_rect(const Rect& r, int step) {
    hatch_rect(r.x1, r.y1, r.x2, r.y2, step);
}
void set_fill_style(int pattern, int colour);
void draw_circle(int x, int y, int r, bool filled);
void draw_ellipse(int x, int y, int start_angle, int end_angle, int rx, int ry, bool filled);
// Copies the rectangle (clamped to the screen) into buffer, reusing it when its stored
// width and height match, otherwise replacing it by a zeroed buffer of the right size.
void save_screen_rect(int x1, int y1, int x2, int y2, ImageBuffer& buffer);
inline void save_screen_rect(const Rect& r, ImageBuffer& buffer) {
    save_screen_rect(r.x1, r.y1, r.x2, r.y2, buffer);
}
void draw_exit_face(int x, int y);

// The fill style set_fill_style remembers.
struct FillStyle {
    int pattern = 1;
    int colour = 0;
};
extern FillStyle fill_style;

} // namespace video
