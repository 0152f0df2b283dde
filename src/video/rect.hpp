// A rectangle of the screen, the one record of every box, area and panel the screens draw.
#pragma once

namespace video {

// Its corners, both included.
struct Rect {
    int x1, y1, x2, y2;
};

// The rectangle moved by dx, dy.
constexpr Rect moved(const Rect& r, int dx, int dy) {
    return {r.x1 + dx, r.y1 + dy, r.x2 + dx, r.y2 + dy};
}

} // namespace video
