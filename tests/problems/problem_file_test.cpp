// The problem files: a right file read into the records the built-in problems use, and
// every check of the reader, each with its message, line and column.
#include "formula/evaluator.hpp"
#include "platform/language.hpp"
#include "platform/notices.hpp"
#include "problems/problem_file.hpp"
#include "problems/problem_list.hpp"
#include "support/test_text.hpp"
#include "text/readable_text.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace problems;

namespace {

// A right file; the bad ones below are it with one line changed.
const std::string GOOD = R"toml(figure = "spool_1"
variant = 0
[animation]
frames = 44
notice = "right"
[page]
statement = ["Диск катится без скольжения.", "Найти ω и V_D."]
given = "Дано: R, V_O = u."
[[given]]
name = "u"
min = 0
max = 1
[[given]]
name = "R"
scale = 10000
offset = 0.1
[[given]]
name = "r"
min = 0.1
max = 1.1
[[derived]]
name = "ρ"
formula = "min(R, r)"
[[question]]
text = "Чему равна угловая скорость диска?"
asks = "ω"
reference = "u/R"
result = "ω = u/R,"
result_x = 20
[[question]]
text = "Чему равна скорость V_D ?"
asks = "V_D"
reference = "2 ω R"
result = "V_D = 2u."
result_x = 200
)toml";

// GOOD with its English texts, from line 36 on.
const std::string GOOD_EN = GOOD + R"toml([en]
statement = ["A disc rolls without slipping.", "Find ω and V_D."]
given = "Given: R, V_O = u."
[[en.question]]
text = "What is the angular velocity of the disc?"
[[en.question]]
text = "What is the velocity V_D?"
result = "V_D = 2u (upwards)."
result_x = 190
)toml";

// A file (GOOD unless told) with line `line` (from 1) replaced by `with` (several lines
// when it holds "\n").
std::string changed(int line, const std::string& with, const std::string& base = GOOD) {
    std::string out;
    // Counts the lines of base, not those written, so a replacement of several lines goes in once
    // and the lines after it move down by the number added.
    int n = 1;
    size_t start = 0;
    // The text must end with a newline, as GOOD and GOOD_EN do: find then has a hit on each pass,
    // and start comes to base.size(), which ends the loop.
    while (start < base.size()) {
        const size_t end = base.find('\n', start);
        out += n == line ? with : base.substr(start, end - start);
        out += '\n';
        start = end + 1;
        ++n;
    }
    return out;
}

// One row of the tables of mistakes: check labels the row in the trace of a failure, and the other
// fields describe the first error the reader reports. The message is in the language set when the
// file is read, so a table holds for one language.
struct BadFile {
    const char* check;
    std::string text;
    const char* message; // a piece of the message
    // Both count from 1, and a column counts characters, not bytes: in reference = "ω = u" the
    // quote is at 13, ω at 14 and the refused "=" at 16.
    int line, column;
};

// There is no TearDown, so a test that switches the language or loads problem files puts that back
// itself at its end.
class ProblemFileTest : public ::testing::Test {
  protected:
    void SetUp() override { test_support::start_test_text(false); }
};

} // namespace

