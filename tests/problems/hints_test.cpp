// The hints for wrong answers: wrong answers of six question sets, each with the finding
// it must get, right answers in other forms that get none, and the lines shown.
#include "problems/catalogue.hpp"
#include "problems/hints.hpp"
#include "problems/questions.hpp"

#include "app/display_settings.hpp"
#include "formula/parser.hpp"
#include "host/picture.hpp"
#include "machine/runtime.hpp"
#include "platform/host.hpp"
#include "support/answer_compile.hpp"
#include "support/problem_cards.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace problems;
using namespace text::literals;

namespace {

using test_support::compile;
using test_support::compiled_answer;

struct Case {
    QuestionSetId set;
    int type;
    Version version;
    int q; // from 0
    const char* answer;
    Finding finding;
    int slot;           // the quantity named by the hint, -1 for none
    bool right = false; // the answer is right
};

// Slots of the quantities (as the sets name them): u 2, alpha 3, gamma 5, a 8, b 9, r 18, R 19.
// The references, worked out by hand from the problems' mechanisms:
//   crank, left:          V_A = u / (2 sin alpha), omega_AB = u / (2 b sin alpha)
//   spool, type 0:        omega = u / (R + r)
//   slider rod, left:     V_A = u / tg alpha
//   offset crank, type 0: V_A = u cos gamma
//   square A, type 0:     V_B = u b / a, V_C = 0
//   square B, type 3:     omega = u / b
const Case CASES[] = {
    // the sign
    {QS_CRANK, 0, LEFT_VERSION, 0, "-u/(2 sin #a)", Finding::Sign, -1},
    {QS_OFFSET_CRANK, 0, RIGHT_VERSION, 0, "-u cos #g", Finding::Sign, -1},
    // a constant factor
    {QS_CRANK, 0, LEFT_VERSION, 0, "u/sin #a", Finding::Factor, -1},
    {QS_SPOOL, 0, LEFT_VERSION, 1, "2u/(R+r)", Finding::Factor, -1},
    {QS_SQUARE_B, 3, LEFT_VERSION, 0, "u/(3b)", Finding::Factor, -1},
    // a constant term
    {QS_CRANK, 0, LEFT_VERSION, 0, "u/(2 sin #a) + 1", Finding::Term, -1},
    {QS_SLIDER_ROD, 1, LEFT_VERSION, 0, "u/tg #a - 0.5", Finding::Term, -1},
    // a quantity missing
    {QS_CRANK, 0, LEFT_VERSION, 0, "1/(2 sin #a)", Finding::MissingQuantity, 2},
    {QS_CRANK, 0, LEFT_VERSION, 1, "u/(2 sin #a)", Finding::MissingQuantity, 9},
    {QS_SQUARE_A, 0, LEFT_VERSION, 0, "u b", Finding::MissingQuantity, 8},
    {QS_SQUARE_B, 3, LEFT_VERSION, 0, "u/a", Finding::MissingQuantity, 9},
    // a quantity too many
    {QS_CRANK, 0, LEFT_VERSION, 0, "u b/(2 sin #a)", Finding::ExtraQuantity, 9},
    {QS_SQUARE_A, 0, LEFT_VERSION, 2, "u", Finding::ExtraQuantity, 2},
    {QS_SQUARE_B, 3, LEFT_VERSION, 0, "u/b + #a", Finding::ExtraQuantity, 3},
    // the angle from the other line
    {QS_CRANK, 0, LEFT_VERSION, 0, "u/(2 cos #a)", Finding::ComplementAngle, 3},
    {QS_SLIDER_ROD, 1, LEFT_VERSION, 0, "u tg #a", Finding::ComplementAngle, 3},
    {QS_OFFSET_CRANK, 0, RIGHT_VERSION, 0, "u sin #g", Finding::ComplementAngle, 5},
    // wrong, but none of these
    {QS_CRANK, 0, LEFT_VERSION, 0, "u + sin #a", Finding::None, -1},
    {QS_SPOOL, 0, LEFT_VERSION, 1, "u/(R r)", Finding::None, -1},
    // omega = (sqrt 2 u - V_A)/(sqrt 2 R) is right without r: r cannot be said to be missing
    {QS_SPOOL, 0, LEFT_VERSION, 1, "u/R", Finding::None, -1},
    // right, in other forms than the reference's
    {QS_CRANK, 0, LEFT_VERSION, 0, "u/2/sin #a", Finding::None, -1, true},
    {QS_CRANK, 0, LEFT_VERSION, 0, "0.5 u b/(b sin #a)", Finding::None, -1, true},
    {QS_CRANK, 0, LEFT_VERSION, 2, "#w#<AB#=", Finding::None, -1, true},
    {QS_SPOOL, 0, LEFT_VERSION, 1, "u/(r+R)", Finding::None, -1, true},
    {QS_SLIDER_ROD, 1, LEFT_VERSION, 0, "u cos #a/sin #a", Finding::None, -1, true},
    {QS_OFFSET_CRANK, 0, RIGHT_VERSION, 0, "u sin(#p/2 - #g)", Finding::None, -1, true},
    {QS_SQUARE_B, 3, LEFT_VERSION, 0, "2u/(b+b)", Finding::None, -1, true},
};

std::string describe(const Case& c) {
    return std::string(c.set->name) + " type " + std::to_string(c.type) + " question " +
           std::to_string(c.q + 1) + ": " + c.answer;
}

} // namespace

