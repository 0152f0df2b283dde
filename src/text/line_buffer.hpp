// The text area and the line buffer in which a text line is composed before it is
// merged into the screen. The buffers are allocated once at graphics start.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace text {

struct TextArea {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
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

// The text area's start values: the whole screen but five columns at the right, the pen
// at y 5, lines 13 pixels apart.
void init_text_area(int max_x, int max_y);
// Allocates the band of 22 rows, the EGA plane buffers and the row image.
void allocate_line_buffer(int bytes_per_row, bool hercules);

} // namespace text