// Reading and binding are two steps: read_problem_file checks the text and fills the records, then
// bind_problem gives the problem a place and with it the derive pointer. The test follows one file
// through both, down to computed values.
TEST_F(ProblemFileTest, ARightFileGivesTheRecordsOfAProblem) {
    ReadResult r = read_problem_file(GOOD, "disc.toml");
    // The streamed part is evaluated only when the check fails, so errors[0] is not read from an
    // empty list.
    ASSERT_TRUE(r.errors.empty()) << error_line("disc.toml", r.errors[0]);
    ASSERT_TRUE(r.problem);
    EXPECT_EQ(r.problem->set.derive, nullptr); // until it has a place
    ASSERT_TRUE(bind_problem(*r.problem));
    const FileProblem& p = *r.problem;
    // The name "spool_1" brings in the drawing function and the layout object of the built-in
    // figure itself, which is why the addresses are compared; the texts are the file's own.
    EXPECT_EQ(p.entry->figure->drawing.draw_mechanism, FIG_SPOOL_1->drawing.draw_mechanism);
    EXPECT_EQ(&p.entry->figure->layout, &FIG_SPOOL_1->layout);
    EXPECT_EQ(p.entry->frames, 44);
    EXPECT_EQ(p.entry->delay_ms, 100); // the defaults
    EXPECT_EQ(p.entry->pause_ms, 400);
    EXPECT_EQ(p.entry->notice, Notice::Right);
    EXPECT_STREQ(p.entry->set->name, "disc.toml");
    ASSERT_EQ(p.entry->figure->texts.statement.size(), 2u);
    EXPECT_EQ(text::readable_text(p.entry->figure->texts.statement[1]), "Найти ω и V_D.");
    // The stored text is not the file's UTF-8: each Cyrillic letter takes one byte, and the
    // subscript of V_O is written between the marks #< and #=. Hence the other checks of texts go
    // through readable_text.
    EXPECT_STREQ(p.entry->figure->texts.given_left, "\x84\xA0\xAD\xAE: R, V#<O#= = u.");

    const QuestionSet& set = p.set;
    // The names of the built-in sets keep their slots; others take free ones.
    EXPECT_STREQ(set.names[S_U], "u");
    EXPECT_STREQ(set.names[S_BIG_R], "R");
    EXPECT_STREQ(set.names[S_SMALL_R], "r");
    EXPECT_STREQ(set.names[S_OMEGA], "#w");
    EXPECT_STREQ(set.names[S_V_D], "V#<D#=");
    EXPECT_EQ(set.variable_count, 20);
    ASSERT_EQ(set.random_count, 3);
    EXPECT_EQ(set.random[0].slot, S_U);
    // A range from 0 to 1 gives the same divisor that R states outright as its scale, and for r
    // the range from 0.1 to 1.1 does so too.
    EXPECT_DOUBLE_EQ(set.random[0].divisor, 10000);
    EXPECT_EQ(set.random[1].slot, S_BIG_R);
    EXPECT_DOUBLE_EQ(set.random[1].offset, 0.1);
    EXPECT_DOUBLE_EQ(set.random[2].divisor, 10000);
    // Given names from question 1; an asked one from the next question; a derived one never.
    EXPECT_EQ(set.hidden_until[S_U], SHOWN_ALWAYS);
    // Question 1 asks for ω, so the student may use it from question 2 on. V_D, asked by question
    // 2, gets 3 by the same rule, though the file has no third question.
    EXPECT_EQ(set.hidden_until[S_OMEGA], 2);
    EXPECT_EQ(set.hidden_until[S_V_D], 3);
    // ρ has no slot constant here, so its slot is looked up by the stored name "#r". Slots without
    // a name hold null, which must be tested before a std::string is made of it.
    int rho = -1;
    for (int i = 0; i < MAX_SET_SLOTS; ++i)
        if (set.names[static_cast<size_t>(i)] &&
            std::string(set.names[static_cast<size_t>(i)]) == "#r")
            rho = i;
    // Stops the test when the name was not found: rho is then still -1, and the casts to size_t
    // below would turn it into a huge index.
    ASSERT_GE(rho, 11);
    EXPECT_EQ(set.hidden_until[static_cast<size_t>(rho)], HIDDEN_ALWAYS);

    ASSERT_EQ(set.question_count, 2);
    EXPECT_EQ(set.questions[0].reference_slot, S_OMEGA);
    EXPECT_EQ(set.questions[1].reference_slot, S_V_D);
    EXPECT_EQ(set.questions[1].result_x, 200);
    EXPECT_EQ(text::readable_text(set.questions[1].result), "V_D = 2u.");

    // The derivations run through the set's own pointer.
    ASSERT_NE(set.derive, nullptr);
    formula::ValueTable v{};
    v[S_U] = 0.6;
    v[S_BIG_R] = 0.5;
    v[S_SMALL_R] = 0.2;
    // With these values ω = 0.6/0.5 = 1.2, V_D = 2 · 1.2 · 0.5 = 1.2 and ρ = min(0.5, 0.2) = 0.2.
    // V_D reads the ω just computed, so the order of the questions matters.
    set.derive(v);
    EXPECT_DOUBLE_EQ(v[S_OMEGA], 1.2);
    EXPECT_DOUBLE_EQ(v[S_V_D], 1.2);
    EXPECT_DOUBLE_EQ(v[static_cast<size_t>(rho)], 0.2);
    // Raising r above R makes min take its other argument, and shows that a second call on the
    // same table replaces the old results: ρ goes from 0.2 to 0.5.
    v[S_SMALL_R] = 0.9;
    set.derive(v);
    EXPECT_DOUBLE_EQ(v[static_cast<size_t>(rho)], 0.5);
}

