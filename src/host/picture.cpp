/*
 * Turns a page of the card's memory into RGB pixels, eight to a byte. A Hercules bit is simply
 * white or black, while on EGA one bit from each of four planes forms a colour number that is
 * looked up in the current palette.
 */
#include "host/picture.hpp"

#include "machine/cards.hpp"
#include "machine/graphics.hpp"

#include <array>
#include <cstddef>

namespace platform {

uint32_t ega_colour_rgb(uint8_t value) {
    // The strong bit adds 0xAA and the weak one 0x55, together 0xFF: value 46 (binary 101110)
    // gives 0xFFAA55.
    auto level = [value](int strong, int weak) {
        return static_cast<uint32_t>(((value >> strong) & 1) * 0xAA + ((value >> weak) & 1) * 0x55);
    };
    return (level(2, 5) << 16) | (level(1, 4) << 8) | level(0, 3);
}

Picture capture_page(bool hercules, int page) {
    Picture pic;
    pic.width = hercules ? HERC_WIDTH : EGA_WIDTH;
    pic.height = hercules ? HERC_HEIGHT : EGA_HEIGHT;
    pic.pixels.resize(static_cast<size_t>(pic.width) * pic.height);
    std::array<uint32_t, 16> rgb{}; // colour number to RGB through the palette
    for (std::size_t c = 0; c < rgb.size(); ++c) rgb[c] = ega_colour_rgb(ega.palette[c]);
    uint32_t* out = pic.pixels.data();
    for (int y = 0; y < pic.height; ++y) {
        // Each step writes eight pixels through out, so the width must be a multiple of 8.
        for (int x = 0; x < pic.width; x += 8) {
            if (hercules) {
                const unsigned b = herc.memory[herc_offset(page, x, y)];
                for (int bit = 7; bit >= 0; --bit) *out++ = ((b >> bit) & 1) ? 0xFFFFFFu : 0u;
                continue;
            }
            const uint16_t off = ega_offset(page, x, y);
            const unsigned p0 = ega.planes[0][off], p1 = ega.planes[1][off];
            const unsigned p2 = ega.planes[2][off], p3 = ega.planes[3][off];
            // Bit 7 is the leftmost pixel and plane n supplies bit n: set in planes 0 and 2 alone,
            // it gives colour 5.
            for (int bit = 7; bit >= 0; --bit)
                *out++ = rgb[((p0 >> bit) & 1) | (((p1 >> bit) & 1) << 1) |
                             (((p2 >> bit) & 1) << 2) | (((p3 >> bit) & 1) << 3)];
        }
    }
    return pic;
}

Picture capture_visible_page() {
    // The card is told by the screen width that the graphics library reports.
    const bool hercules = bgi::getmaxx() == HERC_WIDTH - 1;
    return capture_page(hercules, hercules ? herc.visible_page : ega.visible_page);
}

} // namespace platform
