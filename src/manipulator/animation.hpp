// The replay of a run: the mechanism in a window, frame by frame on alternating display
// pages. The static scene (label, window, guides, pivot support) stays where the frames
// cannot disturb it: in plane 3 under the overlay palette on EGA, and untouched by the XOR
// of the frames on Hercules.
#pragma once

#include "ui/popups.hpp"

namespace manipulator {

inline constexpr int ANIMATION_FRAMES = 100; // frames 1..100 after frame 0

// Help key off, the scene on both pages, the frames until the last; returns with the clip
// rectangle and the write mode restored, the plane mask (EGA) and the overlay palette still
// in force, page 0 drawn to and shown.
void run_animation();

// Frame k on the draw page: the picture of frame k - 2 drawn again to erase it (k >= 2),
// then frame k, in the animation's clipping and write modes.
void draw_animation_frame(int k);

// One pass of a frame: the picture of sample j drawn, or drawn again to erase it.
void draw_animation_pass(int j, bool erase);

// A box centred on the screen with one line of text 20 pixels in from its left edge, its
// background saved into slot. Returns its clamped left edge and top, where the slot goes
// back.
ui::Box open_centred_box(const char* text, int y1, int y2, int text_y, int text_colour, int fill,
                         int frame_colour, ui::SavedArea& slot);

// The saved images of the guides and the support released.
void release_scene_images();

} // namespace manipulator
