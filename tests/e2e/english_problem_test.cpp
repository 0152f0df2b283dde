// A textbook problem run through the whole program in English: problem 3 (the slider rod,
// left panel) answered right, its first answer with tan, and every text drawn from the
// greeting to the farewell English; a teacher's file without English texts is shown in
// Russian with one notice.
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// A Cyrillic letter in the trace's UTF-8: a lead byte 0xD0 or 0xD1 (U+0400..U+047F).
bool has_cyrillic(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) == 0xD0 || static_cast<unsigned char>(c) == 0xD1)
            return true;
    return false;
}

// Problem 3: V_A = u / tan alpha, omega_AB = u / (b sin alpha), V_C = omega_AB b / 2.
const std::string PROBLEM_3_KEYS = "Enter Enter Enter Enter Enter\n" // menu, greeting, page,
                                                                     // animation, notice
                                   "\"u/tan \" F3 \"a\" Enter Enter\n"
                                   "\"u/(b sin \" F3 \"a)\" Enter Enter\n"
                                   "F3 \"w\" Down \"AB\" Up \" b/2\" Enter Enter\n"
                                   "Enter Enter\n" // the closing box, the farewell
                                   "F10 Enter Enter Right Right Enter";

} // namespace

TEST(EnglishProblem, IsAnsweredWithTanAndDrawsNoRussianText) {
    for (const bool hercules : {false, true}) {
        SCOPED_TRACE(hercules ? "Hercules" : "EGA");
        const auto r =
            run_program(fresh_dir(hercules ? "english_problem_herc" : "english_problem"),
                        std::string("--headless --lang en --problems-only 3 --seed 1") +
                            (hercules ? " --hercules" : "") + " --trace t.txt --keys keys.txt",
                        PROBLEM_3_KEYS);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::vector<TracedText> texts = traced_texts(r);
        size_t greeting = texts.size(), farewell = texts.size();
        for (size_t i = 0; i < texts.size(); ++i) {
            if (greeting == texts.size() &&
                texts[i].text.find("Dear colleague") != std::string::npos)
                greeting = i;
            if (texts[i].text.find("Good luck!") != std::string::npos) farewell = i;
        }
        ASSERT_LT(greeting, farewell) << "the greeting and the farewell in English";
        int russian = 0, praised = 0, statement = 0;
        std::vector<std::string> results;
        for (size_t i = greeting; i <= farewell; ++i) {
            const TracedText& t = texts[i];
            if (has_cyrillic(t.text)) {
                ++russian;
                ADD_FAILURE() << "Russian text at (" << t.x << ", " << t.y << "): " << t.text;
            }
            praised += t.text.find("^3!^11") != std::string::npos;
            statement += t.text.find("velocity of slider B is known.") != std::string::npos;
            if (t.text.find("V#<A#=^3=^4u^2/^2") != std::string::npos ||
                t.text.find("#w#<AB#=^3=") != std::string::npos ||
                t.text.find("V#<C#=^3=") != std::string::npos)
                results.push_back(t.text);
        }
        EXPECT_EQ(russian, 0);
        EXPECT_EQ(praised, 3);   // every answer right at the first attempt
        EXPECT_EQ(statement, 1); // the statement's line in English
        ASSERT_EQ(results.size(), 3u);
        EXPECT_EQ(results[0], "^rV#<A#=^3=^4u^2/^2tan^2#a^2,^D"); // the English name
    }
}

TEST(EnglishProblem, AFileWithoutEnglishTextsIsShownInRussianWithOneNotice) {
    // The teacher's disc twice in one run: its Russian statement both times, the notice once.
    const std::string once =
        "Enter Enter Enter Enter C-F7 Esc Esc Esc Enter Enter\nF10 Enter Enter\n";
    const auto r = run_program(fresh_dir("english_russian_file"),
                               "--headless --lang en --problems " + std::string(TAVRO_TEST_DATA) +
                                   "/e2e/problems --problems-only disc --seed 1"
                                   " --trace t.txt --keys keys.txt",
                               once + once + "Right Right Enter");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string notice = "problem 27 (disc.toml) has no English texts";
    const size_t first = r.err.find(notice);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(notice, first + 1), std::string::npos) << r.err;
    EXPECT_EQ(count_texts(r, "Good luck!"), 2);
    EXPECT_EQ(count_texts(r, "Однородный диск"), 2); // the statement, in Russian
}
