// The textbook's problems written as problem files (data/problems/, built into the
// program): the files of the data folder, one per problem, each read without a mistake into
// the row of the textbook's table.
#include "platform/language.hpp"
#include "problems/builtin_problems.hpp"
#include "problems/catalogue.hpp"
#include "problems/problem_file.hpp"
#include "problems/problem_list.hpp"
#include "support/run_program.hpp"
#include "support/test_text.hpp"
#include "text/readable_text.hpp"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace problems;

namespace {

// Shared fixture for the tests below. GoogleTest builds a fresh object for each test, so the text
// set-up runs again before every body.
class BuiltinFiles : public ::testing::Test {
  protected:
    void SetUp() override { test_support::start_test_text(false); }
};

} // namespace

// Checks the built-in list against the disk in three steps: the count, then each name's number,
// then the whole text. A built-in copy that differs from its file in the data folder fails here.
TEST_F(BuiltinFiles, AreTheFilesOfTheDataFolderOnePerProblem) {
    const auto files = builtin_problem_files();
    ASSERT_EQ(files.size(), static_cast<size_t>(PROBLEM_COUNT));
    // The path climbs one level out of the test data folder and then goes down to the problem
    // files, so both folders must keep their places relative to each other.
    const std::filesystem::path dir = std::string(TAVRO_TEST_DATA) + "/../data/problems";
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        // The list's order is part of the contract, because the other tests take problem p from
        // index p - 1. The name must start with a two-digit number and a dash: index 8 needs
        // "09-", index 9 needs "10-".
        EXPECT_EQ(std::string(files[i].name).substr(0, 3),
                  (i < 9 ? "0" : "") + std::to_string(i + 1) + "-");
        EXPECT_EQ(files[i].text, test_support::read_file(dir / files[i].name));
    }
}

// The catalogue's rows as the textbook's table gives them.
struct Row {
    Figure figure;
    // The rows below are filled by position, so the order of these fields must match the columns
    // of the table.
    int variant, frames, y_layout, key_box_y, delay, pause;
    Notice notice;
    QuestionSetId set;
    int type;
    // Compared only for question sets that are versioned; in other rows the value has no effect on
    // the result.
    Version version;
};
using namespace catalogue_row;
// clang-format off
const Row ROWS[] = {
    // figure, variant, n, y_layout, key box y, delay, pause, notice, question set, type, version
    {FIG_SPOOL_4,      0,  44, 240, 200, 100, 400, NONE,  QS_SPOOL,        4, L}, // 1
    {FIG_BLOCK_2,      0,  66, 305, 150, 100, 400, NONE,  QS_SPOOL,        2, L}, // 2
    {FIG_SLIDER_ROD_1, 0,  60, 240, 220,  50, 400, LEFT,  QS_SLIDER_ROD,   1, L}, // 3
    {FIG_SPOOL_1,      0,  66, 240, 195, 100, 400, NONE,  QS_SPOOL,        3, L}, // 4
    {FIG_BLOCK_1,      0,  66, 305, 180, 100, 400, NONE,  QS_SPOOL,        1, L}, // 5
    {FIG_OFFSET_CRANK, 4,  36, 248, 220,  10, 400, RIGHT, QS_OFFSET_CRANK, 4, R}, // 6
    {FIG_SQUARE_B,     0,  34, 240, 220,  10, 500, LEFT,  QS_SQUARE_B,     0, L}, // 7
    {FIG_SQUARE_B,     3,  68, 240, 220,  10, 500, LEFT,  QS_SQUARE_B,     3, L}, // 8
    {FIG_SPOOL_2,      0,  44, 240, 195, 100, 400, NONE,  QS_SPOOL,        0, L}, // 9
    {FIG_SPOOL_3,      0,  44, 240, 200, 100, 400, NONE,  QS_SPOOL,        0, L}, // 10
    {FIG_OFFSET_CRANK, 2,  24, 248, 220,  10, 400, RIGHT, QS_OFFSET_CRANK, 2, R}, // 11
    {FIG_CRANK,        0,  60, 248, 220, 100, 300, LEFT,  QS_CRANK,        0, L}, // 12
    {FIG_CRANK,        0,  60, 248, 220, 100, 300, RIGHT, QS_CRANK,        0, R}, // 13
    {FIG_SQUARE_B,     4,  50, 240, 220,  10, 500, LEFT,  QS_SQUARE_B,     4, L}, // 14
    {FIG_SQUARE_B,     5,  24, 240, 220,  10, 500, RIGHT, QS_SQUARE_B,     5, R}, // 15
    {FIG_OFFSET_CRANK, 1,  40, 248, 220,  10, 400, RIGHT, QS_OFFSET_CRANK, 1, R}, // 16
    {FIG_OFFSET_CRANK, 0,  34, 248, 220,  10, 400, RIGHT, QS_OFFSET_CRANK, 0, R}, // 17
    {FIG_CRANK,        0, 180, 248, 220, 100, 300, RIGHT, QS_CRANK,        0, R}, // 18
    {FIG_CRANK,        0, 140, 248, 220, 100, 300, RIGHT, QS_CRANK,        0, R}, // 19
    {FIG_SLIDER_ROD_2, 0,  60, 240, 220,  10, 400, LEFT,  QS_SLIDER_ROD,   2, L}, // 20
    {FIG_SLIDER_ROD_1, 0,  60, 240, 220,  50, 400, RIGHT, QS_SLIDER_ROD,   1, R}, // 21
    {FIG_SLIDER_ROD_2, 0,  60, 240, 220,  10, 400, RIGHT, QS_SLIDER_ROD,   2, R}, // 22
    {FIG_SQUARE_A,     2,  60, 240, 220, 100,   0, NONE,  QS_SQUARE_A,     0, L}, // 23
    {FIG_SQUARE_A,     1,  40, 240, 220, 100,   0, NONE,  QS_SQUARE_A,     1, R}, // 24
    {FIG_SQUARE_A,     2,  60, 240, 220, 100,   0, NONE,  QS_SQUARE_A,     2, R}, // 25
    {FIG_SQUARE_A,     3,  96, 240, 220, 100,   0, NONE,  QS_SQUARE_A,     3, R}, // 26
};
// clang-format on