TEST(Hints, EachWrongAnswerGetsItsFindingAndRightOnesNone) {
    for (const Case& c : CASES) {
        const QuestionSet set = make_question_set(c.set, c.type, c.version);
        reset_variable_table(set, c.q);
        ASSERT_EQ(compile(c.answer), 0) << describe(c);
        const Hint h = classify_answer(set, c.q, compiled_answer);
        EXPECT_EQ(static_cast<int>(h.finding), static_cast<int>(c.finding)) << describe(c);
        if (c.slot >= 0) {
            EXPECT_EQ(h.slot, c.slot) << describe(c);
        }
    }
}

TEST(Hints, TheFindingsAreThoseOfTheCheckedAnswers) {
    // Every wrong case above is judged wrong by the check, every right one right.
    for (const Case& c : CASES) {
        const QuestionSet set = make_question_set(c.set, c.type, c.version);
        reset_variable_table(set, c.q);
        ASSERT_EQ(compile(c.answer), 0) << describe(c);
        EXPECT_EQ(check_answer(set, c.q, compiled_answer), c.right) << describe(c);
    }
}

TEST(Hints, TheLineNamesTheQuantityAndIsShownOnlyWhenTurnedOn) {
    const QuestionSet crank = make_question_set(QS_CRANK, 0, LEFT_VERSION);
    reset_variable_table(crank, 1);
    ASSERT_EQ(compile("u/(2 sin #a)"), 0);
    hints_enabled = false;
    note_answer(crank, 1, compiled_answer, false);
    EXPECT_STREQ(last_hint(), "");
    hints_enabled = true;
    note_answer(crank, 1, compiled_answer, false);
    EXPECT_STREQ(last_hint(), "Ответ должен зависеть от^5b^2."_cp);
    note_answer(crank, 1, compiled_answer, true); // a right answer never gets a hint
    EXPECT_STREQ(last_hint(), "");
    reset_variable_table(crank, 0);
    ASSERT_EQ(compile("u/(2 cos #a)"), 0);
    note_answer(crank, 0, compiled_answer, false);
    EXPECT_STREQ(last_hint(), "Проверьте, от какой линии отсчитан угол^5#a^2."_cp);
    ASSERT_EQ(compile("-u/(2 sin #a)"), 0);
    note_answer(crank, 0, compiled_answer, false);
    EXPECT_STREQ(last_hint(), "Обратите внимание на знак ответа^2."_cp);
    hints_enabled = false;
}

