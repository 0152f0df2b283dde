// The visible page as a picture: through the palette on EGA, white on black on Hercules.
#pragma once

#include "platform/files.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// RGB of a 6-bit EGA colour value (rgbRGB: bits 0-2 the strong blue, green, red, bits 3-5
// the weak ones).
uint32_t ega_colour_rgb(uint8_t value);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, row by row
};

// The page now shown by the active card (EGA unless the graphics library runs Hercules).
Picture capture_visible_page();
// Any page of the EGA or the Hercules card.
Picture capture_page(bool hercules, int page);

// Writes a picture as an 8-bit RGB PNG, whole or not at all (write_whole_file).
WriteOutcome write_png(const std::string& path, const Picture& picture);
// Writes width x height pixels 0xAARRGGBB, row by row, as an 8-bit RGBA PNG.
WriteOutcome write_png_rgba(const std::string& path, int width, int height,
                            const std::vector<uint32_t>& argb);

} // namespace platform