TEST_F(BuiltinFiles, GiveTheCataloguesRows) {
    // Ties the hand-written table to the problem count before the loop, which would otherwise
    // index past the end of a shorter table.
    ASSERT_EQ(std::size(ROWS), static_cast<size_t>(PROBLEM_COUNT));
    for (int p = 1; p <= PROBLEM_COUNT; ++p) {
        SCOPED_TRACE(p);
        // Problems are numbered from 1 and the arrays from 0, so problem 26 is row 25.
        const Row& want = ROWS[p - 1];
        const ProblemEntry& got = CATALOGUE[static_cast<size_t>(p - 1)];
        // The drawing's own record: its texts are the file's.
        EXPECT_EQ(static_cast<Figure>(got.figure), want.figure);
        EXPECT_EQ(got.variant, want.variant);
        EXPECT_EQ(got.frames, want.frames);
        EXPECT_EQ(got.y_layout, want.y_layout);
        EXPECT_EQ(got.key_box_y, want.key_box_y);
        EXPECT_EQ(got.delay_ms, want.delay);
        EXPECT_EQ(got.pause_ms, want.pause);
        EXPECT_EQ(got.notice, want.notice);
        // Compares which set record the entry refers to, not its contents; the questions
        // themselves are compared further down.
        EXPECT_EQ(static_cast<QuestionSetId>(got.set), want.set);
        EXPECT_EQ(got.type, want.type);
        if (want.set->versioned) {
            EXPECT_EQ(got.version, want.version);
        }
        // The set the row names is the one its file gives.
        const BuiltinFile& file = builtin_problem_files()[static_cast<size_t>(p - 1)];
        const ReadResult r = read_problem_file(file.text, file.name);
        // The message is built only when the check fails, so the first error is not read after a
        // good result.
        ASSERT_TRUE(r.problem) << error_line(file.name, r.errors[0]);
        const QuestionSet set = make_question_set(got.set, got.type, got.version);
        // The loop indexes both sets by one count, so a difference has to end the test here.
        ASSERT_EQ(set.question_count, r.problem->set.question_count);
        for (size_t q = 0; q < static_cast<size_t>(set.question_count); ++q)
            EXPECT_STREQ(set.questions[q].text, r.problem->set.questions[q].text);
    }
}

