// The byte-wise image calls against the pixel-by-pixel rules they stand for: getimage reads
// every pixel of the area (0 off the screen), putimage writes or exclusive-ors every pixel of
// the image, clipped to the screen and (when clipping is on) to the viewport, on EGA only
// into the planes of the map mask.
#include "host/picture.hpp"
#include "machine/cards.hpp"
#include "machine/graphics.hpp"
#include "machine/graphics_state.hpp"
#include "support/test_machine.hpp"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace platform;

namespace {

// The image layout read and written one pixel at a time.
std::vector<uint8_t> reference_getimage(int left, int top, int right, int bottom) {
    const auto& gs = bgi::detail::gs;
    const int w = right - left + 1, h = bottom - top + 1;
    const int n = (w + 7) / 8, planes = gs.hercules ? 1 : 4;
    std::vector<uint8_t> out(4 + static_cast<size_t>(h * n * planes), 0);
    out[0] = static_cast<uint8_t>((w - 1) & 0xFF);
    out[1] = static_cast<uint8_t>((w - 1) >> 8);
    out[2] = static_cast<uint8_t>((h - 1) & 0xFF);
    out[3] = static_cast<uint8_t>((h - 1) >> 8);
    for (int row = 0; row < h; ++row)
        for (int i = 0; i < w; ++i) {
            const int c = bgi::detail::read_absolute(left + gs.vp_left + i, top + gs.vp_top + row);
            uint8_t* p = out.data() + 4 + row * n * planes;
            for (int k = 0; k < planes; ++k)
                if (c & (gs.hercules ? 1 : 8 >> k)) p[k * n + i / 8] |= 0x80 >> (i % 8);
        }
    return out;
}

void reference_putimage(int left, int top, const std::vector<uint8_t>& in, int op) {
    const auto& gs = bgi::detail::gs;
    const int w = (in[0] | (in[1] << 8)) + 1, h = (in[2] | (in[3] << 8)) + 1;
    const int n = (w + 7) / 8, planes = gs.hercules ? 1 : 4;
    for (int row = 0; row < h; ++row)
        for (int i = 0; i < w; ++i) {
            const uint8_t* p = in.data() + 4 + row * n * planes;
            int c = 0;
            for (int k = 0; k < planes; ++k)
                if (p[k * n + i / 8] & (0x80 >> (i % 8))) c |= gs.hercules ? 1 : 8 >> k;
            const int x = left + gs.vp_left + i, y = top + gs.vp_top + row;
            if (op == bgi::XOR_PUT)
                bgi::detail::xor_absolute(x, y, c);
            else
                bgi::detail::plot_absolute(x, y, c);
        }
}

void fill_random(std::mt19937& rng) {
    for (auto& plane : ega.planes)
        for (auto& b : plane) b = static_cast<uint8_t>(rng());
    for (auto& b : herc.memory) b = static_cast<uint8_t>(rng());
}

class FastImages : public ::testing::TestWithParam<bool> {};

TEST_P(FastImages, EqualPixelByPixelOverRandomAreasClipsAndMasks) {
    const bool hercules = GetParam();
    test_support::start_test_graphics(hercules);
    const int max_x = bgi::detail::gs.max_x, max_y = bgi::detail::gs.max_y;
    std::mt19937 rng(hercules ? 34 : 43);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    fill_random(rng); // the rounds' own puts keep it mixed
    for (int round = 0; round < 1500; ++round) {
        bgi::setactivepage(pick(0, 1));
        // viewports: whole screen, inner ones, ones reaching past the screen's edge
        const int vl = pick(0, max_x / 2), vt = pick(0, max_y / 2);
        bgi::setviewport(vl, vt, pick(vl, max_x), pick(vt, max_y), pick(0, 1));
        ega.seq[SEQ_MAP_MASK] = static_cast<uint8_t>(pick(0, 15));
        const int w = pick(1, 70), h = pick(1, 12);
        // positions relative to the viewport, partly off the screen on every side
        const int left = pick(-vl - 40, max_x - vl + 10), top = pick(-vt - 6, max_y - vt + 3);
        SCOPED_TRACE(testing::Message() << "round " << round << " area " << left << "," << top
                                        << " " << w << "x" << h);

        std::vector<uint8_t> fast(bgi::imagesize(left, top, left + w - 1, top + h - 1), 0xAA);
        bgi::getimage(left, top, left + w - 1, top + h - 1, fast.data());
        ASSERT_EQ(fast, reference_getimage(left, top, left + w - 1, top + h - 1));

        // an image of random bits, with random bits past its width in every row's last byte
        std::vector<uint8_t> image(fast.size());
        for (auto& b : image) b = static_cast<uint8_t>(rng());
        image[0] = static_cast<uint8_t>((w - 1) & 0xFF);
        image[1] = static_cast<uint8_t>((w - 1) >> 8);
        image[2] = static_cast<uint8_t>(h - 1);
        image[3] = 0;
        const int op = pick(0, 1) ? bgi::XOR_PUT : bgi::COPY_PUT;
        const int pl = pick(-vl - 40, max_x - vl + 10), pt = pick(-vt - 6, max_y - vt + 3);
        const auto ega_before = ega.planes;
        const auto herc_before = herc.memory;
        reference_putimage(pl, pt, image, op);
        const auto ega_expected = ega.planes;
        const auto herc_expected = herc.memory;
        ega.planes = ega_before;
        herc.memory = herc_before;
        bgi::putimage(pl, pt, image.data(), op);
        ASSERT_TRUE(ega.planes == ega_expected) << "op " << op << " at " << pl << "," << pt;
        ASSERT_TRUE(herc.memory == herc_expected) << "op " << op << " at " << pl << "," << pt;
    }
}

INSTANTIATE_TEST_SUITE_P(BothCards, FastImages, ::testing::Values(false, true),
                         [](const auto& param_info) { return param_info.param ? "Herc" : "Ega"; });

// The captured page pixel by pixel: the EGA colour number through the palette, a lit
// Hercules pixel white.
TEST(CapturedPage, EqualsPixelByPixelColoursOnBothCardsAndPages) {
    std::mt19937 rng(7);
    fill_random(rng);
    for (auto& v : ega.palette) v = static_cast<uint8_t>(rng() & 63);
    for (const bool hercules : {false, true})
        for (int page = 0; page < 2; ++page) {
            const Picture pic = capture_page(hercules, page);
            ASSERT_EQ(pic.width, hercules ? HERC_WIDTH : EGA_WIDTH);
            ASSERT_EQ(pic.height, hercules ? HERC_HEIGHT : EGA_HEIGHT);
            std::vector<uint32_t> expected;
            for (int y = 0; y < pic.height; ++y)
                for (int x = 0; x < pic.width; ++x)
                    expected.push_back(hercules
                                           ? (herc_pixel(page, x, y) ? 0xFFFFFFu : 0u)
                                           : ega_colour_rgb(ega.palette[ega_pixel(page, x, y)]));
            ASSERT_TRUE(pic.pixels == expected)
                << (hercules ? "Hercules" : "EGA") << " page " << page;
        }
}

} // namespace
