// The text layer over a started test machine, and checks of glyphs on the screen.
#pragma once

#include "support/test_video.hpp"
#include "text/font.hpp"
#include "text/line_buffer.hpp"
#include "text/markup.hpp"

namespace test_support {

inline void start_test_text(bool hercules) {
    start_test_video(hercules);
    text::init_text_area(video::vs.max_x, video::vs.max_y);
    text::allocate_line_buffer(video::vs.bytes_per_row, hercules);
    text::show_level_markers = false;
}

inline int width_of(int code) {
    return text::GLYPH_WIDTHS[code];
}

// True when every ink pixel of the glyph shows at (x, y) (its row 0) in colour.
inline bool glyph_at(int code, int x, int y, int colour) {
    const int w = text::GLYPH_WIDTHS[code];
    for (int r = 0; r < text::GLYPH_ROWS; ++r)
        for (int p = 0; p < w; ++p)
            if ((text::GLYPH_BITMAPS[code][r] >> (w - 1 - p)) & 1)
                if (pixel(x + p, y + r) != colour) return false;
    return true;
}

} // namespace test_support
