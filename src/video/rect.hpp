// A rectangle of the screen, the one record of every box, area and panel the screens draw.
#pragma once

namespace video {

// Its corners, both included.
struct Rect {
    int x1, y1, x2, y2;
};

} // namespace video
