/*
 * Composes a line of text in memory and merges it into the screen. Glyphs and rules are ORed into
 * a mask of one bit per pixel and, except on Hercules, into four colour planes; flush_line
 * replaces just the masked screen pixels. The buffer must be allocated before drawing and cleared
 * between lines, since drawing only adds bits and flushing leaves them in place.
 */
#include "text/line_buffer.hpp"

#include "machine/graphics.hpp"
#include "text/font.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <cstring>

namespace text {

TextArea text_area;
LineBuffer line_buffer;
PlaneFlags text_planes = plane_flags(15);
uint8_t text_lit = 0xFF;

void init_text_area(int max_x, int max_y) {
    text_area = TextArea{{0, 0, max_x - 5, max_y}, 5, 13};
}

void allocate_line_buffer(int bytes_per_row, bool hercules) {
    const size_t band = static_cast<size_t>(bytes_per_row) * LINE_BUFFER_ROWS;
    line_buffer.bytes_per_row = bytes_per_row;
    line_buffer.mask = std::make_unique<uint8_t[]>(band);
    line_buffer.plane.fill(nullptr);
    line_buffer.plane_block.reset();
    // On Hercules the plane pointers stay null, which or_byte checks; otherwise the four planes
    // lie one after another in a single block.
    if (!hercules) {
        line_buffer.plane_block = std::make_unique<uint8_t[]>(band * 4);
        for (int k = 0; k < 4; ++k) line_buffer.plane[k] = line_buffer.plane_block.get() + band * k;
    }
    line_buffer.row_dirty.fill(false);
    line_buffer.row_image = std::make_unique<uint8_t[]>(ROW_IMAGE_SIZE);
}

void clear_line_buffer() {
    const size_t band = static_cast<size_t>(line_buffer.bytes_per_row) * LINE_BUFFER_ROWS;
    std::memset(line_buffer.mask.get(), 0, band);
    if (line_buffer.plane_block) std::memset(line_buffer.plane_block.get(), 0, band * 4);
    line_buffer.row_dirty.fill(false);
}

void set_text_colour(int colour) {
    if (!video::vs.is_hercules) text_planes = plane_flags(colour);
}

namespace {
// ORs one byte into the mask and the flagged planes.
void or_byte(size_t at, uint8_t value, const PlaneFlags& planes) {
    // The mask is set whatever the plane flags say, so a pixel with no plane flagged still covers
    // the screen, as colour 0.
    line_buffer.mask[at] |= value;
    for (int k = 0; k < 4; ++k)
        if (planes[k] && line_buffer.plane[k]) line_buffer.plane[k][at] |= value;
}
} // namespace

void put_glyph(int code, int pen_x, int level) {
    if (code < 0 || code >= GLYPH_COUNT || pen_x < 0) return;
    const int bpr = line_buffer.bytes_per_row;
    const int w = GLYPH_WIDTHS[code];
    const int s = pen_x & 7, col = pen_x >> 3;
    if (col >= bpr) return;
    for (int r = 0; r < GLYPH_ROWS; ++r) {
        const uint16_t word = GLYPH_BITMAPS[code][r];
        const int row = level + r;
        // Rows outside the buffer are cut off, and blank rows are not marked dirty, which spares
        // reading and writing them at the flush.
        if (word == 0 || row < 0 || row >= LINE_BUFFER_ROWS) continue;
        line_buffer.row_dirty[row] = true;
        // The glyph's leftmost pixel lands on bit 7 - s of byte col; s + w <= 20.
        const uint32_t v = static_cast<uint32_t>(word) << (24 - s - w);
        // A glyph 8 wide at pen_x 13 has s = 5 and col = 1: three pixels go into byte 1 and five
        // into byte 2.
        const size_t at = static_cast<size_t>(row) * bpr + col;
        or_byte(at, static_cast<uint8_t>(v >> 16), text_planes);
        // Without these limits, a glyph at the right edge would run on into the start of the next
        // row.
        if (col < bpr - 1) or_byte(at + 1, static_cast<uint8_t>(v >> 8), text_planes);
        if (col < bpr - 2) or_byte(at + 2, static_cast<uint8_t>(v), text_planes);
    }
}

void put_rule(int x_from, int x_to, int row, const PlaneFlags& planes) {
    if (row < 0 || row >= LINE_BUFFER_ROWS || x_from < 0) return;
    const int bpr = line_buffer.bytes_per_row;
    const int first = x_from >> 3;
    if (first >= bpr) return;
    uint8_t first_mask = static_cast<uint8_t>(0xFF >> (x_from & 7));
    int last = x_to >> 3;
    // x_to itself is not drawn: from 3 to 13 the masks are 0x1F and 0xF8, which gives pixels 3 to
    // 12.
    uint8_t last_mask = static_cast<uint8_t>(~(0xFF >> (x_to & 7)));
    if (last >= bpr) {
        last = bpr - 1;
        last_mask = 0xFF;
    }
    const size_t base = static_cast<size_t>(row) * bpr;
    if (first == last) {
        // Both ends lie in one byte, so only the bits common to the two masks belong to the rule.
        or_byte(base + first, first_mask & last_mask, planes);
    } else if (first < last) {
        or_byte(base + first, first_mask, planes);
        for (int b = first + 1; b < last; ++b) or_byte(base + b, 0xFF, planes);
        or_byte(base + last, last_mask, planes);
    }
    line_buffer.row_dirty[row] = true;
}

void flush_line(int x, int y, int width, uint8_t lit,
                const std::array<bool, LINE_BUFFER_ROWS>& row_dirty) {
    const TextArea& ta = text_area;
    const int max_x = video::vs.max_x, max_y = video::vs.max_y;
    if (!(0 <= ta.rect.x1 && ta.rect.x1 <= ta.rect.x2 && ta.rect.x2 <= max_x)) return;
    if (!(0 <= ta.rect.y1 && ta.rect.y1 <= ta.rect.y2 && ta.rect.y2 <= max_y)) return;
    if (x > ta.rect.x2) return;
    // A line starting left of the area is moved to its edge, not cut, as buffer column 0 goes to
    // x0; the right side is cut.
    const int x0 = std::max<int>(x, ta.rect.x1);
    const int x1 = std::min<int>(x0 + width - 1, ta.rect.x2);
    if (x1 < x0) return;
    // Bytes of one plane in a one-row image: 20 pixels take 19 / 8 + 1 = 3.
    const int n = (x1 - x0) / 8 + 1;
    const int bpr = line_buffer.bytes_per_row;
    uint8_t* image = line_buffer.row_image.get();
    const bool herc = video::vs.is_hercules;
    for (int i = 0; i < LINE_BUFFER_ROWS; ++i) {
        if (!row_dirty[i] || y + i < ta.rect.y1 || y + i > ta.rect.y2) continue;
        bgi::getimage(x0, y + i, x1, y + i, image);
        const uint8_t* mask = line_buffer.mask.get() + static_cast<size_t>(i) * bpr;
        for (int j = 0; j < n && j < bpr; ++j) {
            const uint8_t m = mask[j];
            if (herc) {
                // The image data follow a 4-byte header. Masked pixels take their bits from lit,
                // the others keep the screen's.
                image[4 + j] = static_cast<uint8_t>((image[4 + j] & ~m) | (lit & m));
                continue;
            }
            // The image holds plane 3, 2, 1, 0 in turn: the order of plane[0..3].
            for (int k = 0; k < 4; ++k) {
                // With n = 3, byte 2 of plane[1] is at 4 + 3 + 2 = 9.
                uint8_t& screen = image[4 + k * n + j];
                // Plane bits are set only together with mask bits, so the OR cannot alter a pixel
                // outside the mask.
                screen = static_cast<uint8_t>(
                    (screen & ~m) | line_buffer.plane[k][static_cast<size_t>(i) * bpr + j]);
            }
        }
        bgi::putimage(x0, y + i, image, bgi::COPY_PUT);
    }
}

} // namespace text
