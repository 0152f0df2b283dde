// The language of the screens over the whole program: the same keys through the main loop's
// screens in Russian, by default and with --lang ru, draw exactly what the program drew
// before it had an English form (traces kept from then), and in English (--lang en, the
// settings' lang) draw no Cyrillic text.
#include "support/problem_seeds.hpp"
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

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

// A textbook problem (3: the slider and the rod) answered right in English with tan where
// the Russian screens take tg; the Russian screens do not know tan. The record's start
// gives the language.
TEST(EnglishScreens, AProblemAnsweredWithTan) {
    const unsigned seed = seed_for_problem(3);
    // The problem's page, its notice, then V_A = u/tan α, ω_AB = u/(b sin α), V_B.
    const std::string keys = "Enter Enter Enter Enter Enter "
                             "\"u/tan \" F3 \"a\" Enter Enter\n"
                             "\"u/(b sin \" F3 \"a\" \")\" Enter Enter\n"
                             "F3 \"w\" Down \"AB\" Up \" b/2\" Enter Enter\n";
    for (const bool english : {true, false}) {
        const auto r = run_program(fresh_dir(english ? "tan_en" : "tan_ru"),
                                   std::string(english ? "--lang en " : "") + "--headless --seed " +
                                       std::to_string(seed) +
                                       " --record rec.jsonl --trace t.txt --keys keys.txt",
                                   keys);
        const std::string record = read_file(r.dir / "rec.jsonl");
        std::istringstream lines(record);
        std::vector<std::string> verdicts;
        bool started = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("\"event\":\"start\"") != std::string::npos)
                started =
                    line.find(english ? "\"lang\":\"en\"" : "\"lang\":\"ru\"") != std::string::npos;
            if (line.find("\"event\":\"answer\"") == std::string::npos) continue;
            const size_t at = line.find("\"verdict\":\"");
            ASSERT_NE(at, std::string::npos) << line;
            verdicts.push_back(line.substr(at + 11, line.find('"', at + 11) - at - 11));
        }
        EXPECT_TRUE(started) << record;
        ASSERT_FALSE(verdicts.empty()) << record;
        if (english)
            EXPECT_EQ(verdicts, (std::vector<std::string>{"right", "right", "right"})) << record;
        else
            EXPECT_NE(verdicts.front(), "right") << record;
    }
}
