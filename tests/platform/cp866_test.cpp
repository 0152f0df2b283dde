// Code page 866 and UTF-8.
#include "platform/cp866.hpp"

#include <gtest/gtest.h>
#include <string_view>

using namespace platform;

TEST(CodePage866, EveryByteRoundTripsThroughUtf8) {
    for (int c = 1; c < 256; ++c) {
        const std::string one(1, static_cast<char>(c));
        EXPECT_EQ(utf8_to_cp866(cp866_to_utf8(one)), one) << c;
    }
}

TEST(CodePage866, KnownLetters) {
    EXPECT_EQ(utf8_to_cp866("АЯаяпрЁё"), "\x80\x9F\xA0\xEF\xAF\xE0\xF0\xF1");
    EXPECT_EQ(cp866_to_utf8("\xB3\xC4\xDB\xFC"), "│─█№");
    EXPECT_EQ(utf8_to_cp866("ωx"), "?x"); // outside the code page
    EXPECT_EQ(unicode_to_cp866(U'ω'), -1);
}

TEST(CodePage866, MalformedUtf8) {
    EXPECT_EQ(utf8_to_cp866("a\xD0"), "a?"); // truncated
    EXPECT_EQ(utf8_to_cp866("\xD0x"), "?x"); // a follower missing
    EXPECT_EQ(utf8_to_cp866("\xFF"
                            "b"),
              "?b"); // not a lead byte
}

// The upper half of the code page, typed in as the code page lays it out, row by row of
// sixteen: each character must have its byte, and each byte its character.
TEST(CodePage866, UpperHalfByCodePoint) {
    const char* rows[] = {
        "АБВГДЕЖЗИЙКЛМНОП",      // 0x80
        "РСТУФХЦЧШЩЪЫЬЭЮЯ",      // 0x90
        "абвгдежзийклмноп",      // 0xA0
        "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",      // 0xB0
        "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",      // 0xC0
        "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",      // 0xD0
        "рстуфхцчшщъыьэюя",      // 0xE0
        "ЁёЄєЇїЎў°∙·√№¤■\u00A0", // 0xF0
    };
    int byte = 0x80;
    for (const char* row : rows) {
        const std::string_view utf8(row);
        size_t pos = 0;
        while (pos < utf8.size()) {
            const char32_t u = decode_utf8(utf8, pos);
            EXPECT_EQ(unicode_to_cp866(u), byte) << std::hex << byte;
            EXPECT_EQ(cp866_to_unicode(static_cast<uint8_t>(byte)), u) << std::hex << byte;
            ++byte;
        }
    }
    EXPECT_EQ(byte, 0x100);
    for (int c = 0x20; c < 0x7F; ++c) EXPECT_EQ(unicode_to_cp866(static_cast<char32_t>(c)), c);
}
