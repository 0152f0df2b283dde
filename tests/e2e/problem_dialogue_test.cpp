// The answer dialogue of a textbook problem, run headless on problem 12 (the crank, left
// panel): a wrong answer, an input error, a "no" at the confirmation, Esc, help, an answer
// that is nowhere a number, and the hidden key that lets Esc skip the questions.
#include "support/problem_seeds.hpp"
#include "support/read_png.hpp"
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// The two halves of a reproach.
const std::vector<std::string> OPENINGS = {"К сожалению, ",
                                           "Любопытно ... но ",
                                           "Вынужден Вас огорчить^2: ",
                                           "Должен Вас разочаровать^2: ",
                                           "Весьма сожалею, но ",
                                           "Досадно, конечнo, но ",
                                           "Придется Вас расстроить^2: "};
const std::vector<std::string> VERDICTS = {"Вы ответили неверно.",
                                           "Ваш ответ - неправильный.",
                                           "это - не то, что нужно.",
                                           "это - не то, что требовалось.",
                                           "это не так.",
                                           "Вы cейчас не правы.",
                                           "Вы ошиблись.",
                                           "Вы заблуждаетесь.",
                                           "это никуда не годится.",
                                           "это ни в какие ворота не лезет^3!",
                                           "Вы крупно просчитались."};

bool is_reproach(const std::string& text) {
    for (const auto& a : OPENINGS)
        for (const auto& b : VERDICTS)
            if (text == a + b) return true;
    return false;
}

constexpr const char* REFUSAL = "От ответа Вам так просто не уйти^3!";
constexpr int PROMPT_X = 130, PROMPT_Y = 234; // the prompt's text in the narrow box
constexpr int FIELD_X = 138, FIELD_Y = 257;   // the editor's text in the field

} // namespace

