#include "text/line_buffer.hpp"

namespace text {

TextArea text_area;
LineBuffer line_buffer;

void init_text_area(int max_x, int max_y) {
    text_area = TextArea{0, 0, static_cast<int16_t>(max_x - 5), static_cast<int16_t>(max_y), 5, 13};
}

void allocate_line_buffer(int bytes_per_row, bool hercules) {
    const size_t band = static_cast<size_t>(bytes_per_row) * LINE_BUFFER_ROWS;
    line_buffer.bytes_per_row = bytes_per_row;
    line_buffer.mask = std::make_unique<uint8_t[]>(band);
    line_buffer.plane.fill(nullptr);
    line_buffer.plane_block.reset();
    if (!hercules) {
        line_buffer.plane_block = std::make_unique<uint8_t[]>(band * 4);
        for (int k = 0; k < 4; ++k) line_buffer.plane[k] = line_buffer.plane_block.get() + band * k;
    }
    line_buffer.row_dirty.fill(false);
    line_buffer.row_image = std::make_unique<uint8_t[]>(ROW_IMAGE_SIZE);
}

} // namespace text
