// The video layer over a started test machine, and small helpers to read its pages.
#pragma once

#include "machine/cards.hpp"
#include "support/test_machine.hpp"
#include "video/frames.hpp"
#include "video/video_state.hpp"

#include <set>
#include <utility>

namespace test_support {

inline int slept_ms = 0; // the pauses the program asked for since the start

inline void start_test_video(bool hercules) {
    start_test_graphics(hercules);
    platform::Host h = platform::host();
    h.sleep_ms = [](int ms) { slept_ms += ms; };
    platform::install_host(h);
    slept_ms = 0;
    video::init_video_state(hercules, bgi::getmaxx(), bgi::getmaxy());
    video::frame_light_colour = video::frame_dark_colour = 15;
    video::frame_flash = 0;
}

// Colour of a pixel of the draw page: 0..15 on EGA, 0 or 1 on Hercules.
inline int pixel(int x, int y) {
    return video::vs.is_hercules ? platform::herc_pixel(video::vs.draw_page, x, y)
                                 : platform::ega_pixel(video::vs.draw_page, x, y);
}

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of the draw page that differ from colour 0.
inline PixelSet lit_pixels() {
    PixelSet out;
    for (int y = 0; y <= video::vs.max_y; ++y)
        for (int x = 0; x <= video::vs.max_x; ++x)
            if (pixel(x, y)) out.insert({x, y});
    return out;
}

// Paints a rectangle straight into the card, bypassing the primitives under test.
inline void paint(int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) bgi::putpixel(x, y, colour);
}

} // namespace test_support
