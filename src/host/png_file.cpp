// The picture as a PNG file (libpng); not part of the browser build, which has no files of
// pictures to write.
#include "host/picture.hpp"

#include <cerrno>
#include <cstdio>
#include <png.h>
#include <vector>

namespace platform {

namespace {

// Writes rows of pixels 0xAARRGGBB as an 8-bit PNG, with or without the alpha channel.
bool write_png_stream(FILE* file, int width, int height, const std::vector<uint32_t>& pixels,
                      bool alpha) {
    // The library's own messages stay out of the terminal: a failure is told by the caller.
    const png_error_ptr fail = [](png_structp p, png_const_charp) { png_longjmp(p, 1); };
    const png_error_ptr warn = [](png_structp, png_const_charp) {};
    // The row lives before the jump's mark: a failure that jumps back still frees it.
    const size_t channels = alpha ? 4 : 3;
    std::vector<png_byte> row(static_cast<size_t>(width) * channels);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, warn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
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
    return !std::ferror(file);
}

WriteOutcome write_png_pixels(const std::string& path, int width, int height,
                              const std::vector<uint32_t>& pixels, bool alpha) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height)
        return {Placement::Failed, EINVAL};
    return write_whole_file(
        path, [&](FILE* file) { return write_png_stream(file, width, height, pixels, alpha); });
}

} // namespace

WriteOutcome write_png(const std::string& path, const Picture& picture) {
    return write_png_pixels(path, picture.width, picture.height, picture.pixels, false);
}

WriteOutcome write_png_rgba(const std::string& path, int width, int height,
                            const std::vector<uint32_t>& argb) {
    return write_png_pixels(path, width, height, argb, true);
}

} // namespace platform
