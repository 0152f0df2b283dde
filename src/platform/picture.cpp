#include "platform/picture.hpp"

#include "platform/cards.hpp"
#include "platform/graphics.hpp"

#include <cstdio>
#include <png.h>

namespace platform {

uint32_t ega_colour_rgb(uint8_t value) {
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

namespace {

// Writes rows of pixels 0xAARRGGBB as an 8-bit PNG, with or without the alpha channel.
bool write_png_pixels(const std::string& path, int width, int height,
                      const std::vector<uint32_t>& pixels, bool alpha) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t channels = alpha ? 4 : 3;
    std::vector<png_byte> row(static_cast<size_t>(width) * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = pixels[static_cast<size_t>(y) * width + x];
            png_byte* out = &row[x * channels];
            out[0] = static_cast<png_byte>(c >> 16);
            out[1] = static_cast<png_byte>(c >> 8);
            out[2] = static_cast<png_byte>(c);
            if (alpha) out[3] = static_cast<png_byte>(c >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

} // namespace

bool write_png(const std::string& path, const Picture& picture) {
    return write_png_pixels(path, picture.width, picture.height, picture.pixels, false);
}

bool write_png_rgba(const std::string& path, int width, int height,
                    const std::vector<uint32_t>& argb) {
    return write_png_pixels(path, width, height, argb, true);
}

} // namespace platform
