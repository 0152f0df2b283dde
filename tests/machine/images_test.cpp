// The image calls and the palette of the graphics library.
#include "machine/graphics.hpp"
#include "support/test_machine.hpp"

#include <gtest/gtest.h>
#include <vector>

using namespace platform;

// Each pixel's colour equals its offset in the row, so the four planes hold four different bit
// patterns and a swapped plane or reversed bit order shows up.
TEST(Images, OneRowEgaLayoutIsHeaderThenPlanes3210) {
    test_support::start_test_graphics(false);
    // 12 pixels of row 5 from x = 20: colours 0..11 (colour bit k set in plane k)
    for (int i = 0; i < 12; ++i) bgi::putpixel(20 + i, 5, i);
    // 12 pixels round up to 2 bytes per plane, so four planes and the 4-byte header make 12 bytes.
    ASSERT_EQ(bgi::imagesize(20, 5, 31, 5), 4u + 4 * 2);
    std::vector<uint8_t> buf(bgi::imagesize(20, 5, 31, 5));
    bgi::getimage(20, 5, 31, 5, buf.data());
    EXPECT_EQ(buf[0] | (buf[1] << 8), 11); // width - 1
    EXPECT_EQ(buf[2] | (buf[3] << 8), 0);  // height - 1
    // pixel i has colour i: plane k holds bit k of i, bit 7 the leftmost pixel
    auto plane_bytes = [](int k) {
        // Pixel 0 is the top bit of a 16-bit word, so the high byte is the left one. For k = 3
        // only pixels 8 to 11 are set, giving 0x00F0, that is the bytes 0x00 and 0xF0.
        uint16_t bits = 0;
        for (int i = 0; i < 12; ++i)
            if (i & (1 << k)) bits |= static_cast<uint16_t>(0x8000 >> i);
        return std::pair<uint8_t, uint8_t>(bits >> 8, bits & 0xFF);
    };
    for (int order = 0; order < 4; ++order) {
        const int k = 3 - order;
        EXPECT_EQ(buf[4 + order * 2], plane_bytes(k).first) << "plane " << k;
        EXPECT_EQ(buf[5 + order * 2], plane_bytes(k).second) << "plane " << k;
    }
}

// Offsets 0 and 3 give 0x80 | 0x10 = 0x90, and offset 8 starts the second byte with 0x80. Column
// 100 is not a multiple of 8, so the image bits must be shifted against the screen bytes.
TEST(Images, OneRowHerculesLayoutIsOneSet) {
    test_support::start_test_graphics(true);
    bgi::putpixel(100, 7, 1);
    bgi::putpixel(103, 7, 1);
    bgi::putpixel(108, 7, 1);
    ASSERT_EQ(bgi::imagesize(100, 7, 109, 7), 4u + 2);
    std::vector<uint8_t> buf(bgi::imagesize(100, 7, 109, 7));
    bgi::getimage(100, 7, 109, 7, buf.data());
    EXPECT_EQ(buf[0], 9);
    EXPECT_EQ(buf[2], 0);
    EXPECT_EQ(buf[4], 0x90);
    EXPECT_EQ(buf[5], 0x80);
}

// The parameter is true for Hercules and false for EGA.
class ImageRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(ImageRoundTrip, CopyRestoresAndXorTwiceRestores) {
    const bool hercules = GetParam();
    test_support::start_test_graphics(hercules);
    const int colours = hercules ? 2 : 16;
    auto colour_at = [&](int x, int y) { return (x * 7 + y * 3) % colours; };
    for (int y = 30; y < 50; ++y)
        for (int x = 13; x < 40; ++x) bgi::putpixel(x, y, colour_at(x, y));
    // The area is 27 pixels wide and starts 5 pixels into a screen byte, so neither edge falls on
    // a byte boundary.
    std::vector<uint8_t> saved(bgi::imagesize(13, 30, 39, 49));
    bgi::getimage(13, 30, 39, 49, saved.data());

    // A uniform fill makes the copy clear bits as well as set them.
    for (int y = 30; y < 50; ++y)
        for (int x = 13; x < 40; ++x) bgi::putpixel(x, y, hercules ? 1 : 9);
    bgi::putimage(13, 30, saved.data(), bgi::COPY_PUT);
    for (int y = 30; y < 50; ++y)
        for (int x = 13; x < 40; ++x) ASSERT_EQ(bgi::getpixel(x, y), colour_at(x, y));
    EXPECT_EQ(bgi::getpixel(12, 30), 0); // nothing outside the area
    EXPECT_EQ(bgi::getpixel(40, 49), 0);

    // The same image put elsewhere by exclusive or over a filled area, twice.
    for (int y = 100; y < 120; ++y)
        for (int x = 200; x < 227; ++x) bgi::putpixel(x, y, hercules ? 1 : 5);
    // Column 200 is a multiple of 8 and column 13 is not, so the image lands at another bit
    // alignment than it was read from.
    bgi::putimage(200, 100, saved.data(), bgi::XOR_PUT);
    EXPECT_EQ(bgi::getpixel(200, 100), (hercules ? 1 : 5) ^ colour_at(13, 30));
    // Offset (10, 5) in the image came from (23, 35): on EGA its colour is 266 % 16 = 10, and 5 ^
    // 10 = 15.
    EXPECT_EQ(bgi::getpixel(210, 105), (hercules ? 1 : 5) ^ colour_at(23, 35));
    bgi::putimage(200, 100, saved.data(), bgi::XOR_PUT);
    for (int y = 100; y < 120; ++y)
        for (int x = 200; x < 227; ++x) ASSERT_EQ(bgi::getpixel(x, y), hercules ? 1 : 5);
}

INSTANTIATE_TEST_SUITE_P(BothCards, ImageRoundTrip, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });

TEST(Palette, SetGetAndSetAll) {
    test_support::start_test_graphics(false);
    bgi::palettetype original;
    bgi::getpalette(&original);
    EXPECT_EQ(original.size, 16);
    EXPECT_EQ(original.colors[6], 20);
    EXPECT_EQ(original.colors[15], 63);

    bgi::setpalette(11, 31);
    // 0x46 & 0x3F = 6.
    bgi::setpalette(6, 0x46); // only the six colour bits count
    EXPECT_EQ(ega.palette[11], 31);
    EXPECT_EQ(ega.palette[6], 6);

    // Entries 6 and 11 were changed after the palette was read, so this must bring them back.
    bgi::setallpalette(&original);
    bgi::palettetype back;
    bgi::getpalette(&back);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back.colors[i], original.colors[i]);
}

TEST(Palette, PagesAreIndependent) {
    test_support::start_test_graphics(false);
    bgi::setactivepage(1);
    bgi::putpixel(5, 5, 12);
    bgi::setactivepage(0);
    // getpixel reads the active page, while ega_pixel takes the page as an argument.
    EXPECT_EQ(bgi::getpixel(5, 5), 0);
    EXPECT_EQ(ega_pixel(1, 5, 5), 12);
    bgi::setvisualpage(1);
    EXPECT_EQ(ega.visible_page, 1);
    // Page 1 is made active again so that the clear reaches the pixel drawn there.
    bgi::setactivepage(1);
    bgi::cleardevice();
    EXPECT_EQ(ega_pixel(1, 5, 5), 0);
}