TEST_F(ProblemFileTest, MinAndMaxNestInsideFormulas) {
    const std::string text = changed(23, "formula = \"2 max(u, min(R, r)) + abs(-1)\"");
    ReadResult r = read_problem_file(text, "f.toml");
    ASSERT_TRUE(r.errors.empty()) << error_line("f.toml", r.errors[0]);
    ASSERT_TRUE(bind_problem(*r.problem));
    const QuestionSet& set = r.problem->set;
    formula::ValueTable v{};
    // The search has no upper bound and relies on the file declaring ρ; it starts at 11, the least
    // slot the test above accepts for it.
    int rho = 11;
    while (!set.names[static_cast<size_t>(rho)] ||
           std::string(set.names[static_cast<size_t>(rho)]) != "#r")
        ++rho;
    // The three rows make each argument of min and of max win at least once. In the first,
    // min(0.5, 0.3) = 0.3 beats u = 0.1, giving 2 · 0.3 + 1 = 1.6; in the second u = 0.7 wins,
    // giving 2.4; in the third R = 0.2 is the least, giving 1.4.
    for (const auto& [u, big, small, want] :
         std::vector<std::tuple<double, double, double, double>>{
             {0.1, 0.5, 0.3, 1.6}, {0.7, 0.5, 0.3, 2.4}, {0.1, 0.2, 0.3, 1.4}}) {
        v[S_U] = u;
        v[S_BIG_R] = big;
        v[S_SMALL_R] = small;
        set.derive(v);
        EXPECT_DOUBLE_EQ(v[static_cast<size_t>(rho)], want) << u << " " << big << " " << small;
    }
}

TEST_F(ProblemFileTest, EveryCheckNamesItsLineAndColumn) {
    const std::vector<BadFile> rows = {
        {"TOML", changed(4, "frames = = 44"), "ошибка TOML", 4, 10},
        {"a Cyrillic bare key", changed(2, "вариант = 0"), "ошибка TOML", 2, 1},
        {"a sign after a line's backslash in a long string", changed(2, "s = \"\"\"\\\n§\"\"\""),
         "неизвестный ключ «s»", 2, 1},
        {"unknown key", changed(4, "frames = 44\nspeed = 3"), "неизвестный ключ «speed»", 5, 1},
        {"unknown top key", changed(2, "varaint = 0"), "неизвестный ключ «varaint»", 2, 1},
        {"unknown figure", changed(1, "figure = \"wheel\""), "неизвестная фигура", 1, 10},
        {"variant past the figure's", changed(2, "variant = 3"), "«variant»", 2, 11},
        {"undeclared name", changed(27, "reference = \"u/q\""), "имя «q» не объявлено", 27, 16},
        {"declared twice", changed(18, "name = \"u\""), "объявлено дважды", 18, 8},
        {"formula syntax", changed(27, "reference = \"u/(R\""), "скобк", 27, 18},
        {"a formula for an expression", changed(27, "reference = \"ω = u\""), "Синтаксическая", 27,
         16},
        {"empty range", changed(12, "max = 0"), "пустой диапазон", 12, 7},
        {"reversed range", changed(20, "max = 0.05"), "диапазон наоборот", 20, 7},
        {"not a positive scale", changed(15, "scale = 0"), "«scale»", 15, 9},
        {"not finite", changed(27, "reference = \"sqrt(-1 - u)\""), "не вычисляется", 27, 13},
        {"asked later", changed(27, "reference = \"V_D/2\""),
         "имя «V_D» доступно ученику только с вопроса 3", 27, 14},
        {"not yet computed", changed(23, "formula = \"2 ρ\""), "величина «ρ» ещё не вычислена", 23,
         14},
        {"hidden from the student", changed(33, "reference = \"2 ρ ω\""), "ученику недоступно", 33,
         16},
        {"available later", changed(11, "min = 0\navailable_from = 2"),
         "доступно ученику только с вопроса 2", 28, 14},
        {"statement too wide",
         changed(7, "statement = [\"Диск катится без скольжения по рельсу ровно.\"]"),
         "строка условия 1 не помещается", 7, 14},
        {"final note too wide",
         changed(8, "given = \"Дано: R, V_O = u.\"\nfinal_note = \"Угол между ободом и рельсом "
                    "очень острый.\""),
         "строка «final_note» не помещается", 9, 14},
        {"given data too wide",
         changed(8, "given = \"Дано: R, V_O = u, и ещё много других данных.\""),
         "строка данных «given» не помещается", 8, 9},
        {"results out of order", changed(35, "result_x = 15"), "стоит левее строки вопроса 1", 34,
         10},
        {"result past the edge", changed(35, "result_x = 600"), "выходит за край", 34, 10},
        {"no statement", changed(7, ""), "нет условия задачи", 6, 1},
        {"no given data", changed(8, ""), "нет строки данных", 6, 1},
        {"no figure", changed(1, ""), "нет фигуры", 1, 1},
        {"a notice of no side", changed(5, "notice = \"up\""),
         "«notice»: ожидается \"none\", \"left\" или \"right\"", 5, 10},
        {"no questions", GOOD.substr(0, GOOD.find("[[question]]")), "нет вопросов", 1, 1},
        {"no reference", changed(27, ""), "нет формулы ответа вопроса 1", 24, 1},
        {"a sign the screens lack", changed(25, "text = \"Чему равна угловая ★ скорость?\""),
         "символ, которого нет на экране", 25, 28},
    };
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.check);
        const ReadResult r = read_problem_file(row.text, "bad.toml");
        // A file with an error yields no problem at all, not a partly filled one.
        EXPECT_FALSE(r.problem);
        ASSERT_FALSE(r.errors.empty());
        // Only the first error is compared, so a row stays valid if its mistake leads to further
        // messages.
        const FileError& e = r.errors[0];
        EXPECT_NE(e.message.find(row.message), std::string::npos) << e.message;
        EXPECT_EQ(e.line, row.line) << e.message;
        EXPECT_EQ(e.column, row.column) << e.message;
    }
}

