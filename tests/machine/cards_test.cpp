// The emulated cards: the EGA write combination, latches, map mask and the Hercules banks.
#include "machine/cards.hpp"

#include <array>
#include <cstddef>
#include <gtest/gtest.h>
#include <random>

using namespace platform;

namespace {

void set_gc(int index, uint8_t value) {
    outportb(GC_INDEX_PORT, static_cast<uint8_t>(index));
    outportb(GC_DATA_PORT, value);
}

void set_map_mask(uint8_t mask) {
    outportb(SEQ_INDEX_PORT, SEQ_MAP_MASK);
    outportb(SEQ_DATA_PORT, mask);
}

struct WriteCase {
    const char* name;
    int function;   // 0 replace, 1 AND, 2 OR, 3 XOR
    bool set_reset; // every plane from set/reset instead of the CPU byte
    uint8_t bit_mask;
    uint8_t cpu_value;   // the byte the CPU writes
    uint8_t expected[4]; // planes 0..3 afterwards
};

// Before each write the planes hold 0xF0, 0x0F, 0xCC, 0x00; set/reset holds 0b0101.
constexpr uint8_t BEFORE[4] = {0xF0, 0x0F, 0xCC, 0x00};
constexpr uint8_t SET_RESET = 0x05;

const WriteCase WRITE_CASES[] = {
    {"replace_cpu", 0, false, 0xFF, 0x3C, {0x3C, 0x3C, 0x3C, 0x3C}},
    {"and_cpu", 1, false, 0xFF, 0x3C, {0x30, 0x0C, 0x0C, 0x00}},
    {"or_cpu", 2, false, 0xFF, 0x3C, {0xFC, 0x3F, 0xFC, 0x3C}},
    {"xor_cpu", 3, false, 0xFF, 0x3C, {0xCC, 0x33, 0xF0, 0x3C}},
    // set/reset: planes 0 and 2 get 0xFF, planes 1 and 3 get 0x00 as the source
    {"replace_setreset", 0, true, 0xFF, 0x00, {0xFF, 0x00, 0xFF, 0x00}},
    {"and_setreset", 1, true, 0xFF, 0x00, {0xF0, 0x00, 0xCC, 0x00}},
    {"or_setreset", 2, true, 0xFF, 0x00, {0xFF, 0x0F, 0xFF, 0x00}},
    {"xor_setreset", 3, true, 0xFF, 0x00, {0x0F, 0x0F, 0x33, 0x00}},
    // bit mask 0x81: only the outer pixels take the result, the rest keep the latches
    {"replace_cpu_masked", 0, false, 0x81, 0xFF, {0xF1, 0x8F, 0xCD, 0x81}},
    {"xor_setreset_masked", 3, true, 0x81, 0x00, {0x71, 0x0F, 0x4D, 0x00}},
    {"and_setreset_masked", 1, true, 0x81, 0x00, {0xF0, 0x0E, 0xCC, 0x00}},
    {"or_cpu_masked", 2, false, 0x81, 0x01, {0xF1, 0x0F, 0xCD, 0x01}},
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class EgaWrite : public ::testing::TestWithParam<WriteCase> {};

} // namespace

TEST_P(EgaWrite, CombinesLatchesSourceAndBitMask) {
    const WriteCase& c = GetParam();
    reset_cards();
    const uint16_t off = 1234;
    for (int p = 0; p < 4; ++p) ega.planes[p][off] = BEFORE[p];
    set_gc(GC_SET_RESET, SET_RESET);
    set_gc(GC_ENABLE_SET_RESET, c.set_reset ? 0x0F : 0x00);
    set_gc(GC_DATA_ROTATE, static_cast<uint8_t>(c.function << 3));
    set_gc(GC_BIT_MASK, c.bit_mask);
    peek_video(EGA_SEGMENT, off); // loads the latches
    poke_video(EGA_SEGMENT, off, c.cpu_value);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(ega.planes[p][off], c.expected[p]) << c.name << " plane " << p;
}

INSTANTIATE_TEST_SUITE_P(AllFunctions, EgaWrite, ::testing::ValuesIn(WRITE_CASES),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(EgaCard, WriteUsesLatchesNotCurrentMemory) {
    reset_cards();
    ega.planes[0][10] = 0xAA;
    peek_video(EGA_SEGMENT, 10);
    ega.planes[0][10] = 0x00; // changed behind the latches
    set_gc(GC_BIT_MASK, 0x0F);
    poke_video(EGA_SEGMENT, 10, 0xFF);
    EXPECT_EQ(ega.planes[0][10], 0xAF); // the upper bits come from the latch
}

TEST(EgaCard, MapMaskProtectsPlanes) {
    reset_cards();
    for (int p = 0; p < 4; ++p) ega.planes[p][7] = 0x55;
    set_map_mask(0x07);
    set_gc(GC_SET_RESET, 0x0F);
    set_gc(GC_ENABLE_SET_RESET, 0x0F);
    peek_video(EGA_SEGMENT, 7);
    poke_video(EGA_SEGMENT, 7, 0);
    EXPECT_EQ(ega.planes[0][7], 0xFF);
    EXPECT_EQ(ega.planes[1][7], 0xFF);
    EXPECT_EQ(ega.planes[2][7], 0xFF);
    EXPECT_EQ(ega.planes[3][7], 0x55);
}

TEST(EgaCard, PartialSetResetEnableMixesSources) {
    reset_cards();
    set_gc(GC_SET_RESET, 0x0F);
    set_gc(GC_ENABLE_SET_RESET, 0x03); // planes 0 and 1 from set/reset, 2 and 3 from the CPU
    peek_video(EGA_SEGMENT, 0);
    poke_video(EGA_SEGMENT, 0, 0x18);
    EXPECT_EQ(ega.planes[0][0], 0xFF);
    EXPECT_EQ(ega.planes[1][0], 0xFF);
    EXPECT_EQ(ega.planes[2][0], 0x18);
    EXPECT_EQ(ega.planes[3][0], 0x18);
}

TEST(EgaCard, ReadReturnsSelectedPlaneAndRegistersReadBack) {
    reset_cards();
    ega.planes[2][99] = 0x42;
    set_gc(GC_READ_MAP, 2);
    EXPECT_EQ(peek_video(EGA_SEGMENT, 99), 0x42);
    outportb(GC_INDEX_PORT, GC_READ_MAP);
    EXPECT_EQ(inportb(GC_DATA_PORT), 2);
    EXPECT_EQ(ega.gc[GC_BIT_MASK], 0xFF); // the state after a mode set
    EXPECT_EQ(ega.seq[SEQ_MAP_MASK], 0x0F);
}

TEST(EgaCard, PixelColourAndPages) {
    reset_cards();
    // colour 13 = planes 0, 2 and 3 at pixel (9, 3) of page 1
    const uint16_t off = ega_offset(1, 9, 3);
    EXPECT_EQ(off, 0x8000 + 3 * 80 + 1);
    ega.planes[0][off] = ega.planes[2][off] = ega.planes[3][off] = 0x40;
    EXPECT_EQ(ega_pixel(1, 9, 3), 13);
    EXPECT_EQ(ega_pixel(0, 9, 3), 0);
    EXPECT_EQ(ega_pixel(1, 8, 3), 0);
}

TEST(HercCard, BanksInterleaveScanLines) {
    struct Case {
        int page, x, y;
        uint16_t offset;
    };
    const Case cases[] = {
        {0, 0, 0, 0x0000}, {0, 0, 1, 0x2000},
        {0, 0, 2, 0x4000}, {0, 0, 3, 0x6000},
        {0, 0, 4, 90},     {0, 719, 347, 0x6000 + 86 * 90 + 89},
        {1, 0, 0, 0x8000}, {1, 17, 6, 0x8000 + 0x4000 + 90 + 2},
    };
    for (const Case& c : cases) EXPECT_EQ(herc_offset(c.page, c.x, c.y), c.offset) << c.y;
    reset_cards();
    poke_video(HERC_SEGMENT, herc_offset(1, 17, 6), 0x40);
    EXPECT_EQ(herc_pixel(1, 17, 6), 1);
    EXPECT_EQ(herc_pixel(1, 16, 6), 0);
    EXPECT_EQ(herc_pixel(0, 17, 6), 0);
    EXPECT_EQ(peek_video(HERC_SEGMENT, herc_offset(1, 17, 6)), 0x40);
}

// Write mode 0 plane by plane, as the graphics controller does it: rotate, choose the
// source (set/reset where enabled), combine with the latch, keep the latch's bits outside
// the bit mask, and touch only the planes of the map mask.
static void reference_ega_write(uint16_t offset, uint8_t value) {
    const int rotate = ega.gc[GC_DATA_ROTATE] & 7;
    const int function = (ega.gc[GC_DATA_ROTATE] >> 3) & 3;
    const uint8_t rotated =
        rotate ? static_cast<uint8_t>((value >> rotate) | (value << (8 - rotate))) : value;
    for (int p = 0; p < 4; ++p) {
        if (!(ega.seq[SEQ_MAP_MASK] & (1 << p))) continue;
        uint8_t src = rotated;
        if (ega.gc[GC_ENABLE_SET_RESET] & (1 << p))
            src = (ega.gc[GC_SET_RESET] & (1 << p)) ? 0xFF : 0x00;
        const uint8_t latch = ega.latch[static_cast<std::size_t>(p)];
        const uint8_t combined = function == 1   ? src & latch
                                 : function == 2 ? src | latch
                                 : function == 3 ? src ^ latch
                                                 : src;
        ega.planes[static_cast<std::size_t>(p)][offset] =
            static_cast<uint8_t>((latch & ~ega.gc[GC_BIT_MASK]) | (combined & ega.gc[GC_BIT_MASK]));
    }
}

TEST(EgaCard, WritesEqualPlaneByPlaneRulesOverRandomRegisters) {
    reset_cards();
    std::mt19937 rng(5);
    auto byte = [&] { return static_cast<uint8_t>(rng()); };
    for (int round = 0; round < 20000; ++round) {
        const uint16_t offset = static_cast<uint16_t>(rng());
        for (auto& l : ega.latch) l = byte();
        for (auto& plane : ega.planes) plane[offset] = byte();
        ega.gc[GC_DATA_ROTATE] = byte() & 0x1F;
        ega.gc[GC_BIT_MASK] = byte();
        ega.gc[GC_ENABLE_SET_RESET] = byte() & 0x0F;
        ega.gc[GC_SET_RESET] = byte() & 0x0F;
        ega.seq[SEQ_MAP_MASK] = byte() & 0x0F;
        const uint8_t value = byte();
        std::array<uint8_t, 4> before{}, expected{};
        for (int p = 0; p < 4; ++p) before[p] = ega.planes[p][offset];
        reference_ega_write(offset, value);
        for (int p = 0; p < 4; ++p) {
            expected[p] = ega.planes[p][offset];
            ega.planes[p][offset] = before[p];
        }
        ega_write(offset, value);
        for (int p = 0; p < 4; ++p)
            ASSERT_EQ(ega.planes[p][offset], expected[p])
                << "round " << round << " plane " << p << " rotate/function "
                << int(ega.gc[GC_DATA_ROTATE]);
    }
}
