/*
 * Turns a page of emulated video memory into a picture of 0xRRGGBB pixels. The page on display is
 * chosen first, then each pixel is read from it: a Hercules pixel becomes black or white, an EGA
 * pixel goes through the current palette.
 */
#include "platform/picture.hpp"

#include "platform/cards.hpp"
#include "platform/graphics.hpp"

namespace platform {

uint32_t ega_colour_rgb(uint8_t value) {
    // Each channel adds 0xAA for its strong bit and 0x55 for its weak one: value 20 (bits 4 and 2)
    // gives 0xAA5500.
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
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            pic.pixels[static_cast<size_t>(y) * pic.width + x] =
                hercules ? (herc_pixel(page, x, y) ? 0xFFFFFFu : 0u)
                         : ega_colour_rgb(ega.palette[ega_pixel(page, x, y)]);
    return pic;
}

Picture capture_visible_page() {
    const bool hercules = bgi::getmaxx() == HERC_WIDTH - 1;
    return capture_page(hercules, hercules ? herc.visible_page : ega.visible_page);
}

} // namespace platform
