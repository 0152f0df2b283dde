// The individual assignment through the whole program, headless: the textbook problem
// first (problem 12, its questions skipped with the hidden key), then the data form, the
// comparison screen with the system's answers, the final question and the main menu again.
#include "platform/cp866.hpp"
#include "problems/catalogue.hpp"
#include "support/assignment_keys.hpp"
#include "support/run_program.hpp"
#include "support/shown_values.hpp"
#include "support/trace_lines.hpp"
#include "text/markup.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace test_support;

namespace {

const std::string HEADER = "A    B    #a    #b    #w#<1#=\tL#<1#=\tL#<2#=\tR#<1#=\t r#<2#=";
const std::string QUESTION = "Закончили ли Вы работу по проверке задания^2?";
using Values = std::vector<std::string>;
// The values of the data line with the defaults, the radii's columns dashed for group B 11.
const Values DEFAULT_LINE = {"6", "11", "9", "11", "3", "1.44", "1.62", "-", "-"};
// The values of the form with the defaults, fields 1..9.
const std::vector<std::string> DEFAULT_VALUES = {" #_6#_",    "#_11#_",    " #_9.00#_",
                                                 "#_11.00#_", " #_3.00#_", " #_1.44#_",
                                                 " #_0.62#_", " #_1.62#_", " #_0.45#_"};

RunResult run_assignment(const std::string& name, const std::string& keys,
                         unsigned seed = assignment_seed()) {
    return run_program(fresh_dir(name),
                       "--headless --seed " + std::to_string(seed) +
                           " --trace t.txt --keys keys.txt",
                       ASSIGNMENT_PROBLEM + keys + MAIN_MENU_EXIT);
}

// The comparison screens of a run: where the header stood and what followed it.
struct Comparison {
    TracedText header, data, answers;
    size_t at; // index of the header among the drawn texts
};
std::vector<Comparison> comparisons(const std::vector<TracedText>& texts) {
    std::vector<Comparison> out;
    for (size_t i = 0; i + 2 < texts.size(); ++i)
        if (texts[i].text == HEADER) out.push_back({texts[i], texts[i + 1], texts[i + 2], i});
    return out;
}

// Whether every text of pieces was drawn between the indices from and to.
bool all_drawn(const std::vector<TracedText>& texts, size_t from, size_t to,
               const std::vector<std::string>& pieces) {
    for (const std::string& p : pieces) {
        const auto begin = texts.begin() + static_cast<long>(from);
        const auto end = texts.begin() + static_cast<long>(std::min(to, texts.size()));
        if (std::none_of(begin, end, [&](const TracedText& t) { return t.text == p; })) {
            ADD_FAILURE() << "not drawn: " << p;
            return false;
        }
    }
    return true;
}

} // namespace

TEST(Assignment, DefaultsThenTheSecondExampleThenTheMainMenu) {
    const std::string second_example =
        enter_field(1, "1") + enter_field(2, "5") + enter_field(3, "30") + enter_field(4, "45") +
        enter_field(5, "2") + enter_field(6, "1") + enter_field(8, "2");
    const auto r =
        run_assignment("assignment", "F10 Enter \"n\"\n" + second_example + "F10 Enter Enter\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto texts = traced_texts(r);
    const auto shown = comparisons(texts);
    ASSERT_EQ(shown.size(), 2u);

    // the header in colour 1 at y 191, centred; the data line 8 pixels left of it and 16
    // lower; the answers 130 pixels right of the header's start, at y 247, in colour 0
    const Comparison& first = shown[0];
    EXPECT_EQ(first.header.colour, 1);
    EXPECT_EQ(first.header.y, 191);
    const int x = first.header.x;
    EXPECT_EQ(x, 319 - text::text_width(platform::utf8_to_cp866(HEADER).c_str()) / 2);
    EXPECT_EQ(shown_values(first.data.text), DEFAULT_LINE);
    EXPECT_EQ(first.data.x, x - 8);
    EXPECT_EQ(first.data.y, 207);
    EXPECT_EQ(first.data.colour, 0);
    EXPECT_EQ(first.answers.text, "   2.700\t\t    0.697\\n");
    EXPECT_EQ(first.answers.x, x + 130);
    EXPECT_EQ(first.answers.y, 247);
    EXPECT_EQ(first.answers.colour, 0);

    // "no": the form again with the data as they were
    all_drawn(texts, first.at, shown[1].at, {QUESTION});
    all_drawn(texts, first.at, shown[1].at, DEFAULT_VALUES);

    const Comparison& second = shown[1];
    EXPECT_EQ(shown_values(second.data.text),
              (Values{"1", "5", "30", "45", "2", "1.00", "2.00", "-", "-"}));
    EXPECT_EQ(second.answers.text, "   1.732\t\t    2.828\\n");
    EXPECT_EQ(second.answers.x, x + 130);

    // "yes": the main menu, whose last entry ended the program
    all_drawn(texts, second.at, texts.size(), {QUESTION, "Обучающая система ^bTAVRO"});
}

TEST(Assignment, NoKeepsTheDataTypedBefore) {
    const auto r =
        run_assignment("assignment_no", enter_field(1, "1") + "F10 Enter \"n\" F10 Enter Enter ");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto texts = traced_texts(r);
    const auto shown = comparisons(texts);
    ASSERT_EQ(shown.size(), 2u);
    const Values line = {"1", "11", "9", "11", "3", "1.44", "1.62", "-", "-"};
    EXPECT_EQ(shown_values(shown[0].data.text), line);
    EXPECT_EQ(shown[1].data.text, shown[0].data.text);
    // the second form shows A as 1, the other fields as they were
    std::vector<std::string> values = DEFAULT_VALUES;
    values[0] = " #_1#_";
    all_drawn(texts, shown[0].at, shown[1].at, values);
    EXPECT_TRUE(std::none_of(texts.begin() + static_cast<long>(shown[0].at),
                             texts.begin() + static_cast<long>(shown[1].at),
                             [](const TracedText& t) { return t.text == " #_6#_"; }));
}

TEST(Assignment, AnAnswerWithoutAFiniteValueShowsTheInfinitySign) {
    // beta 0 with group B 1: v_D = u / (2 sin 0)
    const auto r = run_assignment("assignment_sign", enter_field(2, "1") + enter_field(4, "0") +
                                                         "snap sign.png F10 Enter Enter ");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto shown = comparisons(traced_texts(r));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].answers.text, "   2.700\t\t        #@\\n");
    for (const std::string& line : trace_lines_of(r, "")) {
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
    }
}

