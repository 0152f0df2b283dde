/*
 * Keeps both video cards as plain memory and registers, driven by port and memory calls. A data
 * port reaches the register last chosen through its index port, so the index must be written
 * first. Reading EGA memory fills the latches and a write merges its byte with them, so a byte is
 * read before a partial write to keep its other pixels. The pixel functions look at the stored
 * bits directly and leave the latches alone.
 */
#include "machine/cards.hpp"

#include <cstddef>

namespace platform {

EgaCard ega;
HercCard herc;

// The two masks are set after the fills: a bit mask of 0 would write back only the latches, and a
// map mask of 0 would reach no plane.
void reset_cards() {
    for (auto& plane : ega.planes) plane.fill(0);
    ega.latch.fill(0);
    ega.gc.fill(0);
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
    for (int p = 0; p < 4; ++p) ega.latch[p] = ega.planes[p][offset];
    return ega.latch[ega.gc[GC_READ_MAP] & 3];
}

// A bit per plane spread to a byte per plane: bit p of the index sets byte p to 0xFF.
static constexpr std::array<uint32_t, 16> PLANE_BYTES = [] {
    std::array<uint32_t, 16> t{};
    // Index 5 (planes 0 and 2) gives 0x00FF00FF.
    for (unsigned i = 0; i < 16; ++i)
        for (unsigned p = 0; p < 4; ++p)
            if (i & (1u << p)) t[i] |= 0xFFu << (8 * p);
    return t;
}();

// The planes of the map mask get the source (the rotated byte, or all ones or zeros where
// set/reset is enabled) combined with their latch by the function, through the bit mask;
// the four planes side by side as the bytes of one word, plane 0 the lowest.
template <int FUNCTION> static void write_planes(uint16_t offset, uint8_t rotated) {
    const uint32_t mask = ega.gc[GC_BIT_MASK] * 0x01010101u;
    const uint32_t enable = PLANE_BYTES[ega.gc[GC_ENABLE_SET_RESET] & 15];
    const uint32_t set = PLANE_BYTES[ega.gc[GC_SET_RESET] & 15];
    // Enabled planes ignore the CPU byte: with enable 15 and set/reset 5, the source is 0x00FF00FF
    // whatever was written.
    const uint32_t src = (rotated * 0x01010101u & ~enable) | (set & enable);
    // The cast keeps the shift by 24 unsigned; the promoted byte would otherwise be a signed int.
    const uint32_t latch = ega.latch[0] | ega.latch[1] << 8 | ega.latch[2] << 16 |
                           static_cast<uint32_t>(ega.latch[3]) << 24;
    uint32_t combined = src;
    if constexpr (FUNCTION == 1) combined = src & latch;
    if constexpr (FUNCTION == 2) combined = src | latch;
    if constexpr (FUNCTION == 3) combined = src ^ latch;
    // Bits outside the mask come from the latch, not from memory: latch 0xAA, combined 0xFF and
    // mask 0x0F give 0xAF.
    const uint32_t result = (latch & ~mask) | (combined & mask);
    const unsigned map_mask = ega.seq[SEQ_MAP_MASK];
    if (map_mask & 1) ega.planes[0][offset] = static_cast<uint8_t>(result);
    if (map_mask & 2) ega.planes[1][offset] = static_cast<uint8_t>(result >> 8);
    if (map_mask & 4) ega.planes[2][offset] = static_cast<uint8_t>(result >> 16);
    if (map_mask & 8) ega.planes[3][offset] = static_cast<uint8_t>(result >> 24);
}

void ega_write(uint16_t offset, uint8_t value) {
    // One register holds both fields: 0x1A means rotate right by 2 and function 3 (XOR).
    const int rotate = ega.gc[GC_DATA_ROTATE] & 7;
    const int function = (ega.gc[GC_DATA_ROTATE] >> 3) & 3;
    const uint8_t rotated =
        rotate ? static_cast<uint8_t>((value >> rotate) | (value << (8 - rotate))) : value;
    switch (function) {
    case 1:
        write_planes<1>(offset, rotated);
        break;
    case 2:
        write_planes<2>(offset, rotated);
        break;
    case 3:
        write_planes<3>(offset, rotated);
        break;
    default:
        write_planes<0>(offset, rotated);
        break;
    }
}

void outportb(uint16_t port, uint8_t value) {
    switch (port) {
    case GC_INDEX_PORT:
        ega.gc_index = value & 0x0F;
        break;
    case GC_DATA_PORT:
        // The index can be 0 to 15 but there are nine registers, so writes to 9 to 15 are dropped.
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
    // This read also reloads the latches, which changes what the next EGA write merges with.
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
    // The leftmost pixel is the top bit: x = 10 lies in the row's second byte, at bit 5.
    const int bit = 7 - (x & 7);
    int colour = 0;
    for (int p = 0; p < 4; ++p) colour |= ((ega.planes[p][off] >> bit) & 1) << p;
    return colour;
}

int herc_pixel(int page, int x, int y) {
    return (herc.memory[herc_offset(page, x, y)] >> (7 - (x & 7))) & 1;
}

} // namespace platform
