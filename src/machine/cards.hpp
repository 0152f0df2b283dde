// The emulated video cards: an EGA card with four bit planes, latches, the graphics
// controller and the sequencer map mask, and a Hercules card with one bit per pixel over
// four interleaved banks. The video layer reaches both through the port and memory calls
// below, as it would reach the real hardware.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr uint16_t EGA_SEGMENT = 0xA000;
inline constexpr uint16_t HERC_SEGMENT = 0xB000;
inline constexpr uint16_t PAGE1_OFFSET = 0x8000;

inline constexpr uint16_t GC_INDEX_PORT = 0x3CE;
inline constexpr uint16_t GC_DATA_PORT = 0x3CF;
inline constexpr uint16_t SEQ_INDEX_PORT = 0x3C4;
inline constexpr uint16_t SEQ_DATA_PORT = 0x3C5;

// Graphics controller register indices.
inline constexpr int GC_SET_RESET = 0;
inline constexpr int GC_ENABLE_SET_RESET = 1;
inline constexpr int GC_COLOUR_COMPARE = 2;
inline constexpr int GC_DATA_ROTATE = 3;
inline constexpr int GC_READ_MAP = 4;
inline constexpr int GC_MODE = 5;
inline constexpr int GC_MISC = 6;
inline constexpr int GC_COLOUR_DONT_CARE = 7;
inline constexpr int GC_BIT_MASK = 8;
inline constexpr int SEQ_MAP_MASK = 2;

inline constexpr int EGA_WIDTH = 640;
inline constexpr int EGA_HEIGHT = 350;
inline constexpr int EGA_BYTES_PER_ROW = 80;
inline constexpr int HERC_WIDTH = 720;
inline constexpr int HERC_HEIGHT = 348;
inline constexpr int HERC_BYTES_PER_ROW = 90;
inline constexpr int HERC_BANK_SIZE = 0x2000;

struct EgaCard {
    std::array<std::array<uint8_t, 0x10000>, 4> planes{};
    std::array<uint8_t, 4> latch{};
    uint8_t gc_index = 0;
    std::array<uint8_t, 9> gc{};
    uint8_t seq_index = 0;
    std::array<uint8_t, 5> seq{};
    std::array<uint8_t, 16> palette{}; // 6-bit colour values, rgbRGB
    int visible_page = 0;
};

struct HercCard {
    std::array<uint8_t, 0x10000> memory{};
    int visible_page = 0;
};

extern EgaCard ega;
extern HercCard herc;

// The palette an EGA card holds after a mode set.
inline constexpr std::array<uint8_t, 16> EGA_DEFAULT_PALETTE = {0,  1,  2,  3,  4,  5,  20, 7,
                                                                56, 57, 58, 59, 60, 61, 62, 63};

// Puts both cards into their power-on state (memory cleared, registers as after a mode
// set: bit mask 0xFF, map mask 15, default palette, page 0 shown).
void reset_cards();

// A CPU read of EGA memory: loads the four latches and returns the plane chosen by the
// read map select register.
uint8_t ega_read(uint16_t offset);
// A CPU write of EGA memory in write mode 0 through the graphics controller.
void ega_write(uint16_t offset, uint8_t value);

void outportb(uint16_t port, uint8_t value);
uint8_t inportb(uint16_t port);
uint8_t peek_video(uint16_t segment, uint16_t offset);
void poke_video(uint16_t segment, uint16_t offset, uint8_t value);

// Hercules byte offset of pixel (x, y) on a page.
constexpr uint16_t herc_offset(int page, int x, int y) {
    return static_cast<uint16_t>((page ? PAGE1_OFFSET : 0) + HERC_BANK_SIZE * (y & 3) +
                                 (y >> 2) * HERC_BYTES_PER_ROW + (x >> 3));
}
constexpr uint16_t ega_offset(int page, int x, int y) {
    return static_cast<uint16_t>((page ? PAGE1_OFFSET : 0) + y * EGA_BYTES_PER_ROW + (x >> 3));
}

// Colour number 0..15 of an EGA pixel, straight from the planes.
int ega_pixel(int page, int x, int y);
// 1 when a Hercules pixel is lit.
int herc_pixel(int page, int x, int y);

} // namespace platform
