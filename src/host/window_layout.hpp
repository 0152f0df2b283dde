// The geometry of the window front end, free of any display so that it can be tested: the
// window's first size, the 4:3 picture inside it, the whole factors of the sharp scaling,
// and the size and place the window keeps between runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::window_layout {

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Rect&) const = default;
};

// The smallest window the picture is drawn into.
inline constexpr int MIN_WIDTH = 160;
inline constexpr int MIN_HEIGHT = 120;
// The largest factor of the first, whole-pixel step of the scaling.
inline constexpr int MAX_SHARP_FACTOR = 16;

// The largest rectangle of shape 4:3 centred in an output of out_w x out_h pixels.
Rect picture_area(int out_w, int out_h);

// The whole factor by which the page (source pixels in one direction) is first enlarged
// with nearest-neighbour sampling before the linear step brings it to area pixels. Chosen
// so that the output pixel at the centre of every source pixel takes nothing from its
// neighbours (the linear step blends only near the borders between pixels), with a
// margin for the rounding of the filter; at most max_factor.
int sharp_factor(int area, int source, int max_factor);

// The first size of the window (w and h; x and y are 0) on a desktop whose usable area is
// usable_w x usable_h: the largest size of exactly 4:3 that fits with room for the window's
// decorations (the picture is sharp at any size), and at least 640x480.
Rect first_window_size(int usable_w, int usable_h);

// The remembered size and place: one line "window X Y W H". Nothing for a text that is
// not exactly that, or whose size is below the smallest window or absurdly large.
std::optional<Rect> parse_place(std::string_view text);
std::string format_place(const Rect& place);

// The file of the remembered place: $XDG_CONFIG_HOME/tavro/window, or
// $HOME/.config/tavro/window; empty when neither variable is set.
std::string place_file();
std::optional<Rect> load_place();
// Writes the place (through a temporary file, so a crash never leaves half a file);
// false when it cannot be written.
bool save_place(const Rect& place);

} // namespace platform::window_layout
