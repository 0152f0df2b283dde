// The judgement of every question of the textbook problems, over the question sets' own draws: a
// right answer is praised at every draw and the name of the asked quantity is not; no name
// that can be typed at a question gives away the answer to it or to a later one; a rounded
// answer gets the same verdict whatever the size of the drawn data; the spools' radii.
#include "problems/catalogue.hpp"
#include "problems/questions.hpp"

#include "formula/parser.hpp"
#include "machine/runtime.hpp"
#include "support/answer_compile.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace problems;

namespace {

using test_support::compile;
using test_support::compiled_answer;

constexpr int DRAWS = 200; // answer checks per question, ten trials each

using Texts = std::vector<std::string>;
using Names = std::vector<std::vector<std::string>>;

// Right answers, as a student types them, worked out from the mechanisms: by set, type and
// version. The spools: V_A, omega, V_C, V_O, V_D.
const Texts CRANK_LEFT = {"u/(2 sin #a)", "u/(2b sin #a)", "#w#<AB#="};
const Texts CRANK_RIGHT = {"u/(2 sin #b)", "u/(2b sin #b)", "#w#<AB#="};
const Texts SQUARE_A_0 = {"u b/a", "V#<B#=/b", "0"};
const Texts SQUARE_A_1 = {"0", "u/sqrt(a a + b b)", "#w b"};
const Texts SQUARE_A_2 = {"u a/b", "u/b", "#w sqrt(a a + b b)"};
const Texts SPOOL_0 = {"u r sqrt 2/(R + r)", "u/(R + r)", "#w sqrt(R R + r r)", "#w r", "2 V#<O#="};
const Texts SPOOL_1 = {"u R sqrt 2/(R + r)", "u/(R + r)", "#w (R - r)", "#w R", "2 V#<O#="};
const Texts SPOOL_2 = {"u r sqrt 2/(R + r)", "u/(R + r)", "#w (R - r)", "#w r",
                       "#w sqrt(R*R + r*r)"};
const Texts SPOOL_3 = {"u R sqrt 2/(R + r)", "u/(R + r)", "#w sqrt(R R + r r)", "#w R", "2 V#<O#="};
const Texts SPOOL_4 = {"u R sqrt 2/(R - r)", "u/(R - r)", "#w sqrt(R R + r r)", "#w R", "2 V#<O#="};
const Texts SLIDER_LEFT = {"u/tg #a", "u/(b sin #a)", "#w#<AB#= b/2"};
const Texts SLIDER_RIGHT = {"u/tg #b", "u/(b sin #b)", "#w#<AB#= b/2"};
const Texts OFFSET_0 = {"u cos #g", "u sin #g/b", "V#<A#=/a"};
const Texts OFFSET_1 = {"u tg #g", "u/(b cos #g)", "V#<A#=/a"};
const Texts OFFSET_2_4 = {"u", "0", "V#<A#=/a", "u"};
const Texts SQUARE_B_0_4 = {"u/sqrt(a a + b b)", "0", "#w a"};
const Texts SQUARE_B_3 = {"u/b", "#w a", "0"};
const Texts SQUARE_B_5 = {"u/a", "#w b", "#w sqrt(a a + b b)"};

// The names of the quantity each question asks for (with the other names of the same
// quantity), and the given data of the statement.
const Names CRANK_ASKED = {{"V#<A#="}, {"#w#<AB#="}, {"#w#<AO#="}};
const Names SQUARE_A_ASKED = {{"V#<B#="}, {"#w"}, {"V#<C#="}};
const Names SPOOL_ASKED = {{"V#<A#="}, {"#w"}, {"V#<C#="}, {"V#<O#="}, {"V#<D#="}};
const Names SLIDER_ASKED = {{"V#<A#="}, {"#w#<AB#="}, {"V#<C#="}};
const Names OFFSET_ASKED = {
    {"V#<A#="}, {"#w#<AB#=", "#w#<2#="}, {"#w#<OA#=", "#w#<1#="}, {"V#<C#="}};
const Names SQUARE_B_ASKED = {{"#w"}, {"V#<A#="}, {"V#<C#="}};

struct Problem {
    int number;
    Texts right;
    Names asked;
    Texts given;
};

const Texts CRANK_GIVEN = {"u", "#a", "#b", "b", "V#<B#="};
const Texts SQUARE_A_GIVEN = {"u", "a", "b", "V#<A#="};
const Texts SPOOL_GIVEN = {"u", "R", "r", "V#<B#="};
const Texts SLIDER_GIVEN = {"u", "#a", "#b", "b", "V#<B#="};
const Texts OFFSET_GIVEN = {"u", "#g", "a", "b", "h", "V#<B#="};
const Texts SQUARE_B_GIVEN = {"u", "a", "b", "V#<B#="};

const std::vector<Problem> PROBLEMS = {
    {1, SPOOL_4, SPOOL_ASKED, SPOOL_GIVEN},
    {2, SPOOL_2, SPOOL_ASKED, SPOOL_GIVEN},
    {3, SLIDER_LEFT, SLIDER_ASKED, SLIDER_GIVEN},
    {4, SPOOL_3, SPOOL_ASKED, SPOOL_GIVEN},
    {5, SPOOL_1, SPOOL_ASKED, SPOOL_GIVEN},
    {6, OFFSET_2_4, OFFSET_ASKED, OFFSET_GIVEN},
    {7, SQUARE_B_0_4, SQUARE_B_ASKED, SQUARE_B_GIVEN},
    {8, SQUARE_B_3, SQUARE_B_ASKED, SQUARE_B_GIVEN},
    {9, SPOOL_0, SPOOL_ASKED, SPOOL_GIVEN},
    {10, SPOOL_0, SPOOL_ASKED, SPOOL_GIVEN},
    {11, OFFSET_2_4, OFFSET_ASKED, OFFSET_GIVEN},
    {12, CRANK_LEFT, CRANK_ASKED, CRANK_GIVEN},
    {13, CRANK_RIGHT, CRANK_ASKED, CRANK_GIVEN},
    {14, SQUARE_B_0_4, SQUARE_B_ASKED, SQUARE_B_GIVEN},
    {15, SQUARE_B_5, SQUARE_B_ASKED, SQUARE_B_GIVEN},
    {16, OFFSET_1, OFFSET_ASKED, OFFSET_GIVEN},
    {17, OFFSET_0, OFFSET_ASKED, OFFSET_GIVEN},
    {18, CRANK_RIGHT, CRANK_ASKED, CRANK_GIVEN},
    {19, CRANK_RIGHT, CRANK_ASKED, CRANK_GIVEN},
    {20, SLIDER_LEFT, SLIDER_ASKED, SLIDER_GIVEN},
    {21, SLIDER_RIGHT, SLIDER_ASKED, SLIDER_GIVEN},
    {22, SLIDER_RIGHT, SLIDER_ASKED, SLIDER_GIVEN},
    {23, SQUARE_A_0, SQUARE_A_ASKED, SQUARE_A_GIVEN},
    {24, SQUARE_A_1, SQUARE_A_ASKED, SQUARE_A_GIVEN},
    {25, SQUARE_A_2, SQUARE_A_ASKED, SQUARE_A_GIVEN},
    {26, SQUARE_A_1, SQUARE_A_ASKED, SQUARE_A_GIVEN},
};

void PrintTo(const Problem& p, std::ostream* os) {
    *os << "problem " << p.number;
}

QuestionSet set_of(int problem) {
    const ProblemEntry& e = CATALOGUE[static_cast<size_t>(problem - 1)];
    return make_question_set(e.set, e.type, e.version);
}

// The set's derive, watched: how many trials had a finite reference, and whether a spool's
// radii ever came out with R < r.
DeriveQuantities watched_derive = nullptr;
int watched_reference_slot = 0;
int finite_trials = 0;
int radii_out_of_order = 0;
void watching_derive(formula::ValueTable& v) {
    watched_derive(v);
    finite_trials += std::isfinite(v[static_cast<size_t>(watched_reference_slot)]);
    radii_out_of_order += v[S_BIG_R] < v[S_SMALL_R];
}
QuestionSet watched(QuestionSet s, int q) {
    watched_derive = s.derive;
    watched_reference_slot = s.questions[static_cast<size_t>(q)].reference_slot;
    s.derive = watching_derive;
    return s;
}

// How many of DRAWS checks of text at question q praise it.
int praised(const QuestionSet& set, int q, const std::string& text) {
    reset_variable_table(set, q);
    EXPECT_EQ(compile(text.c_str()), 0) << text;
    int n = 0;
    for (int i = 0; i < DRAWS; ++i) n += check_answer(set, q, compiled_answer);
    return n;
}

class Judgement : public ::testing::TestWithParam<Problem> {
  protected:
    void SetUp() override {
        platform::seed_random(2026u + static_cast<unsigned>(GetParam().number));
    }
};

} // namespace

