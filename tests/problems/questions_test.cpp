// The equivalence test of the answers: the scaling of the random draws, the pass rule,
// the reference formulas of the question sets and the variable table of a question.
#include "problems/catalogue.hpp"
#include "problems/questions.hpp"
#include "text/heap_text.hpp"

#include "formula/parser.hpp"
#include "machine/runtime.hpp"
#include "manipulator/params.hpp"
#include "support/answer_compile.hpp"
#include "text/strings.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <numbers>

using namespace problems;
using namespace text::literals;

namespace {

using test_support::compile;
using test_support::compiled_answer;

constexpr double INF = std::numeric_limits<double>::infinity();

// The answer text of question q compiled and checked.
bool answer_passes(const QuestionSet& set, int q, const char* text) {
    // The table has to be set up for question q before the text is compiled: names are looked up
    // in it, and the same name can be readable at one question and unknown at another.
    reset_variable_table(set, q);
    // A text that does not compile is recorded as a failure but does not stop the helper; the
    // check below then runs on whatever compiled_answer holds.
    EXPECT_EQ(compile(text), 0) << text;
    return check_answer(set, q, compiled_answer);
}

} // namespace

TEST(RandomDraws, ScaleTheGeneratorValue) {
    struct Case {
        int r, k;
    };
    // The cases fit r * 10000 / 32767 with the fraction dropped: 3 gives 0.92 and so 0, 4 gives
    // 1.22 and so 1, 16384 gives 5000.15 and so 5000. The full 10000 needs the largest generator
    // value.
    for (const Case c : {Case{0, 0}, {3, 0}, {4, 1}, {16384, 5000}, {32767, 10000}})
        EXPECT_EQ(random_k(c.r), c.k) << c.r;
    EXPECT_EQ(confirmation_index(0), 0);
    EXPECT_EQ(confirmation_index(32766), 6);
    EXPECT_EQ(confirmation_index(32767), 7); // the last question only for the largest value
    // Here the count is 26 and the largest generator value must still give 25, the last valid
    // index. confirmation_index differs: its top value gets an index of its own.
    EXPECT_EQ(uniform_index(0, 26), 0);
    EXPECT_EQ(uniform_index(32767, 26), 25);
}

