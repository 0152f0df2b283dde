/*
 * Draws by changing bits of video memory directly, clipped to the rectangle in vs. On EGA a
 * primitive runs as ega_begin, then a mask and a touch for each byte, then ega_end, and the
 * graphics controller merges the colour into the planes. On Hercules herc_op reduces colour and
 * write mode to one bit operation, and herc_apply carries it out on each byte. Fills take a
 * logical colour and remap it, while lines, pixels and sprites use vs.device_colour as
 * set_draw_colour left it. The last functions change the palette and the writable planes instead
 * of pixels.
 */
#include "video/raster.hpp"

#include "machine/cards.hpp"
#include "machine/graphics.hpp"
#include "video/video_state.hpp"

#include <algorithm>

namespace video {

using platform::peek_video;
using platform::poke_video;

namespace {

// --- EGA: the graphics controller protocol shared by every primitive ---

void gc_write(int index, int value) {
    platform::outportb(platform::GC_INDEX_PORT, static_cast<uint8_t>(index));
    platform::outportb(platform::GC_DATA_PORT, static_cast<uint8_t>(value));
}

// Set/reset makes the controller supply the colour bits for the enabled planes, and the data
// rotate register selects how they combine with the latches: replace, AND, OR or XOR.
void ega_begin(int colour) {
    gc_write(platform::GC_SET_RESET, colour);
    gc_write(platform::GC_ENABLE_SET_RESET, vs.plane_enable);
    gc_write(platform::GC_DATA_ROTATE, vs.write_mode);
}

// Puts the registers back to plain CPU writes. Without it, the next code to store bytes in video
// memory would still get this primitive's colour and bit mask.
void ega_end() {
    gc_write(platform::GC_SET_RESET, 0);
    gc_write(platform::GC_ENABLE_SET_RESET, 0);
    if (vs.write_mode != 0) gc_write(platform::GC_DATA_ROTATE, 0);
    gc_write(platform::GC_BIT_MASK, 0xFF);
}

void ega_mask(uint8_t mask) {
    gc_write(platform::GC_BIT_MASK, mask);
}

// Read for the latches, then write: the value written is ignored under set/reset.
void ega_touch(uint16_t offset) {
    // The value read is not needed, but the read is: bits outside the mask are written back from
    // the latches, and stale latches would copy pixels of another byte here.
    peek_video(platform::EGA_SEGMENT, offset);
    poke_video(platform::EGA_SEGMENT, offset, 0xFF);
}

uint16_t ega_row(int y) {
    return static_cast<uint16_t>(vs.page_base.offset + y * platform::EGA_BYTES_PER_ROW);
}

// --- Hercules: one CPU operation chosen per primitive ---

enum class HercOp { Nothing, Set, Clear, Invert };

// Combining with a bit that cannot change the pixel, such as OR with 0 or AND with 1, gives
// Nothing, which lets callers skip the memory access.
HercOp herc_op(int lit) {
    switch (vs.write_mode) {
    case WRITE_AND:
        return lit ? HercOp::Nothing : HercOp::Clear;
    case WRITE_OR:
        return lit ? HercOp::Set : HercOp::Nothing;
    case WRITE_XOR:
        return lit ? HercOp::Invert : HercOp::Nothing;
    default:
        return lit ? HercOp::Set : HercOp::Clear;
    }
}

// Rows are interleaved over four banks: y = 10 lies in bank 2 (10 & 3), at row 2 of that bank (10
// >> 2).
uint16_t herc_row(int y) {
    return static_cast<uint16_t>(vs.bank_base[y & 3].offset +
                                 (y >> 2) * platform::HERC_BYTES_PER_ROW);
}

void herc_apply(HercOp op, uint16_t offset, uint8_t mask) {
    const uint8_t b = peek_video(platform::HERC_SEGMENT, offset);
    uint8_t out = b;
    switch (op) {
    case HercOp::Set:
        out = b | mask;
        break;
    case HercOp::Clear:
        out = b & static_cast<uint8_t>(~mask);
        break;
    case HercOp::Invert:
        out = b ^ mask;
        break;
    case HercOp::Nothing:
        return;
    }
    poke_video(platform::HERC_SEGMENT, offset, out);
}

int remapped(int colour) {
    return vs.remap_on ? vs.remap_table[colour & 15] : colour;
}

bool inside_clip(int x, int y) {
    return x >= vs.clip_left && x <= vs.clip_right && y >= vs.clip_top && y <= vs.clip_bottom;
}

// The rectangle family: spans of rows y1..y2 from x1 to x2 (already clipped). dither
// keeps only the pixels with x + y odd (EGA).
void fill_span_rows(int x1, int y1, int x2, int y2, int colour, bool device, bool dither) {
    const int b1 = x1 >> 3, b2 = x2 >> 3;
    // For x1 = 5 and x2 = 18 the bytes are 0 to 2: mask 0x07, a full byte, then 0xE0.
    const uint8_t lm = left_edge[x1 & 7], rm = right_edge[x2 & 7];
    if (vs.is_hercules) {
        const HercOp op = herc_op(device ? colour : mono_bit(vs.mono_mask, colour));
        if (op == HercOp::Nothing) return;
        for (int y = y1; y <= y2; ++y) {
            const uint16_t row = herc_row(y);
            // Both ends fall in one byte, so the masks are intersected: x1 = 3 and x2 = 5 give
            // 0x1F & 0xFC = 0x1C, pixels 3 to 5. Two separate writes would paint beyond both ends.
            if (b1 == b2) {
                herc_apply(op, static_cast<uint16_t>(row + b1), lm & rm);
                continue;
            }
            herc_apply(op, static_cast<uint16_t>(row + b1), lm);
            for (int b = b1 + 1; b < b2; ++b) herc_apply(op, static_cast<uint16_t>(row + b), 0xFF);
            herc_apply(op, static_cast<uint16_t>(row + b2), rm);
        }
        return;
    }
    ega_begin(colour);
    for (int y = y1; y <= y2; ++y) {
        // 0x55 on even rows selects odd x, 0xAA on odd rows even x. The pattern depends on screen
        // position, so adjoining dithered fills line up.
        const uint8_t d = dither ? ((y & 1) ? 0xAA : 0x55) : 0xFF;
        const uint16_t row = ega_row(y);
        if (b1 == b2) {
            ega_mask(lm & rm & d);
            ega_touch(static_cast<uint16_t>(row + b1));
            continue;
        }
        ega_mask(lm & d);
        ega_touch(static_cast<uint16_t>(row + b1));
        if (b2 - b1 > 1) {
            ega_mask(d);
            for (int b = b1 + 1; b < b2; ++b) ega_touch(static_cast<uint16_t>(row + b));
        }
        ega_mask(rm & d);
        ega_touch(static_cast<uint16_t>(row + b2));
    }
    ega_end();
}

// Corners must come in order: a reversed rectangle counts as empty, like one outside the clip
// area, and draws nothing.
void fill_family(int x1, int y1, int x2, int y2, int colour, bool dither) {
    x1 = std::max<int>(x1, vs.clip_left);
    x2 = std::min<int>(x2, vs.clip_right);
    if (x2 < x1) return;
    y1 = std::max<int>(y1, vs.clip_top);
    y2 = std::min<int>(y2, vs.clip_bottom);
    if (y2 < y1) return;
    fill_span_rows(x1, y1, x2, y2, remapped(colour), false, dither);
}

// One column of rows y1..y2 in one byte column with one mask.
void column(int byte_x, int y1, int y2, uint8_t mask, HercOp op) {
    if (vs.is_hercules) {
        for (int y = y1; y <= y2; ++y)
            herc_apply(op, static_cast<uint16_t>(herc_row(y) + byte_x), mask);
        return;
    }
    ega_mask(mask);
    for (int y = y1; y <= y2; ++y) ega_touch(static_cast<uint16_t>(ega_row(y) + byte_x));
}

bool clamp_column(int& y1, int& y2) {
    y1 = std::max<int>(y1, vs.clip_top);
    y2 = std::min<int>(y2, vs.clip_bottom);
    return y1 <= y2;
}

// Starts a primitive in the device colour: programs the controller on EGA, chooses the
// operation on Hercules. False when there is nothing to draw.
bool begin_device(HercOp& op) {
    op = HercOp::Nothing;
    if (vs.is_hercules) {
        op = herc_op(vs.device_colour);
        return op != HercOp::Nothing;
    }
    ega_begin(vs.device_colour);
    return true;
}

void end_device() {
    if (!vs.is_hercules) ega_end();
}

// One byte of row y with its mask, the adapter's way.
void apply_byte(HercOp op, int byte_x, int y, uint8_t mask) {
    if (vs.is_hercules) {
        herc_apply(op, static_cast<uint16_t>(herc_row(y) + byte_x), mask);
    } else {
        ega_mask(mask);
        ega_touch(static_cast<uint16_t>(ega_row(y) + byte_x));
    }
}

} // namespace

void fill_rect(int x1, int y1, int x2, int y2, int colour) {
    fill_family(x1, y1, x2, y2, colour, false);
}

void fill_rect_dithered(int x1, int y1, int x2, int y2, int colour) {
    fill_family(x1, y1, x2, y2, colour, !vs.is_hercules);
}

void hline(int x1, int x2, int y) {
    if (y < vs.clip_top || y > vs.clip_bottom) return;
    x1 = std::max<int>(x1, vs.clip_left);
    x2 = std::min<int>(x2, vs.clip_right);
    if (x2 < x1) return;
    fill_span_rows(x1, y, x2, y, vs.device_colour, true, false);
}

void vline(int x, int y1, int y2) {
    if (x < vs.clip_left || x > vs.clip_right || !clamp_column(y1, y2)) return;
    HercOp op;
    if (!begin_device(op)) return;
    column(x >> 3, y1, y2, pixel_bit[x & 7], op);
    end_device();
}

// Paints x and x + 1. Both have to be inside the clip area, hence >= at the right edge: a pair
// starting on clip_right is dropped whole.
void vline2(int x, int y1, int y2) {
    if (x < vs.clip_left || x >= vs.clip_right || !clamp_column(y1, y2)) return;
    const int k = x & 7;
    HercOp op;
    if (!begin_device(op)) return;
    // x = 15 gives bit 0x01 of byte 1 and bit 0x80 of byte 2; x = 10 needs just one mask, 0x20 |
    // 0x10 = 0x30.
    if (k == 7) { // the two pixels straddle two bytes
        column(x >> 3, y1, y2, 0x01, op);
        column((x >> 3) + 1, y1, y2, 0x80, op);
    } else {
        column(x >> 3, y1, y2, pixel_bit[k] | pixel_bit[k + 1], op);
    }
    end_device();
}

void put_pixel_ega(int x, int y) {
    if (!inside_clip(x, y)) return;
    ega_begin(vs.device_colour);
    ega_mask(pixel_bit[x & 7]);
    ega_touch(static_cast<uint16_t>(ega_row(y) + (x >> 3)));
    ega_end();
}

void put_pixel_herc(int x, int y) {
    if (!inside_clip(x, y)) return;
    const HercOp op = herc_op(vs.device_colour);
    if (op != HercOp::Nothing)
        herc_apply(op, static_cast<uint16_t>(herc_row(y) + (x >> 3)), pixel_bit[x & 7]);
}

void put_pixel(int x, int y) {
    if (vs.is_hercules)
        put_pixel_herc(x, y);
    else
        put_pixel_ega(x, y);
}

// Steps along the longer axis with one error sum per axis, clipping point by point. From (0, 0) to
// (4, 2) it visits (1, 0), (2, 1), (3, 1) and (4, 2). The start point depends on draw_first_point
// alone, so a line of zero length draws that point or nothing.
void draw_line(int x1, int y1, int x2, int y2) {
    HercOp op;
    if (!begin_device(op)) return;
    auto plot = [&](int x, int y) {
        if (inside_clip(x, y)) apply_byte(op, x >> 3, y, pixel_bit[x & 7]);
    };
    const int dx = x2 - x1, dy = y2 - y1;
    const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int n = std::max(adx, ady);
    uint16_t pattern = vs.line_pattern;
    int ex = 0, ey = 0, x = x1, y = y1;
    if (vs.draw_first_point) plot(x, y);
    for (int i = 0; i <= n; ++i) {
        // The pattern is used from its low bits and reloaded once no set bit is left, so its
        // highest set bit fixes the period: 5 plots two points, skips one and repeats.
        pattern >>= 1;
        if (pattern == 0) pattern = vs.line_pattern;
        ex += adx;
        ey += ady;
        bool moved = false;
        // The first pass brings the longer axis exactly to n, which is not above it, so nothing
        // moves; the n passes after it make one step each.
        if (ex > n) {
            ex -= n;
            x += sx;
            moved = true;
        }
        if (ey > n) {
            ey -= n;
            y += sy;
            moved = true;
        }
        if (moved && (pattern & 1)) plot(x, y);
    }
    end_device();
}

void draw_bit_sprite(int x, int y, const int8_t dx[], const int8_t dy[], const uint8_t bits[],
                     int count) {
    HercOp op;
    if (!begin_device(op)) return;
    auto apply = [&](int byte_x, int row_y, uint8_t mask) { apply_byte(op, byte_x, row_y, mask); };
    for (int i = 0; i < count; ++i) {
        const int row_y = y + dy[i];
        if (row_y < vs.clip_top || row_y > vs.clip_bottom) continue;
        const int row_x = x + dx[i];
        uint8_t m = bits[i];
        // A row that starts up to 7 pixels left of the clip edge is still partly visible. With
        // clip_left = 0 and row_x = -3, left_edge[3] = 0x1F removes the three hidden pixels.
        if (row_x < vs.clip_left) {
            if (row_x < vs.clip_left - 7) continue;
            m &= left_edge[(vs.clip_left - row_x) & 7];
        }
        if (row_x > vs.clip_right - 7) {
            if (row_x > vs.clip_right) continue;
            m &= right_edge[(vs.clip_right - row_x) & 7];
        }
        // An unaligned row is split over two bytes: with s = 5, bits 0xFF become 0x07 in the first
        // and 0xF8 in the second. The second is skipped when empty.
        const int s = row_x & 7;
        const int byte_x = row_x >> 3; // arithmetic shift, as the addresses are computed
        if (s == 0) {
            apply(byte_x, row_y, m);
        } else {
            apply(byte_x, row_y, static_cast<uint8_t>(m >> s));
            const auto rest = static_cast<uint8_t>((m << (8 - s)) & 0xFF);
            if (rest) apply(byte_x + 1, row_y, rest);
        }
    }
    end_device();
}

// The arguments are indices into the current palette, and c8 comes second. Each call saves the
// palette in force, so restore_palette has to run before the next one or the saved copy will be
// the overlay.
void set_overlay_palette(int c0, int c8, int c1, int c2, int c3, int c4, int c5, int c6, int c7) {
    if (vs.is_hercules) return;
    bgi::palettetype current;
    bgi::getpalette(&current);
    vs.saved_palette[0] = current.size;
    for (int i = 0; i < 16; ++i) vs.saved_palette[i + 1] = static_cast<uint8_t>(current.colors[i]);
    bgi::palettetype overlay = current;
    const int ck[8] = {c0, c1, c2, c3, c4, c5, c6, c7};
    overlay.colors[0] = current.colors[c0 & 15];
    overlay.colors[8] = current.colors[c8 & 15];
    // Colours k and k + 8 look alike, so a pixel set in plane 3 shows, as colour 8, just where the
    // other three planes are 0.
    for (int k = 1; k <= 7; ++k)
        overlay.colors[k] = overlay.colors[k + 8] = current.colors[ck[k] & 15];
    bgi::setallpalette(&overlay);
    vs.overlay_active = 1;
}

void restore_palette() {
    if (!vs.overlay_active) return;
    if (!vs.is_hercules) {
        bgi::palettetype saved;
        saved.size = vs.saved_palette[0];
        for (int i = 0; i < 16; ++i)
            saved.colors[i] = static_cast<signed char>(vs.saved_palette[i + 1]);
        bgi::setallpalette(&saved);
    }
    vs.overlay_active = 0;
}

// The mask stays in force for all later EGA writes, as ega_end does not reset it; 15 opens the
// four planes again.
void set_plane_mask(int mask) {
    if (vs.is_hercules) return;
    platform::outportb(platform::SEQ_INDEX_PORT, platform::SEQ_MAP_MASK);
    platform::outportb(platform::SEQ_DATA_PORT, static_cast<uint8_t>(mask & 15));
}

} // namespace video