TEST_P(Judgement, RightAnswersArePraisedAtEveryDrawTheAskedNameIsNot) {
    const Problem& p = GetParam();
    const QuestionSet set = set_of(p.number);
    ASSERT_EQ(set.question_count, static_cast<int>(p.right.size()));
    for (int q = 0; q < set.question_count; ++q) {
        const size_t k = static_cast<size_t>(q);
        EXPECT_EQ(praised(set, q, p.right[k]), DRAWS) << "question " << q + 1 << ": " << p.right[k];
        for (const std::string& name : p.asked[k]) {
            reset_variable_table(set, q);
            if (compile(name.c_str()) != 0) continue; // not a name at this question
            int n = 0;
            for (int i = 0; i < DRAWS; ++i) n += check_answer(set, q, compiled_answer);
            EXPECT_EQ(n, 0) << "question " << q + 1 << " answered by its own name " << name;
        }
    }
}

// At question q no name gives away the answer to q or a later question, except the given
// data and the names of quantities asked for before q (they are meant to be used).
TEST_P(Judgement, NoNameGivesAnAnswerAway) {
    const Problem& p = GetParam();
    const QuestionSet set = set_of(p.number);
    for (int q = 0; q < set.question_count; ++q) {
        Texts allowed = p.given;
        for (int earlier = 0; earlier < q; ++earlier)
            for (const std::string& name : p.asked[static_cast<size_t>(earlier)])
                allowed.push_back(name);
        reset_variable_table(set, q);
        const std::vector<formula::VariableEntry> names = question_variables;
        for (size_t slot = 2; slot < names.size(); ++slot) {
            const std::string name = names[slot].name;
            if (name == PLACEHOLDER_NAME) continue;
            if (std::find(allowed.begin(), allowed.end(), name) != allowed.end()) continue;
            for (int later = q; later < set.question_count; ++later) {
                reset_variable_table(set, q);
                if (compile(name.c_str()) != 0) break; // named, but without a value
                int n = 0;
                for (int i = 0; i < DRAWS / 10; ++i) n += check_answer(set, later, compiled_answer);
                EXPECT_EQ(n, 0) << "at question " << q + 1 << " the name " << name
                                << " answers question " << later + 1;
            }
        }
    }
}