TEST(AnswerTrials, PassOnlyWithinTheToleranceWithFiniteValues) {
    struct Case {
        double value, reference;
        bool passes;
    };
    // The rule behind the cases is |value - reference| <= 0.0001 * max(1, |reference|). For 5000
    // the band is 0.5, so 4999.55 (off by 0.45) passes and 5000.55 (off by 0.55) does not.
    // Infinities need a check of their own: with an infinite reference the band would be infinite
    // too, and 1e300 would fit in it.
    const Case cases[] = {
        {1.0, 1.0, true},
        {1.00009, 1.0, true},  // within 0.0001
        {1.00011, 1.0, false}, // beyond
        {0.00109, 0.001, true},
        {0.00111, 0.001, false}, // up to 1: absolute, 0.0001
        {-0.50009, -0.5, true},
        {0.0, -0.00011, false},
        {4999.55, 5000.0, true},
        {5000.45, 5000.0, true}, // above 1: relative, 0.0001 |ref|
        {4999.45, 5000.0, false},
        {5000.55, 5000.0, false},
        {-2.0, -2.00019, true},
        {-2.0, -2.00021, false},              // of the reference's magnitude
        {1.414214, 1.4142135623730951, true}, // the same verdict for every draw
        {1.4142, 1.4142135623730951, true},
        {3.0 * 1.4142, 3.0 * 1.4142135623730951, true},
        {3000.0 * 1.4142, 3000.0 * 1.4142135623730951, true},
        {NAN, 1.0, false}, // a value that is not a number never passes
        {1.0, NAN, false},
        {NAN, NAN, false},
        {INF, INF, false},
        {-INF, 1.0, false},
        {1e300, INF, false},
        {INF, 1e300, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trial_passes(c.value, c.reference), c.passes) << c.value << " " << c.reference;
    formula::ValueTable values{};
    values[40] = 3.5;
    EXPECT_EQ(answer_value(40, values), 3.5);
    EXPECT_EQ(answer_value(-1, values), 10000.0); // out of working slots
}

// The inputs are written straight into their slots and derive is called without any draw, so the
// results can be compared with fixed numbers. This also pins the slot numbers, which the formulas
// and the names of a set must share.
TEST(QuestionSets, ReferenceValues) {
    formula::ValueTable v{};
    QuestionSet crank = make_question_set(QS_CRANK, 0, LEFT_VERSION);
    // u = 0.5, b = 1.5 and the angle 0.6: omega_AB = 0.5 / (2 * 1.5 * sin 0.6) = 0.2952, and V_A =
    // b * omega_AB = 0.4428.
    v[2] = 0.5, v[9] = 1.5, v[3] = 0.6;
    crank.derive(v);
    EXPECT_NEAR(v[11], 0.295172032781288, 1e-14); // omega_AB
    EXPECT_NEAR(v[12], 0.295172032781288, 1e-14); // omega_AO, the same value, never a name
    EXPECT_NEAR(v[13], 0.442758049171931, 1e-14); // V_A
    EXPECT_EQ(v[15], 0.5);                        // V_B = u

    // Cleared so that no value of the crank is left in a slot the spool uses.
    v = {};
    QuestionSet spool = make_question_set(QS_SPOOL, 4, LEFT_VERSION);
    // u = 0.65, R = 0.9, r = 0.4: omega = 0.65 / (0.9 - 0.4) = 1.3, V_A = 1.3 * 0.9 * sqrt 2 =
    // 1.6546, V_C = 1.3 * sqrt(0.81 + 0.16) = 1.2804, and slot 17 is 2 * 1.3 * 0.9 = 2.34.
    v[2] = 0.65, v[19] = 0.9, v[18] = 0.4;
    spool.derive(v);
    EXPECT_NEAR(v[6], 1.3, 1e-14);
    EXPECT_NEAR(v[13], 1.65462986797652, 1e-13);
    EXPECT_NEAR(v[14], 1.28035151423349, 1e-13);
    EXPECT_NEAR(v[17], 2.34, 1e-13);

    v = {};
    QuestionSet offset = make_question_set(QS_OFFSET_CRANK, 0, RIGHT_VERSION);
    v[2] = 0.7, v[5] = 0.4, v[8] = 0.6, v[9] = 1.3;
    offset.derive(v);
    // h may be negative: b sin 0.4 - a cos 0.4 = 0.5062 - 0.5526 with a = 0.6 and b = 1.3.
    EXPECT_NEAR(v[10], -0.0463927514004853, 1e-14); // h
    EXPECT_NEAR(v[12], 0.209686799704658, 1e-14);   // omega_AB
    EXPECT_NEAR(v[11], 1.07457115967003, 1e-13);    // omega_OA
    // Slots 26 and 27 repeat the two angular velocities, so they must be equal to the last bit,
    // not merely near.
    EXPECT_EQ(v[26], v[11]);
    EXPECT_EQ(v[27], v[12]);
}

TEST(QuestionSets, ShapeOfEverySetOfTheCatalogue) {
    for (const ProblemEntry& e : CATALOGUE) {
        const QuestionSet s = make_question_set(e.set, e.type, e.version);
        SCOPED_TRACE(e.set->name);
        const std::map<QuestionSetId, int> SLOTS = {{QS_CRANK, 16},        {QS_SQUARE_A, 16},
                                                    {QS_SPOOL, 20},        {QS_SLIDER_ROD, 16},
                                                    {QS_OFFSET_CRANK, 28}, {QS_SQUARE_B, 16}};
        if (const auto known = SLOTS.find(e.set); known != SLOTS.end()) {
            EXPECT_EQ(s.variable_count, known->second);
            // Types 2 and 4 of the offset crank ask one question more than its other types.
            const bool four = e.set == QS_OFFSET_CRANK && (e.type == 2 || e.type == 4);
            const int expected_questions = e.set == QS_SPOOL ? 5 : four ? 4 : 3;
            EXPECT_EQ(s.question_count, expected_questions);
        } else { // a set these checks do not know: one of the table's sizes, some questions
            EXPECT_TRUE(s.variable_count == 16 || s.variable_count == 20 || s.variable_count == 28);
            EXPECT_GE(s.question_count, 1);
            EXPECT_LE(s.question_count, MAX_QUESTIONS);
        }
        EXPECT_NE(s.derive, nullptr);
        for (int q = 0; q < s.question_count; ++q) {
            const Question& question = s.questions[static_cast<size_t>(q)];
            EXPECT_NE(question.text, nullptr);
            EXPECT_NE(question.result, nullptr);
            // The reference must lie among the set's own variables, since check_answer compares
            // the answer with that slot.
            EXPECT_LT(question.reference_slot, s.variable_count);
        }
    }
}

class Answers : public ::testing::Test {
  protected:
    // A fixed seed gives each test the same draws on every run.
    void SetUp() override { platform::seed_random(1234); }
};

TEST_F(Answers, EquivalentFormsPassAndOthersFail) {
    const QuestionSet crank = make_question_set(QS_CRANK, 0, LEFT_VERSION);
    EXPECT_TRUE(answer_passes(crank, 0, "u/(2 sin #a)"));
    EXPECT_TRUE(answer_passes(crank, 0, "u b/(2b sin #a)")); // both sides times b
    EXPECT_TRUE(answer_passes(crank, 1, "u/(2b sin #a)"));
    EXPECT_TRUE(answer_passes(crank, 1, "u/2/b/sin #a"));
    EXPECT_TRUE(answer_passes(crank, 2, "#w#<AB#=")); // by the name of an earlier answer
    // V_A/b = u/(2b sin #a), which is also omega_AB, so both forms match the reference of question
    // 3.
    EXPECT_TRUE(answer_passes(crank, 2, "V#<A#=/b")); // V_A is known from question 2 on
    EXPECT_FALSE(answer_passes(crank, 0, "u/(2 cos #a)"));
    // An error of 0.001 is outside the band unless the reference reaches about 10 in magnitude,
    // and a single failing trial is enough to refuse the answer.
    EXPECT_FALSE(answer_passes(crank, 0, "u/(2 sin #a) + 0.001"));
    // This compiles; it is refused because its value is not a number.
    EXPECT_FALSE(answer_passes(crank, 0, "arcsin 2")); // not a number anywhere

    const QuestionSet spool = make_question_set(QS_SPOOL, 0, LEFT_VERSION);
    EXPECT_TRUE(answer_passes(spool, 0, "u r sqrt 2/(R + r)"));
    EXPECT_TRUE(answer_passes(spool, 4, "2 V#<O#="));
    const QuestionSet square_a = make_question_set(QS_SQUARE_A, 2, RIGHT_VERSION);
    EXPECT_TRUE(answer_passes(square_a, 2, "u sqrt(a*a + b*b)/b")); // V_C, slot 14
}

TEST_F(Answers, NamesOfLaterQuestionsAndUnsetSlotsCannotBeRead) {
    const QuestionSet crank = make_question_set(QS_CRANK, 0, LEFT_VERSION);
    reset_variable_table(crank, 0);
    text::HeapText name;
    EXPECT_EQ(compile("#w#<AB#=", &name), formula::PARSE_UNKNOWN_NAME); // asked at question 2
    EXPECT_EQ(compile("V#<A#=", &name), formula::PARSE_UNKNOWN_NAME);   // asked now
    EXPECT_EQ(compile("#b", &name), formula::PARSE_UNKNOWN_NAME);       // the right panel's angle
    // Two refusals are told apart: an unknown name is not in the table of this question, while an
    // undefined one is there but has no value. The name at fault is handed back through the second
    // argument.
    EXPECT_EQ(compile("u/(2 sin #a) + a", &name), formula::PARSE_UNDEFINED);
    EXPECT_STREQ(name.get(), "a");
    EXPECT_EQ(compile("#w", &name), formula::PARSE_UNDEFINED);
    for (int q = 0; q < 3; ++q) { // omega_AO is the answer to question 3 itself
        reset_variable_table(crank, q);
        EXPECT_EQ(compile("#w#<AO#=", &name), formula::PARSE_UNKNOWN_NAME) << q;
    }
    reset_variable_table(crank, 0);
    EXPECT_EQ(question_values()[0], std::numbers::pi);
    EXPECT_EQ(question_values()[1], std::numbers::pi / 180);
    reset_variable_table(crank, 1);
    EXPECT_EQ(compile("V#<A#=", &name), 0);
    const QuestionSet right = make_question_set(QS_CRANK, 0, RIGHT_VERSION);
    reset_variable_table(right, 0);
    EXPECT_EQ(compile("#a", &name), formula::PARSE_UNKNOWN_NAME);
    EXPECT_EQ(compile("#b", &name), 0);
}

// A set of one question whose reference the test controls.
int derive_calls = 0;
// derive receives nothing but the value table, so the tests set the reference and count the calls
// through these variables.
double fixed_reference = 0;
void derive_fixed(formula::ValueTable& v) {
    ++derive_calls;
    v[3] = fixed_reference;
}
QuestionSet fixed_set() {
    QuestionSet s;
    s.names[2] = "u";
    s.random[0] = {2, 10000, 0};
    s.random_count = 1;
    s.derive = derive_fixed;
    // The reference slot 3 must be the one derive_fixed writes.
    s.questions[0] = {"?", 3, "", 0};
    s.question_count = 1;
    return s;
}

TEST_F(Answers, AReferenceThatIsNeverFiniteEndsAsWrong) {
    const QuestionSet s = fixed_set();
    reset_variable_table(s, 0);
    // The answer itself is finite, so only the reference can make the checks in the loop fail.
    ASSERT_EQ(compile("1"), 0);
    for (double reference : {INF, -INF, static_cast<double>(NAN)}) {
        fixed_reference = reference;
        derive_calls = 0;
        EXPECT_FALSE(check_answer(s, 0, compiled_answer));
        EXPECT_EQ(derive_calls, REFERENCE_DRAWS); // drawn again ten times, then failed
    }
    // The same compiled answer passes once the reference is finite, with one derive call per
    // trial.
    fixed_reference = 1;
    derive_calls = 0;
    EXPECT_TRUE(check_answer(s, 0, compiled_answer));
    EXPECT_EQ(derive_calls, ANSWER_TRIALS);
}

TEST_F(Answers, AnEvaluationOutOfSlotsCountsAsTenThousand) {
    const QuestionSet s = fixed_set();
    reset_variable_table(s, 0);
    ASSERT_EQ(compile("u + 1"), 0);
    // Set after compiling, because compile fills compiled_answer anew.
    compiled_answer.first_free_slot = formula::VALUE_SLOTS; // no working slot left
    fixed_reference = 10000.0;
    EXPECT_TRUE(check_answer(s, 0, compiled_answer));
    fixed_reference = 10000.5; // within 0.0001 of 10000.5 relative
    EXPECT_TRUE(check_answer(s, 0, compiled_answer));
    fixed_reference = 10001.5;
    EXPECT_FALSE(check_answer(s, 0, compiled_answer));
}

TEST_F(Answers, AWrongAnswerStopsAtTheFirstFailingTrial) {
    const QuestionSet s = fixed_set();
    reset_variable_table(s, 0);
    ASSERT_EQ(compile("2"), 0);
    fixed_reference = 1;
    derive_calls = 0;
    EXPECT_FALSE(check_answer(s, 0, compiled_answer));
    // 2 against 1 fails at once, so the other trials draw nothing.
    EXPECT_EQ(derive_calls, 1);
}