TEST(Assignment, EveryActivityStartsFromTheDefaults) {
    // A 1 in the first activity; the second activity's problem (the next draw of the seed's
    // sequence) has five questions and no notice, and its farewell waits for its key.
    const unsigned seed = seed_for_problems(12, [](int p) {
        const problems::ProblemEntry& e = problems::CATALOGUE[static_cast<size_t>(p - 1)];
        return e.notice == problems::Notice::None && p != problems::PROBLEM_WITH_EXTRA_KEY &&
               problems::make_question_set(e.set, e.type, e.version).question_count == 5;
    });
    ASSERT_NE(seed, 0u);
    const std::string second_problem =
        "Enter Enter Enter Enter C-F7 Esc Esc Esc Esc Esc Enter Enter\n";
    const auto r = run_assignment(
        "assignment_again",
        enter_field(1, "1") + "F10 Enter Enter\n" + second_problem + "F10 Enter Enter ", seed);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto shown = comparisons(traced_texts(r));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown_values(shown[0].data.text)[0], "1");
    EXPECT_EQ(shown_values(shown[1].data.text), DEFAULT_LINE);
}

TEST(Assignment, AnglesAndOmegaWithAFractionCountAndShowAsTyped) {
    // alpha 9.7 and omega1 2.5 with the other defaults, A 6 and B 11:
    // u = omega1 L1 tg alpha = 2.5 * 1.44 * 0.170933 = 0.615359,
    // omega2 = omega1 L1 / (L2 cos alpha) = 3.6 / (1.62 * 0.985703) = 2.254453,
    // v_D = u / cos beta = 0.615359 / 0.981627 = 0.626877
    const auto r = run_assignment(
        "assignment_fraction", enter_field(3, "9.7") + enter_field(5, "2.5") + "F10 Enter Enter ");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto shown = comparisons(traced_texts(r));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown_values(shown[0].data.text),
              (Values{"6", "11", "9.7", "11", "2.5", "1.44", "1.62", "-", "-"}));
    EXPECT_EQ(shown[0].answers.text, "   2.254\t\t    0.627\\n");
}

TEST(Assignment, FractionsThatFillTheirColumnsStandApart) {
    // alpha 12.35 and beta 45.25 fill five characters each: every value is its own text
    // of the data line, with room before it (a spacing code or a blank), none run into
    // the one before
    const auto r =
        run_assignment("assignment_full_columns",
                       enter_field(3, "12.35") + enter_field(4, "45.25") + "F10 Enter Enter ");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto shown = comparisons(traced_texts(r));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown_values(shown[0].data.text),
              (Values{"6", "11", "12.35", "45.25", "3", "1.44", "1.62", "-", "-"}));
    EXPECT_EQ(shown[0].data.text.find("1112"), std::string::npos) << shown[0].data.text;
    EXPECT_EQ(shown[0].data.text.find("3545"), std::string::npos) << shown[0].data.text;
}