// Both languages are kept in the same records, and the functions that show texts choose between
// them at the moment of the call. The test therefore reads the file once and then switches the
// language.
TEST_F(ProblemFileTest, EnglishTextsStandBesideTheRussianOnes) {
    ReadResult r = read_problem_file(GOOD_EN, "disc.toml");
    ASSERT_TRUE(r.errors.empty()) << error_line("disc.toml", r.errors[0]);
    const FileProblem& p = *r.problem;
    ASSERT_TRUE(p.has_english());
    const Question& q1 = p.set.questions[0];
    const Question& q2 = p.set.questions[1];
    EXPECT_EQ(text::readable_text(q1.text_en), "What is the angular velocity of the disc?");
    // A result of formulas only is the Russian one, at its x, unless the file gives another.
    EXPECT_STREQ(q1.result_en, q1.result);
    // The [en] part gives no x for question 1, so this is the 20 of the Russian result.
    EXPECT_EQ(q1.result_x_en, 20);
    EXPECT_EQ(text::readable_text(q2.result_en), "V_D = 2u (upwards).");
    EXPECT_EQ(q2.result_x_en, 190);
    EXPECT_EQ(q2.result_x, 200);

    // The screens show the texts of their language.
    const Figure figure = p.entry->figure;
    EXPECT_EQ(text::readable_text(shown_texts(figure).statement[0]),
              "Диск катится без скольжения.");
    EXPECT_EQ(text::readable_text(question_text(q1)), "Чему равна угловая скорость диска?");
    EXPECT_EQ(question_result_x(q2), 200);
    // No second reading follows: the same figure and questions must now give their English texts.
    platform::set_language(platform::Language::English);
    EXPECT_EQ(text::readable_text(shown_texts(figure).statement[0]),
              "A disc rolls without slipping.");
    EXPECT_EQ(text::readable_text(shown_texts(figure).statement[1]), "Find ω and V_D.");
    // The file has a single given line in [en], yet the text for the right panel's final state is
    // filled too: one line serves where no separate one is written.
    EXPECT_EQ(text::readable_text(shown_texts(figure).given_right_final), "Given: R, V_O = u.");
    EXPECT_EQ(text::readable_text(question_text(q1)), "What is the angular velocity of the disc?");
    EXPECT_EQ(text::readable_text(question_result(q2)), "V_D = 2u (upwards).");
    EXPECT_EQ(question_result_x(q2), 190);

    // A file without them shows its Russian texts on English screens too.
    ReadResult russian = read_problem_file(GOOD, "disc.toml");
    ASSERT_TRUE(russian.problem);
    EXPECT_FALSE(russian.problem->has_english());
    EXPECT_EQ(text::readable_text(shown_texts(russian.problem->entry->figure).statement[0]),
              "Диск катится без скольжения.");
    EXPECT_EQ(text::readable_text(question_text(russian.problem->set.questions[0])),
              "Чему равна угловая скорость диска?");
    platform::set_language(platform::Language::Russian);
}