TEST(ProblemDialogue, MistakesCorrectionsHelpAndTheHiddenSkip) {
    const std::string keys =
        "Enter Enter Enter Enter Enter\n"          // menu, greeting, page, animation, notice
        "\"u\" Enter Enter\n"                      // a wrong answer, confirmed
        "\")\" Enter\n"                            // a syntax error
        "BS \"u/(2 sin \" F3 \"a)\" Enter \"n\"\n" // corrected, then not confirmed
        "Esc\n"                                    // no answer: the refusal
        "snap before_help.png F1 End Enter Enter snap after_help.png\n"
        "\"arcsin 2\" Enter Enter\n"             // nowhere a number: wrong
        "C-F7 Esc Esc Esc\n"                     // the hidden key, then Esc skips every question
        "Enter Enter\n"                          // the closing box, the farewell
        "F10 Enter Enter\n"                      // the assignment's form, its answers, done
        "Enter Enter Enter Enter Enter Esc C-C"; // a second run: Esc refused again
    const auto r = run_program(fresh_dir("dialogue"),
                               "--headless --seed " + std::to_string(seed_for_problem(12)) +
                                   " --trace t.txt --keys keys.txt",
                               keys);
    EXPECT_EQ(r.exit_code, 5) << r.err; // the emergency exit at the end
    const auto texts = traced_texts(r);

    // The order of what was shown in the first question, from the first answer on.
    size_t i = 0;
    auto find_next = [&](auto match, const char* what) {
        for (; i < texts.size(); ++i)
            if (match(texts[i])) return true;
        ADD_FAILURE() << "not shown: " << what;
        return false;
    };
    auto field_shows = [](const std::string& s) {
        return [s](const TracedText& t) { return t.x == FIELD_X && t.y == FIELD_Y && t.text == s; };
    };
    auto prompt_reads = [](const std::string& s) {
        return
            [s](const TracedText& t) { return t.x == PROMPT_X && t.y == PROMPT_Y && t.text == s; };
    };
    ASSERT_TRUE(find_next(field_shows("u"), "the first answer"));
    ASSERT_TRUE(find_next([](const TracedText& t) { return t.y == 242; }, "feedback"));
    EXPECT_TRUE(is_reproach(texts[i].text)) << texts[i].text;
    ASSERT_TRUE(find_next(prompt_reads("Введите выражение^2:"), "a new attempt"));
    EXPECT_TRUE(find_next(field_shows(""), "an empty line"));
    EXPECT_TRUE(find_next(field_shows(")"), "the syntax error"));
    EXPECT_TRUE(find_next(
        [](const TracedText& t) {
            return t.x == 40 && t.y == 57 && t.text == "Синтаксическая ошибка в выражении";
        },
        "message 1"));
    EXPECT_TRUE(find_next(prompt_reads("Исправьте выражение^2:"), "the correction prompt"));
    EXPECT_TRUE(find_next(field_shows(")"), "the text kept"));
    EXPECT_TRUE(find_next(field_shows("u/(2 sin #a)"), "the corrected text"));
    EXPECT_TRUE(find_next([](const TracedText& t) { return t.y == 58; }, "the confirmation"));
    EXPECT_TRUE(find_next(prompt_reads("Исправьте выражение^2:"), "back after no"));
    EXPECT_TRUE(find_next(field_shows("u/(2 sin #a)"), "the text kept after no"));
    EXPECT_TRUE(find_next([](const TracedText& t) { return t.text == REFUSAL; }, "refusal"));
    EXPECT_TRUE(find_next(field_shows("arcsin 2"), "arcsin 2"));
    ASSERT_TRUE(find_next([](const TracedText& t) { return t.y == 242; }, "its feedback"));
    EXPECT_TRUE(is_reproach(texts[i].text)) << texts[i].text;

    // Skipped questions leave no message but their results.
    int refusals = 0, results = 0;
    for (const TracedText& t : texts) {
        refusals += t.text == REFUSAL;
        results += t.y == 349 - 42;
    }
    EXPECT_EQ(results, 3);
    EXPECT_EQ(refusals, 2); // one in each run

    // Help over the entry leaves the screen as it was.
    EXPECT_EQ(read_png((r.dir / "before_help.png").string()).pixels,
              read_png((r.dir / "after_help.png").string()).pixels);
}

TEST(ProblemDialogue, TheCranksLastAnswerIsNoNameOfItsOwn) {
    // Problem 12: omega_AO, asked at question 3, cannot be typed at any question; omega_AB,
    // known from question 3 on, is its right answer.
    const std::string omega_ao = "F3 \"w\" Down \"AO\" Up Enter\n";
    const std::string keys = "Enter Enter Enter Enter Enter\n" + omega_ao + "Esc\n" +
                             "\"u/(2 sin \" F3 \"a)\" Enter Enter\n" + omega_ao + "Esc\n" +
                             "\"u/(2b sin \" F3 \"a)\" Enter Enter\n" + omega_ao + "Esc\n" +
                             "F3 \"w\" Down \"AB\" Up Enter Enter\n"
                             "Enter Enter F10 Enter Enter Right Right Enter";
    const auto r = run_program(fresh_dir("dialogue_omega_ao"),
                               "--headless --seed " + std::to_string(seed_for_problem(12)) +
                                   " --trace t.txt --keys keys.txt",
                               keys);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    int unknown = 0, refusals = 0, praised = 0, reproached = 0;
    for (const TracedText& t : traced_texts(r)) {
        unknown += t.x == 40 && t.y == 57 && t.text == "Неизвестная переменная : \"#w#<AO#=\"";
        refusals += t.text == REFUSAL;
        if (t.y == 242 && t.text != REFUSAL) {
            praised += t.text.find("^3!^11") != std::string::npos;
            reproached += is_reproach(t.text);
        }
    }
    EXPECT_EQ(unknown, 3); // once at each question
    EXPECT_EQ(refusals, 3);
    EXPECT_EQ(praised, 3);
    EXPECT_EQ(reproached, 0);
}
