// A picture for review: every frame style, the screw, hatching, circles and ellipses, a
// sprite and the exit face, on both cards, written to the review folder of the build.
#include "host/picture.hpp"
#include "machine/graphics.hpp"
#include "support/test_video.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"
#include "video/shapes.hpp"

#include <filesystem>
#include <gtest/gtest.h>

using namespace video;

namespace {

void draw_review_picture() {
    fill_rect(0, 0, vs.max_x, vs.max_y, 1);
    frame_light_colour = 15;
    frame_dark_colour = 8;
    // styles 1 to 9 in a grid of boxes filled light grey, then 8 and 9 pressed
    for (int style = 1; style <= 11; ++style) {
        const int i = style - 1;
        const int x = 8 + (i % 6) * 104, y = 8 + (i / 6) * 64;
        const int s = style <= 9 ? style : style - 2;
        fill_rect(x, y, x + 96, y + 56, 7);
        flash_solid = 14;
        flash_dither = 12;
        frame_flash = style > 9;
        draw_frame(x, y, x + 96, y + 56, s, s <= 3 ? 4 : 0);
        frame_flash = 0;
    }
    // screws on a plaque
    fill_rect(8, 140, 200, 170, 6);
    draw_frame(8, 140, 200, 170, 6, 0);
    for (int x : {20, 188}) draw_screw(x, 155, 14, 0, 8, 15);
    // a hatched support
    set_draw_colour(15);
    bgi::setcolor(vs.device_colour);
    hatch_rect(8, 180, 100, 200, 6);
    hline(8, 100, 180);
    // circles and ellipses: a circle drawn with the library and a filled one
    set_draw_colour(14);
    bgi::setcolor(vs.device_colour);
    draw_circle(60, 260, 45, false);
    set_fill_style(1, 10);
    draw_circle(160, 260, 45, true);
    set_fill_style(1, 13);
    draw_ellipse(250, 230, 0, 360, 40, 20, true);
    draw_ellipse(250, 300, 0, 180, 40, 30, false);
    bgi::arc(250, 300, 180, 270, 20);
    // a sprite: an arrow head
    const int8_t dx[] = {0, 0, 0, 0, 0, 0, 0};
    const int8_t dy[] = {0, 1, 2, 3, 4, 5, 6};
    const uint8_t bits[] = {0x10, 0x38, 0x7C, 0xFE, 0x38, 0x38, 0x38};
    set_draw_colour(15);
    draw_bit_sprite(120, 184, dx, dy, bits, 7);
    draw_exit_face(480, 240);
}

} // namespace

TEST(ReviewPicture, VideoLayerOnBothCards) {
    const std::filesystem::path dir = TAVRO_REVIEW_DIR;
    std::filesystem::create_directories(dir);
    for (bool herc : {false, true}) {
        test_support::start_test_video(herc);
        draw_review_picture();
        const auto path = dir / (herc ? "video_hercules.png" : "video_ega.png");
        ASSERT_TRUE(platform::write_png(path.string(), platform::capture_page(herc, 0)));
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
    }
}