TEST_F(ProblemFileTest, EveryCheckOfTheEnglishTextsNamesItsLineAndColumn) {
    const std::string no_second = GOOD_EN.substr(0, GOOD_EN.rfind("[[en.question]]"));
    const BadFile rows[] = {
        {"English statement too wide",
         changed(37, "statement = [\"A disc rolls without slipping along a level rail.\"]",
                 GOOD_EN),
         "строка английского условия 1 не помещается", 37, 14},
        {"English given data too wide",
         changed(38, "given = \"Given: R, V_O = u, and a great many other data.\"", GOOD_EN),
         "английская строка данных «given» не помещается", 38, 9},
        {"English question too wide",
         changed(40,
                 "text = \"What is the angular velocity of the disc, measured anticlockwise "
                 "from the level rail below it?\"",
                 GOOD_EN),
         "английский текст вопроса 1 не помещается", 40, 8},
        {"English text of a question the file does not have",
         changed(44, "result_x = 190\n[[en.question]]\ntext = \"And V_C?\"", GOOD_EN),
         "английский текст вопроса 3, которого нет", 45, 1},
        {"an English question left out", no_second, "нет английского текста вопроса 2", 39, 1},
        {"an English question without its text", changed(40, "", GOOD_EN),
         "нет английского текста вопроса 1", 39, 1},
        {"a Russian letter in an English text",
         changed(40, "text = \"What is the угловая velocity?\"", GOOD_EN),
         "русская буква в английском тексте", 40, 21},
        {"unknown English key",
         changed(38, "given = \"Given: R, V_O = u.\"\ntitle = \"Disc\"", GOOD_EN),
         "неизвестный ключ «title» в [en]", 39, 1},
        {"English results out of order", changed(44, "result_x = 15", GOOD_EN),
         "английская строка результата вопроса 2 стоит левее строки вопроса 1", 43, 10},
        {"English result past the edge", changed(44, "result_x = 500", GOOD_EN),
         "английская строка результата вопроса 2 выходит за край", 43, 10},
        {"no English statement", changed(37, "", GOOD_EN), "нет английского условия задачи", 36, 1},
        {"no English given data", changed(38, "", GOOD_EN),
         "нет английской строки данных («given» в [en])", 36, 1},
        {"English given data the page lacks",
         changed(38, "given = \"Given: R, V_O = u.\"\ngiven_final = \"Given: R.\"", GOOD_EN),
         "«given_final» в [en]: в [page] такой строки нет", 39, 15},
        {"Russian words in a result without an English one",
         changed(28, "result = \"ω = u/R рад/с,\"", GOOD_EN),
         "строка результата вопроса 1 с русскими словами", 39, 1},
    };
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.check);
        const ReadResult r = read_problem_file(row.text, "bad.toml");
        EXPECT_FALSE(r.problem);
        ASSERT_FALSE(r.errors.empty());
        const FileError& e = r.errors[0];
        EXPECT_NE(e.message.find(row.message), std::string::npos) << e.message;
        EXPECT_EQ(e.line, row.line) << e.message;
        EXPECT_EQ(e.column, row.column) << e.message;
    }
}

