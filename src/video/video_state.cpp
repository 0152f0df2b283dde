/*
 * Holds the one VideoState that the drawing code reads, and keeps it in step with the graphics
 * library's page and colour.
 */
#include "video/video_state.hpp"

#include "machine/cards.hpp"
#include "machine/graphics.hpp"

namespace video {

VideoState vs;

void init_video_state(bool hercules, int max_x, int max_y) {
    // Everything is reset first; is_hercules must be set before set_draw_colour, which depends on
    // it.
    vs = VideoState{};
    vs.is_hercules = hercules ? 1 : 0;
    vs.bytes_per_row = hercules ? platform::HERC_BYTES_PER_ROW : platform::EGA_BYTES_PER_ROW;
    vs.max_x = static_cast<int16_t>(max_x);
    vs.max_y = static_cast<int16_t>(max_y);
    vs.clip_left = vs.clip_top = 0;
    vs.clip_right = vs.max_x;
    vs.clip_bottom = vs.max_y;
    select_draw_page(0);
    set_draw_colour(15);
}

void select_draw_page(int page) {
    // Any nonzero page means page 1.
    const int p = page ? 1 : 0;
    bgi::setactivepage(p);
    vs.draw_page = static_cast<int16_t>(p);
    const uint16_t base = p ? platform::PAGE1_OFFSET : 0;
    vs.page_base = {platform::EGA_SEGMENT, base};
    for (int k = 0; k < 4; ++k)
        vs.bank_base[k] = {platform::HERC_SEGMENT,
                           static_cast<uint16_t>(base + platform::HERC_BANK_SIZE * k)};
}

// The device colour is worked out now, so a later change of mono_mask shows after the next call.
// The library's own colour stays as it was; use_colour sets both.
void set_draw_colour(int colour) {
    vs.draw_colour = static_cast<int16_t>(colour);
    vs.device_colour =
        static_cast<int16_t>(vs.is_hercules ? mono_bit(vs.mono_mask, colour) : colour);
}

void use_colour(int colour) {
    set_draw_colour(colour);
    bgi::setcolor(vs.device_colour);
}

} // namespace video
