// The icon drawn from the emblem: a rounded orange plaque, a black rim, the emblem's ring.
#include "host/icon.hpp"

#include "app/emblem.hpp"

#include <gtest/gtest.h>

using namespace platform;

namespace {

const SpriteStrips EMBLEM{app::EMBLEM_DX.data(), app::EMBLEM_DY.data(), app::EMBLEM_BITS.data(),
                          static_cast<int>(app::EMBLEM_BITS.size())};

constexpr uint32_t OPAQUE_ORANGE = 0xFFFFAA55; // colour value 46 of the EGA palette
constexpr uint32_t OPAQUE_BLACK = 0xFF000000;

uint32_t at(const Icon& icon, int x, int y) {
    return icon.argb[static_cast<size_t>(y) * icon.size + x];
}

// How many separate runs of black a column of the icon crosses between two rows.
int black_runs(const Icon& icon, int x, int from, int to) {
    int runs = 0;
    bool in = false;
    for (int y = from; y < to; ++y) {
        const bool black = at(icon, x, y) == OPAQUE_BLACK;
        if (black && !in) ++runs;
        in = black;
    }
    return runs;
}

} // namespace

TEST(Icon, PlaqueRimAndRing) {
    for (const int size : {48, 64, 128, 256}) {
        const Icon icon = draw_emblem_icon(EMBLEM, size);
        ASSERT_EQ(icon.size, size);
        ASSERT_EQ(icon.argb.size(), static_cast<size_t>(size) * size);
        // Rounded corners let the desktop show through.
        EXPECT_EQ(at(icon, 0, 0) >> 24, 0u) << size;
        EXPECT_EQ(at(icon, size - 1, size - 1) >> 24, 0u) << size;
        // The middle of the emblem is the empty space between the ring and the letter's
        // opening: the plaque shows there.
        EXPECT_EQ(at(icon, size / 2, size / 2), OPAQUE_ORANGE) << size;
        // Upward from the middle: the top bar of the letter C, the ring, the rim; the same
        // downward.
        const int x = size / 2;
        EXPECT_EQ(black_runs(icon, x, 0, size / 2), 3) << size;
        EXPECT_EQ(black_runs(icon, x, size / 2, size), 3) << size;
    }
}

TEST(Icon, NothingForNoSize) {
    EXPECT_TRUE(draw_emblem_icon(EMBLEM, 0).argb.empty());
}
