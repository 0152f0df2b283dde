// Reads an 8-bit RGB PNG written by the program back into a picture.
#pragma once

#include "host/picture.hpp"

#include <cstdio>
#include <memory>
#include <png.h>
#include <string>

namespace test_support {

inline platform::Picture read_png(const std::string& path) {
    platform::Picture pic;
    // The owner closes the file on each return, as libpng leaves a file given to png_init_io open.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) return pic;
    std::FILE* f = file.get();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given above, libpng reports a failure in the calls below by jumping
    // back here, so a damaged file gives an empty picture, as a missing one does.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_init_io(png, f);
    png_read_info(png, info);
    pic.width = static_cast<int>(png_get_image_width(png, info));
    pic.height = static_cast<int>(png_get_image_height(png, info));
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    pic.pixels.resize(static_cast<size_t>(pic.width) * pic.height);
    for (int y = 0; y < pic.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        // No conversion is asked of libpng, so three bytes a pixel holds only for 8-bit RGB; bytes
        // 255, 128, 0 become 0xFF8000.
        for (int x = 0; x < pic.width; ++x)
            pic.pixels[static_cast<size_t>(y) * pic.width + x] =
                (uint32_t(row[x * 3]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return pic;
}

} // namespace test_support