// A value within 1e-5 relative is praised at every draw; one off by 1e-3 (of the larger of
// 1 and the reference) is reproached at every draw, at its first trial.
TEST_P(Judgement, RoundedAnswersGetTheSameVerdictAtEveryDraw) {
    const Problem& p = GetParam();
    for (int q = 0; q < static_cast<int>(p.right.size()); ++q) {
        const std::string right = "(" + p.right[static_cast<size_t>(q)] + ")";
        const QuestionSet set = watched(set_of(p.number), q);
        for (const char* close : {"*1.00001", "*0.99999"})
            EXPECT_EQ(praised(set, q, right + close), DRAWS) << right << close;
        for (const char* off : {"*1.001 + 0.001", "*0.999 - 0.001"}) {
            finite_trials = 0;
            EXPECT_EQ(praised(set, q, right + off), 0) << right << off;
            EXPECT_EQ(finite_trials, DRAWS) << right << off;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Judgement, ::testing::ValuesIn(PROBLEMS),
                         [](const auto& tested) {
                             return "Problem" + std::to_string(tested.param.number);
                         });

TEST(SpoolRadii, RIsNeverTheSmaller) {
    platform::seed_random(77);
    for (int problem : {1, 2, 4, 5, 9, 10}) {
        const QuestionSet plain = set_of(problem);
        for (int q = 0; q < plain.question_count; ++q) {
            const QuestionSet set = watched(plain, q);
            radii_out_of_order = 0;
            finite_trials = 0;
            reset_variable_table(set, q);
            ASSERT_EQ(compile("1"), 0);
            // a wrong answer: one trial each; a right one: ten
            for (int i = 0; i < DRAWS; ++i) check_answer(set, q, compiled_answer);
            EXPECT_EQ(radii_out_of_order, 0) << "problem " << problem;
            EXPECT_GE(finite_trials, DRAWS) << "problem " << problem;
        }
    }
}

TEST(SpoolRadii, AnswersWrittenWithMagnitudesArePraised) {
    platform::seed_random(78);
    const QuestionSet one = set_of(1); // type 4: omega = u/(R - r)
    EXPECT_EQ(praised(one, 0, "u R sqrt 2/abs(R - r)"), DRAWS);
    EXPECT_EQ(praised(one, 1, "u/sqrt((R - r)*(R - r))"), DRAWS);
    const QuestionSet five = set_of(5); // type 1: V_C = omega (R - r)
    EXPECT_EQ(praised(five, 2, "#w abs(r - R)"), DRAWS);
}

TEST(SpoolRadii, TheOrderDrawsNothingMore) {
    // Three draws a trial (u, r, R), whatever their order: the values that follow the
    // check are those the generator gives after 30 draws.
    for (unsigned seed : {5u, 6u, 7u, 8u}) {
        platform::seed_random(seed);
        for (int i = 0; i < 30; ++i) platform::random_next();
        const int next = platform::random_next();
        platform::seed_random(seed);
        const QuestionSet set = set_of(9);
        reset_variable_table(set, 1);
        ASSERT_EQ(compile("u/(R + r)"), 0);
        ASSERT_TRUE(check_answer(set, 1, compiled_answer));
        EXPECT_EQ(platform::random_next(), next) << seed;
    }
}

TEST(SpoolRadii, TheLargerOfTheTwoIsR) {
    for (int type = 0; type < 5; ++type) {
        const QuestionSet set = make_question_set(QS_SPOOL, type, LEFT_VERSION);
        formula::ValueTable v{};
        v[2] = 0.6, v[18] = 0.9, v[19] = 0.3; // drawn: r 0.9, R 0.3
        set.derive(v);
        EXPECT_EQ(v[19], 0.9) << type;
        EXPECT_EQ(v[18], 0.3) << type;
        EXPECT_EQ(v[2], 0.6) << type;
        v[18] = 0.3, v[19] = 0.9; // in order: kept
        set.derive(v);
        EXPECT_EQ(v[19], 0.9) << type;
        EXPECT_EQ(v[18], 0.3) << type;
    }
}
