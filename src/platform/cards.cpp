/*
 * Emulates the video memory of an EGA and a Hercules card in two global records, reached through
 * port and memory access functions. Port writes work in pairs: the index port selects a register
 * and the data port fills it. Those registers then decide how a byte written to EGA memory reaches
 * the four planes. An EGA read loads the latches and later writes mix them in, so a write that
 * must keep neighbouring bits needs a read of the same offset first. The pixel functions look at
 * the memory directly and leave the latches alone.
 */
#include "platform/cards.hpp"

namespace platform {

EgaCard ega;
HercCard herc;

void reset_cards() {
    for (auto& plane : ega.planes) plane.fill(0);
    ega.latch.fill(0);
    ega.gc.fill(0);
    // With every mask bit open and the rotate and set/reset registers at 0, a write stores its
    // byte unchanged.
    ega.gc[GC_BIT_MASK] = 0xFF;
    ega.gc[GC_COLOUR_DONT_CARE] = 0x0F;
    ega.gc_index = 0;
    ega.seq.fill(0);
    ega.seq[SEQ_MAP_MASK] = 0x0F;
    ega.seq_index = 0;
    ega.palette = EGA_DEFAULT_PALETTE;
    ega.visible_page = 0;
    herc.memory.fill(0);
    herc.visible_page = 0;
}

uint8_t ega_read(uint16_t offset) {
    // All four planes are latched though one byte is returned, because the next write takes its
    // protected bits from here.
    for (int p = 0; p < 4; ++p) ega.latch[p] = ega.planes[p][offset];
    return ega.latch[ega.gc[GC_READ_MAP] & 3];
}

static uint8_t alu(int function, uint8_t src, uint8_t latch) {
    switch (function) {
    case 1:
        return src & latch;
    case 2:
        return src | latch;
    case 3:
        return src ^ latch;
    default:
        return src;
    }
}

void ega_write(uint16_t offset, uint8_t value) {
    const int rotate = ega.gc[GC_DATA_ROTATE] & 7;
    const int function = (ega.gc[GC_DATA_ROTATE] >> 3) & 3;
    // The rotation is to the right: 0x81 rotated by 1 is 0x40 | 0x80 = 0xC0, the cast dropping the
    // higher bits.
    const uint8_t rotated =
        rotate ? static_cast<uint8_t>((value >> rotate) | (value << (8 - rotate))) : value;
    const uint8_t mask = ega.gc[GC_BIT_MASK];
    const uint8_t map_mask = ega.seq[SEQ_MAP_MASK];
    for (int p = 0; p < 4; ++p) {
        if (!(map_mask & (1 << p))) continue;
        uint8_t src = rotated;
        // An enabled plane ignores the written byte and takes its own set/reset bit, spread over
        // all eight pixels.
        if (ega.gc[GC_ENABLE_SET_RESET] & (1 << p))
            src = (ega.gc[GC_SET_RESET] & (1 << p)) ? 0xFF : 0x00;
        const uint8_t latch = ega.latch[p];
        const uint8_t combined = alu(function, src, latch);
        // Where the mask is 0 the latch survives: latch 0xF0, combined 0xFF and mask 0x08 give
        // 0xF8.
        ega.planes[p][offset] = static_cast<uint8_t>((latch & ~mask) | (combined & mask));
    }
}

void outportb(uint16_t port, uint8_t value) {
    switch (port) {
    case GC_INDEX_PORT:
        ega.gc_index = value & 0x0F;
        break;
    case GC_DATA_PORT:
        if (ega.gc_index < ega.gc.size()) ega.gc[ega.gc_index] = value;
        break;
    case SEQ_INDEX_PORT:
        ega.seq_index = value & 0x07;
        break;
    case SEQ_DATA_PORT:
        if (ega.seq_index < ega.seq.size()) ega.seq[ega.seq_index] = value;
        break;
    default:
        break; // ports of other devices are not wired up
    }
}

uint8_t inportb(uint16_t port) {
    switch (port) {
    case GC_INDEX_PORT:
        return ega.gc_index;
    case GC_DATA_PORT:
        return ega.gc_index < ega.gc.size() ? ega.gc[ega.gc_index] : 0xFF;
    case SEQ_INDEX_PORT:
        return ega.seq_index;
    case SEQ_DATA_PORT:
        return ega.seq_index < ega.seq.size() ? ega.seq[ega.seq_index] : 0xFF;
    default:
        return 0xFF;
    }
}

uint8_t peek_video(uint16_t segment, uint16_t offset) {
    if (segment == EGA_SEGMENT) return ega_read(offset);
    if (segment == HERC_SEGMENT) return herc.memory[offset];
    return 0xFF;
}

void poke_video(uint16_t segment, uint16_t offset, uint8_t value) {
    if (segment == EGA_SEGMENT)
        ega_write(offset, value);
    else if (segment == HERC_SEGMENT)
        herc.memory[offset] = value;
}

int ega_pixel(int page, int x, int y) {
    const uint16_t off = ega_offset(page, x, y);
    // The leftmost pixel is the highest bit, so x = 10 gives bit 5.
    const int bit = 7 - (x & 7);
    int colour = 0;
    for (int p = 0; p < 4; ++p) colour |= ((ega.planes[p][off] >> bit) & 1) << p;
    return colour;
}

int herc_pixel(int page, int x, int y) {
    return (herc.memory[herc_offset(page, x, y)] >> (7 - (x & 7))) & 1;
}

} // namespace platform