TEST_F(ProblemFileTest, TheCheckerSpeaksTheLanguageOfTheScreens) {
    // Must come before the files are read, since the reader words its messages while reading. The
    // rows repeat mistakes from the two tables above with the same lines and columns: only the
    // wording depends on the language.
    platform::set_language(platform::Language::English);
    const BadFile rows[] = {
        {"unknown key", changed(4, "frames = 44\nspeed = 3"),
         "unknown key \"speed\" in [animation]", 5, 1},
        {"reversed range", changed(20, "max = 0.05"),
         "reversed range: \"max\" is less than \"min\"", 20, 7},
        {"undeclared name", changed(27, "reference = \"u/q\""), "the name \"q\" is not declared",
         27, 16},
        {"statement too wide",
         changed(7, "statement = [\"Диск катится без скольжения по рельсу ровно.\"]"),
         "statement line 1 does not fit: wider than its place by ", 7, 14},
        {"result past the edge", changed(35, "result_x = 600"),
         "the result line of question 2 runs past the edge by ", 34, 10},
        {"no reference", changed(27, ""), "no answer formula of question 1 (\"reference\")", 24, 1},
        {"English text of a question the file does not have",
         changed(44, "result_x = 190\n[[en.question]]\ntext = \"And V_C?\"", GOOD_EN),
         "an English text of question 3, which the file does not have (questions: 2)", 45, 1},
        {"a Russian letter in an English text",
         changed(40, "text = \"What is the угловая velocity?\"", GOOD_EN),
         "English question text: a Russian letter in an English text", 40, 21},
    };
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.check);
        const ReadResult r = read_problem_file(row.text, "bad.toml");
        ASSERT_FALSE(r.errors.empty());
        const FileError& e = r.errors[0];
        EXPECT_NE(e.message.find(row.message), std::string::npos) << e.message;
        EXPECT_EQ(e.line, row.line) << e.message;
        EXPECT_EQ(e.column, row.column) << e.message;
    }
    // The tests above expect Russian messages, so the setting must not stay English after this
    // one.
    platform::set_language(platform::Language::Russian);
}

TEST_F(ProblemFileTest, AllMistakesOfAFileAreReportedAtOnce) {
    std::string text = changed(1, "figure = \"wheel\"");
    text = text.replace(text.find("max = 1\n"), 8, "max = -1\n");
    text = text.replace(text.find("u/R"), 3, "u/(R");
    const ReadResult r = read_problem_file(text, "bad.toml");
    // Exactly three: question 2 uses the ω whose formula is now broken, and that must not add an
    // error of its own. The errors stand in the order of their lines.
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_EQ(r.errors[0].line, 1);
    EXPECT_EQ(r.errors[1].line, 12);
    EXPECT_EQ(r.errors[2].line, 27);
    // rfind with position 0 looks at the start of the string only, so this checks the prefix of
    // file, line and column and leaves the wording free.
    EXPECT_EQ(error_line("bad.toml", r.errors[1]).rfind("bad.toml:12:7: ", 0), 0u);
}

TEST_F(ProblemFileTest, TheChoiceTakesNumbersRangesAndNames) {
    // The choice and the loaded files outlast a test, so they are dropped here and again at the
    // end; the counts below need the 26 built-in problems alone.
    forget_problem_files();
    // An empty string means that the choice was accepted; otherwise the result is the message for
    // the user.
    EXPECT_EQ(choose_problems("3,5-7"), "");
    EXPECT_EQ(choose_problems("27"), "--problems-only: no problem 27 (there are 26)");
    EXPECT_EQ(choose_problems("7-5"), "--problems-only: a range that runs backwards: 7-5");
    EXPECT_EQ(choose_problems("disc"), "--problems-only: no problem file disc");
    EXPECT_EQ(choose_problems(""), "--problems-only needs a list of problems");
    // Chosen again after the refused lists, so the draws below do not depend on what a refusal
    // leaves behind.
    EXPECT_EQ(choose_problems("3,5-7"), "");
    // Problems are numbered from 1 to 26, so index 0 stays unused.
    std::vector<int> drawn(27);
    // Four problems are chosen, which makes about 100 draws for each if they are equally likely;
    // that one of them never comes up is then practically impossible.
    for (int i = 0; i < 400; ++i) ++drawn[static_cast<size_t>(draw_problem())];
    for (int p = 1; p <= 26; ++p) {
        const bool chosen = p == 3 || (p >= 5 && p <= 7);
        EXPECT_EQ(drawn[static_cast<size_t>(p)] > 0, chosen) << p;
    }
    forget_problem_files();
}

