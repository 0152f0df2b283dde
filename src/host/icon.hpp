// The program's icon: its emblem, given as the strips of a bit sprite, drawn black on a
// rounded plaque of the panels' orange, smoothed, at any square size.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Strip i is 8 pixels at (dx[i], dy[i]), bit 7 of bits[i] the leftmost.
struct SpriteStrips {
    const int8_t* dx = nullptr;
    const int8_t* dy = nullptr;
    const uint8_t* bits = nullptr;
    int count = 0;
};

struct Icon {
    int size = 0;
    std::vector<uint32_t> argb; // 0xAARRGGBB, not premultiplied, row by row
};

// The icon of size x size pixels. The sprite's pixels keep the shape they have on the
// EGA screen, 1.37 times as tall as wide.
Icon draw_emblem_icon(const SpriteStrips& emblem, int size);

} // namespace platform
