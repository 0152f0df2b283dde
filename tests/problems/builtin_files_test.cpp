// The textbook's problems written as problem files (data/problems/, built into the
// program): each file reads without a mistake and gives what the catalogue's row and its
// question set give, field by field, and its derivations the same values, bit for bit, at
// every one of many draws.
#include "problems/builtin_problems.hpp"
#include "problems/catalogue.hpp"
#include "problems/problem_file.hpp"
#include "support/run_program.hpp"
#include "support/test_text.hpp"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace problems;

namespace {

bool same_text(const char* a, const char* b) {
    return (!a && !b) || (a && b && std::strcmp(a, b) == 0);
}

// Equal as bits, or both not a number.
bool same_value(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

class BuiltinFiles : public ::testing::Test {
  protected:
    void SetUp() override { test_support::start_test_text(false); }
};

} // namespace

TEST_F(BuiltinFiles, AreTheFilesOfTheDataFolderOnePerProblem) {
    const auto files = builtin_problem_files();
    ASSERT_EQ(files.size(), static_cast<size_t>(PROBLEM_COUNT));
    const std::filesystem::path dir = std::string(TAVRO_TEST_DATA) + "/../data/problems";
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        EXPECT_EQ(std::string(files[i].name).substr(0, 3),
                  (i < 9 ? "0" : "") + std::to_string(i + 1) + "-");
        EXPECT_EQ(files[i].text, test_support::read_file(dir / files[i].name));
    }
}

TEST_F(BuiltinFiles, GiveTheCataloguesRowsAndSets) {
    const auto files = builtin_problem_files();
    ASSERT_EQ(files.size(), static_cast<size_t>(PROBLEM_COUNT));
    std::mt19937 generator(41);
    for (int p = 1; p <= PROBLEM_COUNT; ++p) {
        const BuiltinFile& file = files[static_cast<size_t>(p - 1)];
        SCOPED_TRACE(file.name);
        const ReadResult r = read_problem_file(file.text, file.name, p - 1);
        ASSERT_TRUE(r.problem) << error_line(file.name, r.errors[0]);
        const ProblemEntry& want = CATALOGUE[static_cast<size_t>(p - 1)];
        const ProblemEntry& got = *r.problem->entry;
        // The row.
        EXPECT_EQ(&got.figure->drawing, &want.figure->drawing);
        EXPECT_EQ(&got.figure->layout, &want.figure->layout);
        EXPECT_EQ(&got.figure->tables, &want.figure->tables);
        EXPECT_EQ(got.figure->turn_labels.data(), want.figure->turn_labels.data());
        EXPECT_EQ(got.variant, want.variant);
        EXPECT_EQ(got.frames, want.frames);
        EXPECT_EQ(got.y_layout, want.y_layout);
        EXPECT_EQ(got.key_box_y, want.key_box_y);
        EXPECT_EQ(got.delay_ms, want.delay_ms);
        EXPECT_EQ(got.pause_ms, want.pause_ms);
        EXPECT_EQ(got.notice, want.notice);
        EXPECT_STREQ(got.set->name, want.set->name);
        EXPECT_EQ(got.set->versioned, want.set->versioned);
        EXPECT_EQ(got.type, want.type);
        if (want.set->versioned) {
            EXPECT_EQ(got.version, want.version);
        }
        // The texts.
        const FigureTexts &gt = got.figure->texts, &wt = want.figure->texts;
        ASSERT_EQ(gt.statement.size(), wt.statement.size());
        for (size_t i = 0; i < gt.statement.size(); ++i)
            EXPECT_TRUE(same_text(gt.statement[i], wt.statement[i])) << i;
        EXPECT_TRUE(same_text(gt.given_left, wt.given_left));
        EXPECT_TRUE(same_text(gt.given_right_start, wt.given_right_start));
        EXPECT_TRUE(same_text(gt.given_right_final, wt.given_right_final));
        EXPECT_TRUE(same_text(final_given_extra(got.figure, got.variant),
                              final_given_extra(want.figure, want.variant)));
        // The set.
        const QuestionSet g = make_question_set(got.set, got.type, got.version);
        const QuestionSet w = make_question_set(want.set, want.type, want.version);
        EXPECT_EQ(g.variable_count, w.variable_count);
        for (size_t k = 0; k < MAX_SET_SLOTS; ++k) {
            EXPECT_TRUE(same_text(g.names[k], w.names[k])) << "slot " << k;
            // (A slot without a name is shown as the placeholder at every question.)
            if (w.names[k]) {
                EXPECT_EQ(g.hidden_until[k], w.hidden_until[k]) << "slot " << k;
            }
        }
        EXPECT_EQ(g.unset_slots, w.unset_slots);
        ASSERT_EQ(g.random_count, w.random_count);
        for (size_t i = 0; i < static_cast<size_t>(g.random_count); ++i) {
            EXPECT_EQ(g.random[i].slot, w.random[i].slot);
            EXPECT_TRUE(same_value(g.random[i].divisor, w.random[i].divisor));
            EXPECT_TRUE(same_value(g.random[i].offset, w.random[i].offset));
        }
        ASSERT_EQ(g.question_count, w.question_count);
        for (size_t i = 0; i < static_cast<size_t>(g.question_count); ++i) {
            EXPECT_TRUE(same_text(g.questions[i].text, w.questions[i].text)) << i;
            EXPECT_EQ(g.questions[i].reference_slot, w.questions[i].reference_slot) << i;
            EXPECT_TRUE(same_text(g.questions[i].result, w.questions[i].result)) << i;
            EXPECT_EQ(g.questions[i].result_x, w.questions[i].result_x) << i;
        }
        EXPECT_EQ(g.result_offset, w.result_offset);
        EXPECT_EQ(g.panel, w.panel);
        EXPECT_EQ(g.question_top, w.question_top);
        EXPECT_EQ(g.closing_offset, w.closing_offset);
        EXPECT_EQ(g.result_strip, w.result_strip);
        // The derivations, over the draws the trials make (and both ends of every range).
        ASSERT_TRUE(g.derive);
        int differing = 0;
        for (int draw = 0; draw < 3000 && differing < 3; ++draw) {
            formula::ValueTable a{}, b{};
            for (size_t i = 0; i < static_cast<size_t>(w.random_count); ++i) {
                const int k = draw == 0   ? 0
                              : draw == 1 ? 10000
                                          : static_cast<int>(generator() % 10001);
                a[static_cast<size_t>(w.random[i].slot)] =
                    k / w.random[i].divisor + w.random[i].offset;
            }
            b = a;
            w.derive(a);
            g.derive(b);
            for (size_t k = 0; k < MAX_SET_SLOTS; ++k)
                // 0 / 0 (u = 0 where a denominator is 0): the program's division gives 0
                // for a dividend of 0, where the built-in arithmetic gave no number.
                if (std::isnan(a[k]) && b[k] == 0 && a[S_U] == 0) {
                    continue;
                } else if (!same_value(a[k], b[k]) && differing++ < 3)
                    ADD_FAILURE() << "draw " << draw << " slot " << k << ": " << a[k] << " vs "
                                  << b[k];
        }
    }
}