TEST_F(ProblemFileTest, AFolderGivesNumbersAfterTheCatalogueAndLeavesBadFilesOut) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("tavro_problems_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each stream is a temporary, destroyed at the end of its statement, so the files are written
    // out and closed before the folder is read.
    std::ofstream(dir / "b_disc.toml") << GOOD;
    std::ofstream(dir / "a_broken.toml") << changed(12, "max = 0");
    std::ofstream(dir / "c_second.toml") << changed(4, "frames = 30");
    std::ofstream(dir / "notes.txt") << "not a problem";
    forget_problem_files();
    // Takes away a notice left from before, so that the one looked at below comes from this load.
    platform::take_title_notice();
    const std::vector<std::string> lines = load_problem_files({dir.string(), "no such folder"});
    // One line for the broken file only: neither notes.txt nor the folder that does not exist adds
    // one.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              (dir / "a_broken.toml").string() + ":12:7: пустой диапазон: «max» равно «min»");
    EXPECT_NE(platform::take_title_notice().find("a_broken.toml"), std::string::npos);
    // The broken file takes no number although its name sorts first: b_disc.toml is 27 and
    // c_second.toml is 28, told apart below by its 30 frames.
    ASSERT_EQ(problem_total(), PROBLEM_COUNT + 2);
    EXPECT_STREQ(problem_entry(27).set->name, "b_disc.toml");
    EXPECT_EQ(problem_entry(28).frames, 30);
    // Problem numbers start at 1 and the catalogue's indices at 0; the built-in problems keep
    // their numbers when files are loaded.
    EXPECT_EQ(problem_entry(26).figure, CATALOGUE[25].figure);
    // The run builds the set of a file's row as it builds a built-in one.
    const ProblemEntry& e = problem_entry(28);
    const QuestionSet set = make_question_set(e.set, e.type, e.version);
    EXPECT_EQ(set.question_count, 2);
    formula::ValueTable v{};
    v[S_U] = 1;
    v[S_BIG_R] = 0.5;
    set.derive(v);
    EXPECT_DOUBLE_EQ(v[S_OMEGA], 2);
    // A file can be chosen by its name without the extension as well as by its number, and naming
    // problem 27 twice is not an error.
    EXPECT_EQ(choose_problems("b_disc,27-28"), "");
    for (int i = 0; i < 50; ++i) EXPECT_GE(draw_problem(), 27);
    forget_problem_files();
    fs::remove_all(dir);
}

TEST_F(ProblemFileTest, PlacesHiddenNamesNamedOnesAndQuantitiesComputedAnew) {
    const std::string text = GOOD.substr(0, GOOD.find("[[given]]")) + R"toml([record]
set = "LAB_SET"
type = 3
version = "right"
[[given]]
name = "u"
slot = 4
min = 0
max = 1
[[given]]
name = "θ"
hidden = true
min = 0
max = 1
[[named]]
name = "a"
[[named]]
name = "b"
available_from = "never"
[[given]]
name = "R"
min = 1
max = 2
[[derived]]
name = "ρ"
hidden = true
formula = "R"
[[derived]]
name = "R"
replaces = true
formula = "ρ + θ"
[[question]]
text = "Чему равна угловая скорость диска?"
asks = "ω"
slot = 25
reference = "u/R"
result = "ω = u/R,"
result_x = 20
)toml";
    ReadResult r = read_problem_file(text, "places.toml");
    ASSERT_TRUE(r.problem) << error_line("places.toml", r.errors[0]);
    ASSERT_TRUE(bind_problem(*r.problem));
    const QuestionSet& s = r.problem->set;
    EXPECT_STREQ(s.names[4], "u");
    EXPECT_EQ(s.random[0].slot, 4);
    // The hidden name has a place and a draw, but no name the student sees.
    ASSERT_EQ(s.random_count, 3);
    // A hidden quantity has no name to search for, so its slot is taken from its draw, the second
    // in the file.
    const int theta = s.random[1].slot;
    EXPECT_EQ(s.names[static_cast<size_t>(theta)], nullptr);
    // A named quantity without a value: reading it is an error; one never available is
    // not guarded.
    EXPECT_STREQ(s.names[S_A], "a");
    // A mask with one bit for each slot whose reading is an error. The bit of b must be absent, so
    // the whole mask is compared and not just the bit of a.
    EXPECT_EQ(s.unset_slots, 1u << S_A);
    EXPECT_EQ(s.hidden_until[S_B], HIDDEN_ALWAYS);
    EXPECT_STREQ(s.names[25], "#w");
    EXPECT_EQ(s.variable_count, 28);
    EXPECT_STREQ(r.problem->entry->set->name, "LAB_SET");
    EXPECT_TRUE(r.problem->entry->set->versioned);
    EXPECT_EQ(r.problem->entry->type, 3);
    EXPECT_EQ(r.problem->entry->version, RIGHT_VERSION);
    // R computed anew from its drawn value; the hidden ρ stays out of the table.
    formula::ValueTable v{};
    v[4] = 0.5;
    v[static_cast<size_t>(theta)] = 0.25;
    v[S_BIG_R] = 1.5;
    // ρ takes the drawn 1.5, R becomes 1.5 + 0.25 = 1.75, and ω is 0.5/1.75 and not 0.5/1.5.
    s.derive(v);
    EXPECT_DOUBLE_EQ(v[S_BIG_R], 1.75);
    EXPECT_DOUBLE_EQ(v[25], 0.5 / 1.75);
    // The table began as zeros, so a value in another slot would mean that the hidden ρ had been
    // written into it.
    for (int k = 0; k < MAX_SET_SLOTS; ++k) {
        if (k != 4 && k != theta && k != S_BIG_R && k != 25) {
            EXPECT_EQ(v[static_cast<size_t>(k)], 0) << k;
        }
    }

    // Their mistakes.
    const std::vector<BadFile> rows = {
        {"a place taken", changed(14, "name = \"R\"\nslot = 2"), "место 2 уже занято", 15, 8},
        {"a place out of the table", changed(14, "name = \"R\"\nslot = 40"), "«slot»", 15, 8},
        {"computed anew without its quantity", changed(22, "name = \"σ\"\nreplaces = true"),
         "такой величины выше нет", 22, 8},
        {"a hidden flag not true or false", changed(22, "name = \"ρ\"\nhidden = 1"), "«hidden»", 23,
         10},
        {"a version of no panel", changed(2, "variant = 0\n[record]\nversion = \"up\""),
         "«version»: ожидается \"left\" или \"right\"", 4, 11},
    };
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.check);
        const ReadResult bad = read_problem_file(row.text, "bad.toml");
        ASSERT_FALSE(bad.errors.empty());
        const FileError& e = bad.errors[0];
        EXPECT_NE(e.message.find(row.message), std::string::npos) << e.message;
        EXPECT_EQ(e.line, row.line) << e.message;
        EXPECT_EQ(e.column, row.column) << e.message;
    }
}

