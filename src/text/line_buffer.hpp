// The text area and the line buffer in which a text line is composed before it is
// merged into the screen. The buffers are allocated once at graphics start.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "video/rect.hpp"

namespace text {

// Where text is laid: the rectangle lines stay inside, the row of the next line and the
// rows from one line to the next.
struct TextArea {
    video::Rect rect{0, 0, 0, 0};
    int16_t y = 5;
    int16_t line_step = 13;
};

extern TextArea text_area;

inline constexpr int LINE_BUFFER_ROWS = 22;
inline constexpr int ROW_IMAGE_SIZE = 364;

struct LineBuffer {
    int bytes_per_row = 0;
    std::unique_ptr<uint8_t[]> mask;        // LINE_BUFFER_ROWS x bytes_per_row
    std::unique_ptr<uint8_t[]> plane_block; // EGA: four planes of the mask's size
    std::array<uint8_t*, 4> plane{};        // plane[k]: colour bit 3 - k of the glyph pixels
    std::array<bool, LINE_BUFFER_ROWS> row_dirty{};
    std::unique_ptr<uint8_t[]> row_image; // ROW_IMAGE_SIZE bytes: one screen row
};

extern LineBuffer line_buffer;

// Plane flags of a colour: flag k is bit 3 - k (flag 0 the intensity, flag 3 the blue).
using PlaneFlags = std::array<bool, 4>;
constexpr PlaneFlags plane_flags(int colour) {
    return {(colour & 8) != 0, (colour & 4) != 0, (colour & 2) != 0, (colour & 1) != 0};
}

// The colour of the line being composed: plane flags on EGA; on Hercules the lit byte
// (0xFF when lit), fixed for a whole string by its caller.
extern PlaneFlags text_planes;
extern uint8_t text_lit;

// The text area's start values: the whole screen but five columns at the right, the pen
// at y 5, lines 13 pixels apart.
void init_text_area(int max_x, int max_y);
// Allocates the band of 22 rows, the EGA plane buffers and the row image.
void allocate_line_buffer(int bytes_per_row, bool hercules);

void clear_line_buffer();
void set_text_colour(int colour);
// ORs a glyph into the buffer with its left edge at pen_x and its row 0 at row level.
void put_glyph(int code, int pen_x, int level);
// ORs a one-pixel-high run over pixels x_from .. x_to - 1 of a buffer row.
void put_rule(int x_from, int x_to, int row, const PlaneFlags& planes);
// Merges the first width pixels of the buffer into the screen at (x, y): glyph pixels
// take the text colour, all others keep theirs.
void flush_line(int x, int y, int width, uint8_t lit,
                const std::array<bool, LINE_BUFFER_ROWS>& row_dirty);

} // namespace text
