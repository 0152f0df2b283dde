// Every textbook problem run headless from the main menu's first entry: right answers
// typed as a student types them, each praised, the result texts in the result strip, the
// closing box, the farewell, the assignment ended at once and the main menu as it was before.
#include "support/problem_seeds.hpp"
#include "support/read_png.hpp"
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace test_support;

namespace {

// What a student types for each question (key-script tokens), and where its result text
// stands: x, and the row counted up from the bottom of the screen.
struct Problem {
    // The page-flip check at the end of the test expects a picture for each of 1..n + 1, so a run
    // shows one frame more than this number.
    int frames; // n
    // True when one more Enter is needed between the animation and the first question.
    bool notice;
    // False when the program goes on past the farewell without a key. An Enter too many there
    // would reach the assignment's form and shift the keys after it.
    bool farewell_waits;
    // It is matched as it is traced, with the ^ codes inside the words, and only at x > 320.
    const char* statement; // a piece of the statement's first line
    // One entry per question, in the order asked; their number is also the number of praises
    // expected.
    std::vector<std::string> answers;
    // The x of each text traced on the result row, in the order drawn.
    std::vector<int> result_x;
    // Subtracted from the card's last row: 35 gives y = 314 on EGA (349) and 312 on Hercules
    // (347).
    int result_offset;
};

// The labels of the angular velocities the offset crank prints over its final picture
// after the animation, by problem: the crank's "1", and the rod's "2" where the rod turns
// (in problems 6 and 11 it is at rest). Each stands in the right panel's drawing area.
const std::map<int, std::vector<std::string>> OFFSET_CRANK_LABELS = {
    {6, {"1"}},       // variant 4
    {11, {"1"}},      // variant 2
    {16, {"1", "2"}}, // variant 1
    {17, {"1", "2"}}, // variant 0
};
constexpr int RIGHT_AREA_X1 = 328, RIGHT_AREA_Y1 = 44, RIGHT_AREA_X2 = 628, RIGHT_AREA_Y2 = 232;

// The line under the final given data of the offset crank, by problem: a right angle at A
// (variant 0), the angle BAO (variant 1); the other variants have none.
const std::map<int, std::string> FINAL_GIVEN_EXTRA = {
    {16, "^nУгол BAO^5=^5#p/2^4+^4#g^2.^D"},
    {17, "^nУгол OAB^5-^5прямой.^D"},
};

// F3 turns the letter typed after it into a Greek one, so these are keys and not text. They must
// stay above the answer lists, because the constants of one file are initialised from top to
// bottom.
const std::string ALPHA = "F3 \"a\"", BETA = "F3 \"b\"", GAMMA = "F3 \"g\"", OMEGA = "F3 \"w\"";
// sub("V", "O") gives the tokens "V" Down "O" Up. The closing Up returns to the line, so whatever
// is appended is typed at normal height.
std::string sub(const char* name, const char* index) {
    return std::string("\"") + name + "\" Down \"" + index + "\" Up";
}

// The pieces join into one formula: the first entry types u/(2 sin α). The third answer names the
// angular velocity by its symbol, ω with the index AB, instead of repeating the formula.
const std::vector<std::string> CRANK_LEFT = {"\"u/(2 sin \" " + ALPHA + " \")\"",
                                             "\"u/(2b sin \" " + ALPHA + " \")\"",
                                             OMEGA + " Down \"AB\" Up"};
const std::vector<std::string> CRANK_RIGHT = {"\"u/(2 sin \" " + BETA + " \")\"",
                                              "\"u/(2b sin \" " + BETA + " \")\"",
                                              OMEGA + " Down \"AB\" Up"};
const std::vector<int> CRANK_X = {47, 197, 367};

// The spools: V_A, omega, V_C, V_O, V_D by type.
std::vector<std::string> spool(const char* v_a, const char* omega, const char* v_c, const char* v_o,
                               const std::string& v_d) {
    // The first two arguments are plain text and are only quoted; v_c and v_o are factors that get
    // ω in front, so "r" is typed as ω r. v_d must already be key tokens, since it may hold F3 or
    // Down.
    return {std::string("\"") + v_a + "\"", std::string("\"") + omega + "\"",
            OMEGA + " \"" + v_c + "\"", OMEGA + " \"" + v_o + "\"", v_d};
}
const std::string TWICE_V_O = "\"2 \" " + sub("V", "O");
const auto SPOOL_0 = spool("u r sqrt 2/(R + r)", "u/(R + r)", "sqrt(R R + r r)", "r", TWICE_V_O);
const auto SPOOL_1 = spool("u R sqrt 2/(R + r)", "u/(R + r)", "(R - r)", "R", TWICE_V_O);
// Here V_D is a formula of its own, with products written R*R; the other types write R R and give
// V_D as twice V_O.
const auto SPOOL_2 =
    spool("u r sqrt 2/(R + r)", "u/(R + r)", "(R - r)", "r", OMEGA + " \"sqrt(R*R + r*r)\"");
const auto SPOOL_3 = spool("u R sqrt 2/(R + r)", "u/(R + r)", "sqrt(R R + r r)", "R", TWICE_V_O);
const auto SPOOL_4 = spool("u R sqrt 2/(R - r)", "u/(R - r)", "sqrt(R R + r r)", "R", TWICE_V_O);

const std::vector<std::string> SLIDER_LEFT = {
    "\"u/tg \" " + ALPHA, "\"u/(b sin \" " + ALPHA + " \")\"", OMEGA + " Down \"AB\" Up \" b/2\""};
const std::vector<std::string> SLIDER_RIGHT = {
    "\"u/tg \" " + BETA, "\"u/(b sin \" " + BETA + " \")\"", OMEGA + " Down \"AB\" Up \" b/2\""};

// Types V with the index A, then /a: an answer may use the symbol of a velocity as well as the
// given quantities.
const std::string V_A_BY_A = sub("V", "A") + " \"/a\"";
const std::vector<std::string> OFFSET_0 = {"\"u cos \" " + GAMMA, "\"u sin \" " + GAMMA + " \"/b\"",
                                           V_A_BY_A};
const std::vector<std::string> OFFSET_1 = {"\"u tg \" " + GAMMA,
                                           "\"u/(b cos \" " + GAMMA + " \")\"", V_A_BY_A};
// The only offset crank list with four answers, so its rows in the table need four result
// positions. A plain 0 is a right answer like any other.
const std::vector<std::string> OFFSET_2 = {"\"u\"", "\"0\"", V_A_BY_A, "\"u\""};

const std::vector<std::string> SQUARE_B_0 = {"\"u/sqrt(a a + b b)\"", "\"0\"", OMEGA + " \"a\""};
const std::vector<std::string> SQUARE_B_3 = {"\"u/b\"", OMEGA + " \" a\"", "\"0\""};
const std::vector<std::string> SQUARE_B_5 = {"\"u/a\"", OMEGA + " \"b\"",
                                             OMEGA + " \"sqrt(a a + b b)\""};

const std::vector<std::string> SQUARE_A_0 = {"\"u b/a\"", sub("V", "B") + " \"/b\"", "\"0\""};
const std::vector<std::string> SQUARE_A_1 = {"\"0\"", "\"u/sqrt(a a + b b)\"", OMEGA + " \" b\""};
const std::vector<std::string> SQUARE_A_2 = {"\"u a/b\"", "\"u/b\"",
                                             OMEGA + " \" sqrt(a a + b b)\""};

// clang-format off
const std::vector<Problem> PROBLEMS = {
    {44, false, true, "Кату^1ш^1ка без^7скольжения", SPOOL_4, {15, 182, 305, 462, 542}, 35},   // 1
    {66, false, true, "Ради^1у^1сы^11бол", SPOOL_2, {15, 180, 301, 419, 495}, 35},              // 2
    {60, true, true, "Cтержень^9AB", SLIDER_LEFT, {142, 252, 402}, 35},                         // 3
    {66, false, true, "Кату^1ш^1ка без скол", SPOOL_3, {15, 182, 305, 457, 537}, 45},           // 4
    {66, false, true, "Ради^1усы^11бол", SPOOL_1, {21, 190, 315, 457, 537}, 35},                // 5
    {36, true, true, "В кривошипно-ползунном", OFFSET_2, {67, 207, 347, 487}, 35},              // 6
    {34, true, true, "Жест^1к^1и^1й", SQUARE_B_0, {135, 305, 395}, 35},                         // 7
    {68, true, true, "Жест^1к^1и^1й", SQUARE_B_3, {135, 281, 425}, 35},                         // 8
    {44, false, true, "Катушка без^7скольжения^7кати", SPOOL_0, {15, 182, 305, 461, 537}, 45},  // 9
    {44, false, true, "Катушка^9без", SPOOL_0, {15, 182, 305, 461, 537}, 45},                   // 10
    {24, true, true, "В кривошипно-ползунном", OFFSET_2, {67, 207, 347, 487}, 35},              // 11
    {60, true, true, "В кривоши^1пно", CRANK_LEFT, CRANK_X, 42},                                // 12
    {60, true, false, "В кривоши^1пно", CRANK_RIGHT, CRANK_X, 42},                              // 13
    {50, true, true, "Жест^1к^1и^1й", SQUARE_B_0, {135, 305, 395}, 35},                         // 14
    {24, true, true, "Жест^1к^1и^1й", SQUARE_B_5, {50, 260, 450}, 35},                          // 15
    {40, true, true, "В кривошипно-ползунном", OFFSET_1, {119, 241, 411}, 35},                  // 16
    {34, true, true, "В кривошипно-ползунном", OFFSET_0, {87, 241, 411}, 35},                   // 17
    {180, true, true, "В кривоши^1пно", CRANK_RIGHT, CRANK_X, 42},                              // 18
    {140, true, true, "В кривоши^1пно", CRANK_RIGHT, CRANK_X, 42},                              // 19
    {60, true, true, "Cтержен^1ь AB", SLIDER_LEFT, {147, 257, 407}, 35},                        // 20
    {60, true, true, "Cтержень^9AB", SLIDER_RIGHT, {142, 252, 402}, 35},                        // 21
    {60, true, true, "Cтержен^1ь AB", SLIDER_RIGHT, {147, 257, 407}, 35},                       // 22
    {60, false, true, "Жестки^1й п^1рямоу", SQUARE_A_0, {27, 137, 247}, 33},                    // 23
    // 24: the third result stands 6 px after the second (137 + 133 px), not at 267 in it
    {40, false, true, "Жестки^1й п^1рямоу", SQUARE_A_1, {27, 137, 276}, 33},                    // 24
    {60, false, true, "Жестки^1й п^1рямоу", SQUARE_A_2, {27, 137, 247}, 33},                    // 25
    {96, false, true, "Жестки^1й п^1рямоу", SQUARE_A_1, {27, 121, 277}, 33},                    // 26
};
// clang-format on

class EveryProblem : public ::testing::TestWithParam<std::tuple<int, bool>> {};

} // namespace

