// The raster primitives: fills, lines, pixels and bit sprites written straight into video
// memory, through the graphics controller on EGA and by the CPU on Hercules.
#pragma once

#include <array>
#include <cstdint>

#include "video/rect.hpp"

namespace video {

// Byte masks, k = x mod 8 (bit 7 of a video byte is the leftmost pixel).
inline constexpr std::array<uint8_t, 8> pixel_bit = {0x80, 0x40, 0x20, 0x10,
                                                     0x08, 0x04, 0x02, 0x01};
inline constexpr std::array<uint8_t, 8> pixel_clear = {0x7F, 0xBF, 0xDF, 0xEF,
                                                       0xF7, 0xFB, 0xFD, 0xFE};
inline constexpr std::array<uint8_t, 8> left_edge = {0xFF, 0x7F, 0x3F, 0x1F,
                                                     0x0F, 0x07, 0x03, 0x01};
inline constexpr std::array<uint8_t, 8> left_edge_clear = {0x00, 0x80, 0xC0, 0xE0,
                                                           0xF0, 0xF8, 0xFC, 0xFE};
inline constexpr std::array<uint8_t, 8> right_edge = {0x80, 0xC0, 0xE0, 0xF0,
                                                      0xF8, 0xFC, 0xFE, 0xFF};
inline constexpr std::array<uint8_t, 8> right_edge_clear = {0x7F, 0x3F, 0x1F, 0x0F,
                                                            0x07, 0x03, 0x01, 0x00};

void fill_rect(int x1, int y1, int x2, int y2, int colour);
void fill_rect_dithered(int x1, int y1, int x2, int y2, int colour);
inline void fill_rect(const Rect& r, int colour) {
    fill_rect(r.x1, r.y1, r.x2, r.y2, colour);
}
inline void fill_rect_dithered(const Rect& r, int colour) {
    fill_rect_dithered(r.x1, r.y1, r.x2, r.y2, colour);
}
void hline(int x1, int x2, int y);
void vline(int x, int y1, int y2);
void vline2(int x, int y1, int y2);
void put_pixel(int x, int y);
void put_pixel_ega(int x, int y);
void put_pixel_herc(int x, int y);
void draw_line(int x1, int y1, int x2, int y2);
void draw_bit_sprite(int x, int y, const int8_t dx[], const int8_t dy[], const uint8_t bits[],
                     int count);

void set_overlay_palette(int c0, int c8, int c1, int c2, int c3, int c4, int c5, int c6, int c7);
void restore_palette();
void set_plane_mask(int mask);

} // namespace video