TEST_F(ProblemFileTest, AQuantityFailingAtAnEndOfItsRangeOnlyIsServed) {
    // R - 0.1 is 0 only where R is drawn at its least: the trial draws such a point again.
    const ReadResult r = read_problem_file(changed(27, "reference = \"u/(R - 0.1)\""), "f.toml");
    // The opposite case is sqrt(-1 - u) in the table of mistakes, which fails for every u from 0
    // to 1 and is refused as impossible to compute.
    EXPECT_TRUE(r.errors.empty()) << error_line("f.toml", r.errors[0]);
}

TEST_F(ProblemFileTest, APlaceIsHeldWhileItsProblemLives) {
    // Owns the bound problems: a place stays taken as long as its problem is in this list.
    std::vector<std::unique_ptr<FileProblem>> held;
    for (;;) {
        ReadResult r = read_problem_file(GOOD, "p.toml");
        ASSERT_TRUE(r.problem);
        // A false result means that no place is left, which is how the loop ends. The problem that
        // got none is destroyed with r.
        if (!bind_problem(*r.problem)) break;
        // Moving the pointer leaves the bound problem at its address; only its owner changes.
        held.push_back(std::move(r.problem));
        // Ends the test, not just the loop, if binding goes on past the limit; without it the loop
        // might not end.
        ASSERT_LE(held.size(), static_cast<size_t>(MAX_PROBLEM_FILES));
    }
    ASSERT_FALSE(held.empty());
    // A plain copy of the pointer, which does not keep the problem alive; pop_back below destroys
    // the problem and frees its place.
    const DeriveQuantities last = held.back()->set.derive;
    held.pop_back();
    formula::ValueTable v{};
    v[S_U] = 1;
    v[S_BIG_R] = 2;
    last(v); // its problem gone: nothing is derived through the place
    EXPECT_EQ(v[S_OMEGA], 0);
    ReadResult again = read_problem_file(GOOD, "p.toml");
    ASSERT_TRUE(bind_problem(*again.problem));
    // The place just freed is the only one open, so the new problem must get it, and with it the
    // same function.
    EXPECT_EQ(again.problem->set.derive, last);
    // The table still holds u = 1 and R = 2, so the pointer that did nothing a moment ago now
    // gives ω = 1/2.
    again.problem->set.derive(v);
    EXPECT_DOUBLE_EQ(v[S_OMEGA], 0.5);
}
