// Two font sheets for review, written to the review folder of the build: every glyph with
// its code, magnified; and running text at 1:1 drawn through the line buffer on the
// emulated EGA screen.
#include "host/picture.hpp"
#include "platform/cp866.hpp"
#include "support/test_video.hpp"
#include "text/font.hpp"
#include "text/line_buffer.hpp"
#include "video/raster.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

using namespace text;

namespace {

// Glyph codes of a UTF-8 line: the code page's characters, and the Greek letters and
// signs that markup reaches, by their Latin analogue.
std::vector<int> glyph_codes(std::string_view utf8) {
    constexpr std::u32string_view capitals = U"ΑΒϹΔΕΦΓΗΙΘΚΛΜΝΟΠΞΡΣΤΨ√ΩΧΥΖ";
    constexpr std::u32string_view smalls = U"αβςδεφγηιθκλμνοπξρστψϑωχυζ";
    constexpr std::u32string_view signs = U"∞°⩽≠⩾¬";
    constexpr int sign_codes[] = {0x100, 0x142, 0x144, 0x145, 0x146, 0x147};
    std::vector<int> codes;
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t u = platform::decode_utf8(utf8, pos);
        if (const auto i = capitals.find(u); i != std::u32string_view::npos)
            codes.push_back(GLYPH_GREEK_CAPITAL_A + static_cast<int>(i));
        else if (const auto j = smalls.find(u); j != std::u32string_view::npos)
            codes.push_back(GLYPH_GREEK_SMALL_A + static_cast<int>(j));
        else if (const auto k = signs.find(u); k != std::u32string_view::npos)
            codes.push_back(sign_codes[k]);
        else
            codes.push_back(std::max(0, platform::unicode_to_cp866(u)));
    }
    return codes;
}

// One line of glyphs through the line buffer; returns its width.
int draw_line_of(const std::vector<int>& codes, int x, int y, int colour) {
    clear_line_buffer();
    set_text_colour(colour);
    int pen = 0;
    for (int code : codes) {
        put_glyph(code, pen, 5);
        pen += GLYPH_WIDTHS[code];
    }
    flush_line(x, y - 5, pen, 0xFF, line_buffer.row_dirty);
    return pen;
}

void put_block(platform::Picture& pic, int x, int y, int w, int h, uint32_t colour) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (x + i < pic.width && y + j < pic.height)
                pic.pixels[static_cast<size_t>(y + j) * pic.width + x + i] = colour;
}

// The whole font: 16 glyphs a row, each 3 x 4 (pixels taller than wide, as on screen),
// its code above it, a grey band for its advance and marks at rows 3 and 9.
platform::Picture glyph_grid() {
    constexpr int SX = 3, SY = 4, CELL_W = 13 * SX + 8, CELL_H = 12 * SY + 20;
    platform::Picture pic;
    pic.width = 16 * CELL_W;
    pic.height = (GLYPH_COUNT + 15) / 16 * CELL_H;
    pic.pixels.assign(static_cast<size_t>(pic.width) * pic.height, 0xFFFFFF);
    auto draw_glyph = [&](int code, int x, int y, int sx, int sy, uint32_t ink) {
        for (int r = 0; r < GLYPH_ROWS; ++r)
            for (int p = 0; p < GLYPH_WIDTHS[code]; ++p)
                if ((GLYPH_BITMAPS[code][r] >> (GLYPH_WIDTHS[code] - 1 - p)) & 1)
                    put_block(pic, x + p * sx, y + r * sy, sx, sy, ink);
    };
    for (int code = 0; code < GLYPH_COUNT; ++code) {
        const int x = (code % 16) * CELL_W + 4, y = (code / 16) * CELL_H + 2;
        const char hex[] = "0123456789ABCDEF";
        const int label[] = {hex[code >> 8], hex[(code >> 4) & 15], hex[code & 15]};
        for (int i = 0; i < 3; ++i) draw_glyph(label[i], x + i * 8, y - 3, 1, 1, 0x0000AA);
        const int gy = y + 14;
        put_block(pic, x, gy, GLYPH_WIDTHS[code] * SX, 12 * SY, 0xE8E8E8);
        put_block(pic, x, gy + 3 * SY, GLYPH_WIDTHS[code] * SX, 1, 0xFFB0B0);
        put_block(pic, x, gy + 10 * SY - 1, GLYPH_WIDTHS[code] * SX, 1, 0xFFB0B0);
        draw_glyph(code, x, gy, SX, SY, 0x000000);
    }
    return pic;
}

const char* const SAMPLE_LINES[] = {
    "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
    "абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
    "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ  αβγδεζηθικλμνξοπρστυφχψω ςϑ",
    "0123456789  + - * / = ( ) [ ] < > ⩽ ≠ ⩾ ° ∞ √ ¬ % ! ? , . ; : \" '",
    "Определите скорость точки В механизма, если ω = 2 рад/с и угол φ = 30°.",
    "Кривошип ОА длиной 0,4 м вращается с угловой скоростью ω = 3 рад/с.",
    "СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ ФРАНЦУЗСКИХ БУЛОК, ДА ВЫПЕЙ ЧАЮ",
    "съешь же ещё этих мягких французских булок, да выпей чаю",
    "The quick brown fox jumps over the lazy dog; v ≠ ν, a ≠ α, o ≠ ο, p ≠ ρ.",
    "╔══╦══╗ ┌──┬──┐ ░░▒▒▓▓██ ▄▄▀▀ ▌▐",
    "║  ║  ║ │  │  │ № ¤ ■ ∙ ·",
    "╚══╩══╝ └──┴──┘",
};

} // namespace

TEST(FontSheet, GridAndRunningText) {
    const std::filesystem::path dir = TAVRO_REVIEW_DIR;
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(platform::write_png((dir / "font_grid.png").string(), glyph_grid()));

    test_support::start_test_video(false);
    init_text_area(639, 349);
    allocate_line_buffer(80, false);
    video::fill_rect(0, 0, 639, 349, 1);
    int y = 6;
    for (const char* line : SAMPLE_LINES) {
        const int width = draw_line_of(glyph_codes(line), 8, y, y < 50 ? 14 : 15);
        EXPECT_LT(width, 632) << line;
        y += 13;
    }
    // the same text in black on a light box, as dialogs show it
    video::fill_rect(0, y, 639, 349, 11);
    y += 6;
    for (int i = 4; i < 9; ++i, y += 13) draw_line_of(glyph_codes(SAMPLE_LINES[i]), 8, y, 1);
    ASSERT_TRUE(
        platform::write_png((dir / "font_text.png").string(), platform::capture_page(false, 0)));
}
