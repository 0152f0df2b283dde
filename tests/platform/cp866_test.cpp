// Code page 866 and UTF-8.
#include "platform/cp866.hpp"

#include <gtest/gtest.h>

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