// Runs one file through reading and adoption three times: unchanged, with altered statement words,
// and with another set name. Only the unchanged one must end up with both the built-in figure and
// the built-in set.
TEST_F(BuiltinFiles, ARowIsTheDrawingsRecordOnlyWhileItsTextsAreTheDrawings) {
    const BuiltinFile& file = builtin_problem_files()[0];
    ReadResult same = read_problem_file(file.text, file.name);
    ASSERT_TRUE(same.problem);
    // Adoption works in place on the problem just read, so the entry is examined only after this
    // call.
    adopt_builtin_parts(*same.problem);
    EXPECT_EQ(static_cast<Figure>(same.problem->entry->figure), FIG_SPOOL_4);
    EXPECT_EQ(static_cast<QuestionSetId>(same.problem->entry->set), QS_SPOOL);

    // A statement of its own: the file's texts on the same drawing.
    std::string text(file.text);
    const std::string words = "без^7скольжения";
    // Replacing at a position that was not found would throw, so the phrase is checked first.
    ASSERT_NE(text.find(words), std::string::npos);
    text.replace(text.find(words), words.size(), "без");
    ReadResult changed = read_problem_file(text, file.name);
    ASSERT_TRUE(changed.problem) << error_line(file.name, changed.errors[0]);
    adopt_builtin_parts(*changed.problem);
    const Figure figure = changed.problem->entry->figure;
    EXPECT_NE(figure, FIG_SPOOL_4);
    // Compares addresses: the figure record is a different one, yet it must refer to the very same
    // drawing object as the built-in figure.
    EXPECT_EQ(&figure->drawing, &FIG_SPOOL_4->drawing);
    EXPECT_EQ(text::readable_text(figure->texts.statement[0]), "    Катушка без катит-");

    // A set the textbook does not have keeps the file's own record.
    text = std::string(file.text);
    // Eight is the length of the name being replaced; only its first occurrence changes.
    text.replace(text.find("QS_SPOOL"), 8, "LAB_SPOOL");
    ReadResult other = read_problem_file(text, file.name);
    ASSERT_TRUE(other.problem);
    adopt_builtin_parts(*other.problem);
    EXPECT_STREQ(other.problem->entry->set->name, "LAB_SPOOL");
    EXPECT_NE(static_cast<QuestionSetId>(other.problem->entry->set), QS_SPOOL);
}

TEST_F(BuiltinFiles, EveryProblemShowsItsOwnEnglishTextsOnEnglishScreens) {
    // Problems drawn on one drawing with the drawing's Russian texts share its record: each
    // must still show its own file's English texts, down to its variant's final line.
    platform::set_language(platform::Language::English);
    for (int p = 1; p <= PROBLEM_COUNT; ++p) {
        SCOPED_TRACE("problem " + std::to_string(p));
        ASSERT_TRUE(problem_has_english(p));
        const BuiltinFile& file = builtin_problem_files()[static_cast<size_t>(p - 1)];
        // Read afresh and not passed through adoption, so the expected texts come straight from
        // this problem's file and not from a record shared with other problems.
        const ReadResult r = read_problem_file(file.text, file.name);
        // Both parts are needed: the problem must exist before its English texts can be looked at,
        // and those are dereferenced on the next line.
        ASSERT_TRUE(r.problem && r.problem->figure_texts_en);
        const FigureTexts& own = *r.problem->figure_texts_en;
        const ProblemEntry& e = builtin_problem(p);
        const FigureTexts& shown = shown_texts(e.figure);
        // Equal line counts make the indexing below valid for both statements.
        ASSERT_EQ(shown.statement.size(), own.statement.size());
        for (size_t i = 0; i < own.statement.size(); ++i)
            EXPECT_STREQ(shown.statement[i], own.statement[i]);
        EXPECT_STREQ(shown.given_left, own.given_left);
        EXPECT_STREQ(shown.given_right_start, own.given_right_start);
        EXPECT_STREQ(shown.given_right_final, own.given_right_final);
        // The final line depends on the variant, so both sides are asked with the entry's own
        // variant. Either may be null when there is no such line.
        const char* note = shown_final_extra(e.figure, e.variant);
        const char* own_note = final_given_extra(own, e.variant);
        // Both must be present or both absent; the texts are compared only when both exist.
        EXPECT_EQ(note == nullptr, own_note == nullptr);
        if (note && own_note) {
            EXPECT_STREQ(note, own_note);
        }
        // The questions as the run asks them, in English.
        const QuestionSet set = make_question_set(e.set, e.type, e.version);
        ASSERT_EQ(set.question_count, r.problem->set.question_count);
        for (size_t q = 0; q < static_cast<size_t>(set.question_count); ++q) {
            // The question functions take no language argument, so they must follow the language
            // set at the top of the test.
            EXPECT_STREQ(question_text(set.questions[q]), r.problem->set.questions[q].text_en);
            EXPECT_STREQ(question_result(set.questions[q]), r.problem->set.questions[q].result_en);
        }
    }
    // The language setting outlasts the loop, so Russian is put back for the code that runs
    // afterwards.
    platform::set_language(platform::Language::Russian);
}
