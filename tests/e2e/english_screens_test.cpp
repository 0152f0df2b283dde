// The language of the screens over the whole program: the same keys through the main loop's
// screens in Russian, by default and with --lang ru, draw exactly what the program drew
// before it had an English form (traces kept from then), and in English (--lang en, the
// settings' lang) draw no Cyrillic text.
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"

#include <fstream>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

// The texts of a trace that hold a Cyrillic letter.
std::vector<std::string> cyrillic_texts(const RunResult& r) {
    std::vector<std::string> found;
    for (const TracedText& t : traced_texts(r)) {
        for (size_t i = 0; i + 1 < t.text.size(); ++i) {
            const auto b = static_cast<unsigned char>(t.text[i]);
            if (b == 0xD0 || b == 0xD1 || b == 0xD2 || b == 0xD3) { // U+0400-U+04FF
                found.push_back(t.text);
                break;
            }
        }
    }
    return found;
}

} // namespace

TEST(EnglishScreens, RussianTracesAreThoseOfBefore) {
    for (const bool herc : {false, true}) {
        const std::string expected =
            read_file(SCRIPTS + (herc ? "screens_walk_russian_hercules.trace"
                                      : "screens_walk_russian.trace"));
        ASSERT_FALSE(expected.empty());
        for (const char* lang : {"", "--lang ru ", "--lang=ru "}) {
            const auto r = run_program(fresh_dir("russian_walk"),
                                       std::string(herc ? "--hercules " : "") + lang +
                                           "--headless --seed 1 --trace t.txt --keys '" + SCRIPTS +
                                           "screens_walk.keys'");
            EXPECT_EQ(r.exit_code, 3) << r.err; // the keys run out
            EXPECT_TRUE(read_file(r.dir / "t.txt") == expected)
                << "the Russian trace differs" << (herc ? " on Hercules " : " ") << lang;
        }
    }
}

TEST(EnglishScreens, EnglishDrawsNoCyrillic) {
    for (const bool herc : {false, true}) {
        // By the option, and by the user's settings.
        for (const bool by_settings : {false, true}) {
            const auto dir = fresh_dir("english_walk");
            if (by_settings) {
                std::filesystem::create_directories(dir / USER_CONFIG / "tavro");
                std::ofstream(dir / USER_CONFIG / "tavro" / "tavro.conf") << "lang = \"en\"\n";
            }
            const auto r = run_program(dir, std::string(herc ? "--hercules " : "") +
                                                (by_settings ? "" : "--lang en ") +
                                                "--headless --seed 1 --trace t.txt --keys '" +
                                                SCRIPTS + "screens_walk.keys'");
            EXPECT_EQ(r.exit_code, 3) << r.err;
            EXPECT_GT(count_texts(r, "Welcome to"), 0) << r.err;
            EXPECT_GT(count_texts(r, "Good luck"), 0);
            for (const std::string& text : cyrillic_texts(r)) ADD_FAILURE() << "Cyrillic: " << text;
        }
    }
}