TEST(Hints, TheProgramsRandomSequenceIsUntouched) {
    const QuestionSet crank = make_question_set(QS_CRANK, 0, LEFT_VERSION);
    reset_variable_table(crank, 0);
    ASSERT_EQ(compile("u/sin #a"), 0);
    platform::seed_random(77);
    const int before = platform::random_next();
    platform::seed_random(77);
    (void)classify_answer(crank, 0, compiled_answer);
    EXPECT_EQ(platform::random_next(), before);
}

namespace {

// The feedback box as it stands during its pause, on either card.
class FeedbackBox : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { test_support::start_problem_cards(GetParam()); }
    void TearDown() override { hints_enabled = false; }
    // The visible page during the pause of show_feedback(true), after a wrong answer.
    platform::Picture shown_during_feedback() {
        static platform::Picture during;
        static bool herc = false;
        herc = GetParam();
        platform::Host h = platform::host();
        h.sleep_ms = [](int) { during = platform::capture_page(herc, 0); };
        platform::install_host(h);
        show_feedback(true);
        return during;
    }
};

// Rows y1..y2 of column x differ from the screen before.
bool column_changed(const platform::Picture& a, const platform::Picture& b, int x, int y1, int y2) {
    for (int y = y1; y <= y2; ++y)
        if (a.pixels[static_cast<size_t>(y * a.width + x)] !=
            b.pixels[static_cast<size_t>(y * b.width + x)])
            return true;
    return false;
}

} // namespace

TEST_P(FeedbackBox, TheHintAndKeyLinesMakeTheBoxTallerUntilAKeyAndItIsPutBack) {
    const bool herc = GetParam();
    const platform::Picture before = platform::capture_page(herc, 0);
    const int cx = ui::display.centre_x;
    const QuestionSet crank = make_question_set(QS_CRANK, 0, LEFT_VERSION);
    reset_variable_table(crank, 1);
    ASSERT_EQ(compile("u/(2 sin #a)"), 0);

    note_answer(crank, 1, compiled_answer,
                false); // hints off: the box of the reproach alone, 230 to 275
    platform::Picture during = shown_during_feedback();
    EXPECT_TRUE(column_changed(before, during, cx, 230, 275));
    EXPECT_FALSE(column_changed(before, during, cx, 276, 300));
    EXPECT_EQ(platform::capture_page(herc, 0).pixels, before.pixels);

    // With a hint: two lines more, the hint's and the key line's, 230 to 301; the box
    // stands until a key instead of its pause, and the screen is put back after.
    hints_enabled = true;
    note_answer(crank, 1, compiled_answer, false);
    static std::vector<int> pauses;
    pauses.clear();
    platform::Host h = platform::host();
    h.sleep_ms = [](int ms) { pauses.push_back(ms); };
    platform::install_host(h);
    platform::Picture at_key;
    test_support::on_key_wait = [&] { at_key = platform::capture_page(herc, 0); };
    test_support::type_keys("\"x\"");
    show_feedback(true);
    test_support::on_key_wait = nullptr;
    EXPECT_TRUE(test_support::keys_to_type.empty());
    EXPECT_TRUE(std::find(pauses.begin(), pauses.end(), 1200) == pauses.end());
    EXPECT_TRUE(column_changed(before, at_key, cx, 276, 301));
    EXPECT_FALSE(column_changed(before, at_key, cx, 302, 320));
    EXPECT_EQ(platform::capture_page(herc, 0).pixels, before.pixels);
}

TEST_P(FeedbackBox, EveryHintLineFitsInItsBoxOnTheScreen) {
    const QuestionSet offset = make_question_set(QS_OFFSET_CRANK, 2, RIGHT_VERSION);
    for (int f = 1; f <= static_cast<int>(Finding::NotComputable); ++f) {
        const std::string line = hint_text(offset, {static_cast<Finding>(f), S_OMEGA_OA});
        ASSERT_FALSE(line.empty()) << f;
        // The box reaches 20 pixels beyond the text on either side.
        EXPECT_LE(text::text_width(line.c_str()) + 40, ui::display.max_x + 1) << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, FeedbackBox, ::testing::Values(false, true),
                         [](const auto& card) { return card.param ? "Hercules" : "Ega"; });