TEST_P(EveryProblem, RightAnswersArePraisedAndShown) {
    const auto [p, hercules] = GetParam();
    ASSERT_EQ(PROBLEMS.size(), static_cast<size_t>(problems::PROBLEM_COUNT)); // a row each
    const Problem& problem = PROBLEMS[static_cast<size_t>(p - 1)];
    std::string keys = "snap start.png Enter Enter Enter Enter ";
    if (problem.notice) keys += "Enter ";
    for (const std::string& answer : problem.answers) keys += answer + " Enter Enter\n";
    keys += "Enter "; // the closing box
    if (problem.farewell_waits) keys += "Enter ";
    keys += "F10 Enter Enter "; // the assignment's form, its answers, done
    keys += "snap after.png Left Enter";

    const unsigned seed = seed_for_problem(p);
    const std::string card = hercules ? "--hercules " : "";
    const auto r = run_program(fresh_dir("problem" + std::to_string(p) + (hercules ? "h" : "e")),
                               card + "--headless --seed " + std::to_string(seed) +
                                   " --trace t.txt --keys keys.txt",
                               keys);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    const auto texts = traced_texts(r);
    std::vector<std::string> labels;
    const auto label = OFFSET_CRANK_LABELS.find(p);
    int statement = 0, praised = 0, reproached = 0, closing = 0, farewell = 0;
    int extra_lines = 0; // a line starting "^nУгол" in the right panel
    const auto extra = FINAL_GIVEN_EXTRA.find(p);
    std::vector<int> results;
    const int max_y = hercules ? 347 : 349;
    for (const TracedText& t : texts) {
        statement += t.text.find(problem.statement) != std::string::npos && t.x > 320;
        if (t.y == 242 && farewell == 0) { // the feedback row; the assignment follows
            const bool praise = t.text.find("^3!^11") != std::string::npos;
            praised += praise;
            reproached += !praise;
        }
        if (t.text.rfind("^nУгол", 0) == 0 && t.x > 320) {
            ++extra_lines;
            if (extra != FINAL_GIVEN_EXTRA.end()) {
                EXPECT_EQ(t.text, extra->second);
            }
        }
        closing += t.text.rfind("Вы успешно прошли это испытание.", 0) == 0;
        farewell += t.text.find("Успехов Вам!") != std::string::npos;
        if (t.y == max_y - problem.result_offset) results.push_back(t.x);
        if ((t.text == "1" || t.text == "2") && t.x >= RIGHT_AREA_X1 && t.x <= RIGHT_AREA_X2 &&
            t.y >= RIGHT_AREA_Y1 && t.y <= RIGHT_AREA_Y2)
            labels.push_back(t.text);
    }
    EXPECT_EQ(labels,
              label != OFFSET_CRANK_LABELS.end() ? label->second : std::vector<std::string>{});
    EXPECT_EQ(extra_lines, extra != FINAL_GIVEN_EXTRA.end() ? 1 : 0);
    EXPECT_EQ(statement, 1);
    EXPECT_EQ(praised, static_cast<int>(problem.answers.size()));
    EXPECT_EQ(reproached, 0);
    EXPECT_EQ(results, problem.result_x);
    EXPECT_EQ(closing, 1);
    EXPECT_EQ(farewell, 1);

    // Page 1 for the starting picture, then frames 1..n + 1 from page 0 on, ending on 0.
    std::vector<std::string> shows_expected = {"show 1"};
    for (int i = 1; i <= problem.frames + 1; ++i)
        shows_expected.push_back(i % 2 ? "show 0" : "show 1");
    EXPECT_EQ(trace_lines_of(r, "show "), shows_expected);

    EXPECT_EQ(read_png((r.dir / "start.png").string()).pixels,
              read_png((r.dir / "after.png").string()).pixels);
}

// Range leaves out its end, hence the + 1. With both cards, the 26 problems make 52 tests.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryProblem,
                         ::testing::Combine(::testing::Range(1, problems::PROBLEM_COUNT + 1),
                                            ::testing::Bool()),
                         [](const auto& tested) {
                             // Test names must be unique and made of letters, digits or
                             // underscores, for example Problem12Hercules.
                             return "Problem" + std::to_string(std::get<0>(tested.param)) +
                                    (std::get<1>(tested.param) ? "Hercules" : "Ega");
                         });
