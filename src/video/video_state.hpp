// The video layer's module state and page selection.
#pragma once

#include <array>
#include <cstdint>

namespace video {

enum WriteMode : int16_t { WRITE_REPLACE = 0, WRITE_AND = 8, WRITE_OR = 16, WRITE_XOR = 24 };

// A far address on the real machine: segment and offset.
struct FarAddress {
    uint16_t segment = 0;
    uint16_t offset = 0;
};

struct VideoState {
    int16_t is_hercules = 0;
    int16_t bytes_per_row = 80;
    int16_t max_x = 639, max_y = 349;
    int16_t draw_page = 0;
    std::array<FarAddress, 4> bank_base{}; // Hercules: the four scan-line banks of the page
    FarAddress page_base{};                // EGA: the draw page
    int16_t clip_left = 0, clip_top = 0, clip_right = 639, clip_bottom = 349;
    int16_t write_mode = WRITE_REPLACE;
    int16_t plane_enable = 15;
    int16_t draw_colour = 15;
    int16_t device_colour = 15;
    uint16_t mono_mask = 0x3333;
    int16_t remap_on = 0;
    std::array<uint8_t, 16> remap_table{};
    uint16_t line_pattern = 0xFFFF;
    int16_t draw_first_point = 1;
    int16_t overlay_active = 0;
    std::array<uint8_t, 17> saved_palette{};
};

extern VideoState vs;

// Start values at graphics start: the whole screen as clip rectangle, drawing colour 15.
void init_video_state(bool hercules, int max_x, int max_y);
void select_draw_page(int page);
void set_draw_colour(int colour);
// set_draw_colour, and the graphics library's colour to the device colour, for callers that
// go on to draw with both.
void use_colour(int colour);

// The drawing colour kept (and, given one, changed) for the time of one drawing and put back
// with set_draw_colour when the scope ends, so that no way out of the drawing forgets it:
//
//     const ScopedDrawColour ink(0);
class ScopedDrawColour {
  public:
    ScopedDrawColour() : kept_(vs.draw_colour) {}
    explicit ScopedDrawColour(int colour) : kept_(vs.draw_colour) { set_draw_colour(colour); }
    ~ScopedDrawColour() { set_draw_colour(kept_); }
    ScopedDrawColour(const ScopedDrawColour&) = delete;
    ScopedDrawColour& operator=(const ScopedDrawColour&) = delete;

  private:
    int kept_;
};

// The drawing colour kept for the time of one drawing and put back with use_colour when the
// scope ends: the graphics library's colour follows it, for callers that draw with both.
class ScopedUsedColour {
  public:
    ScopedUsedColour() : kept_(vs.draw_colour) {}
    ~ScopedUsedColour() { use_colour(kept_); }
    ScopedUsedColour(const ScopedUsedColour&) = delete;
    ScopedUsedColour& operator=(const ScopedUsedColour&) = delete;

  private:
    int kept_;
};

// Lit bit of a logical colour on Hercules under the mono mask.
constexpr int mono_bit(uint16_t mono_mask, int colour) {
    return (mono_mask >> (15 - (colour & 15))) & 1;
}

} // namespace video
