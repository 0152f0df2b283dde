// The manipulator task, the individual assignment and the student's data file through the
// whole program with English screens, on both cards: the same keys as on the Russian screens
// give the same run (the animation's pages, the table's numbers, the comparison's data and
// answers, the data file's bytes), the task's screens speak English, and from the first of
// them to the last no Cyrillic letter is drawn.
#include "support/assignment_keys.hpp"
#include "support/data_files.hpp"
#include "support/english_screens.hpp"
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"
#include "support/variant_keys.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// Main menu: the standard calculation; sub-menu: acquaintance with the task.
const std::string DEMONSTRATION_KEYS = "Right Enter Enter ";
// From the sub-menu after a run: its end of work, then the main menu's.
const std::string BACK_TO_THE_END_KEYS = " Right Right Enter Right Enter";
// Every graph, then the table.
const std::string EVERY_GRAPH_AND_THE_TABLE =
    "\"x\" \"y\" Enter \"x\" Enter \"x\" Enter \"x\" Enter \"x\" Enter \"y\" \"x\"";

const std::vector<std::string> ENGLISH_RESULT_NAMES = {
    "#w#<1z#=", "#w#<2z#=", "#w#<3z#=", "v#<Cx#="};

class EnglishTask : public ::testing::TestWithParam<bool> {
  protected:
    std::string card() const { return GetParam() ? "--hercules " : ""; }
    std::string suffix() const { return GetParam() ? "_h" : "_e"; }
    RunResult run(const std::string& name, const std::string& options, bool english,
                  const std::string& keys) const {
        return run_program(fresh_dir(name + (english ? "_en" : "_ru") + suffix()),
                           card() + (english ? "--lang en " : "") + options +
                               " --trace t.txt --keys keys.txt",
                           keys);
    }
};

// The index of the first drawn text that holds piece; texts.size() when none does.
size_t first_text_holding(const std::vector<TracedText>& texts, const std::string& piece) {
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].text.find(piece) != std::string::npos) return i;
    return texts.size();
}

// Every drawn text from index from to index to (both included) is free of Cyrillic.
void expect_no_cyrillic(const std::vector<TracedText>& texts, size_t from, size_t to) {
    ASSERT_LT(from, texts.size());
    ASSERT_LT(to, texts.size());
    ASSERT_LE(from, to);
    for (size_t i = from; i <= to; ++i) EXPECT_FALSE(has_cyrillic(texts[i].text)) << texts[i].text;
}

// The n texts drawn after index from, each with its place.
std::vector<std::string> texts_placed_after(const std::vector<TracedText>& texts, size_t from,
                                            size_t n) {
    std::vector<std::string> out;
    for (size_t i = from + 1; i < texts.size() && out.size() < n; ++i)
        out.push_back(std::to_string(texts[i].x) + " " + std::to_string(texts[i].y) + " " +
                      texts[i].text);
    return out;
}

} // namespace

TEST_P(EnglishTask, TheDemonstrationThroughItsGraphsAndTable) {
    const std::string keys = DEMONSTRATION_KEYS + EVERY_GRAPH_AND_THE_TABLE + BACK_TO_THE_END_KEYS;
    const auto en = run("english_demo", "--headless --seed 7", true, keys);
    const auto ru = run("english_demo", "--headless --seed 7", false, keys);
    ASSERT_EQ(en.exit_code, 0) << en.err;
    ASSERT_EQ(ru.exit_code, 0) << ru.err;
    EXPECT_EQ(count_texts(en, "Please wait a moment"), 1);
    EXPECT_EQ(count_texts(en, "Press any key"), 1);
    EXPECT_EQ(count_texts(en, "Do you want to plot the graphs?"), 1);
    EXPECT_EQ(count_texts(en, "Do you want to see the numerical results?"), 1);
    EXPECT_EQ(count_texts(en, "^bF^Dinish plotting the graphs"), 5); // the menu drawn anew
    for (const std::string& name : ENGLISH_RESULT_NAMES) {
        EXPECT_EQ(count_texts(en, "^bP^Dlot the graph of ^b" + name + "(t)"), 5) << name;
        EXPECT_EQ(count_texts(en, "Graph of ^D" + name + "(t).^12"), 1) << name;
    }
    EXPECT_EQ(count_texts(en, "#w#<1z#=, s#>-1"), 1);
    EXPECT_EQ(count_texts(en, "v#<Cx#=, m/s"), 1);
    EXPECT_EQ(count_texts(en, "t, s"), 4);
    EXPECT_EQ(count_texts(en, "Numerical results of the simulation.^12"), 1);

    // the same run: the same pages shown, the same numbers in the same places
    EXPECT_EQ(trace_lines_of(en, "show "), trace_lines_of(ru, "show "));
    const auto en_texts = traced_texts(en), ru_texts = traced_texts(ru);
    const size_t en_table = first_text_holding(en_texts, "Numerical results of the simulation.");
    const size_t ru_table = first_text_holding(ru_texts, "Численные результаты моделирования.");
    ASSERT_LT(en_table, en_texts.size());
    ASSERT_LT(ru_table, ru_texts.size());
    // the headings and the eleven rows, column by column
    const std::vector<std::string> table = texts_placed_after(en_texts, en_table, 12 * 12);
    EXPECT_EQ(table.size(), 12u * 12u);
    EXPECT_EQ(table, texts_placed_after(ru_texts, ru_table, 12 * 12));

    expect_no_cyrillic(en_texts, 0, en_texts.size() - 1);
}

TEST_P(EnglishTask, TheAssignmentsFormComparisonAndQuestion) {
    const std::string keys = ASSIGNMENT_PROBLEM + "snap form.png F10 Enter \"n\"\n" +
                             enter_field(2, "6") + enter_field(3, "30") +
                             "F10 snap comparison.png Enter \"y\"\n" + MAIN_MENU_EXIT;
    const std::string options = "--headless --seed " + std::to_string(assignment_seed());
    const auto en = run("english_assignment", options, true, keys);
    const auto ru = run("english_assignment", options, false, keys);
    ASSERT_EQ(en.exit_code, 0) << en.err;
    ASSERT_EQ(ru.exit_code, 0) << ru.err;
    for (const char* label :
         {"Body groups:", "Angles:", "Angular velocity:", "Lengths of the rods:", "Radii:"})
        EXPECT_EQ(count_texts(en, label), 2) << label;
    EXPECT_EQ(count_texts(en, "Given data:"), 2);
    EXPECT_EQ(count_texts(en, "Let us compare the results..."), 2);
    EXPECT_EQ(count_texts(en, "Answers:"), 2);
    EXPECT_EQ(count_texts(en, "Have you finished checking the assignment?"), 2);
    EXPECT_EQ(png_size(en.dir / "form.png").first, GetParam() ? 720u : 640u);

    // the comparison's header, data and answers where and as the Russian screens show them
    const std::string header = "A    B    #a    #b    #w#<1#=\tL#<1#=\tL#<2#=\tR#<1#=\t r#<2#=";
    const auto placed = [&](const std::vector<TracedText>& texts) {
        std::vector<std::string> out;
        for (size_t i = 0; i + 2 < texts.size(); ++i)
            if (texts[i].text == header)
                for (size_t k = i; k <= i + 2; ++k)
                    out.push_back(std::to_string(texts[k].x) + " " + std::to_string(texts[k].y) +
                                  " " + texts[k].text);
        return out;
    };
    const auto en_texts = traced_texts(en);
    const std::vector<std::string> shown = placed(en_texts);
    EXPECT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown, placed(traced_texts(ru)));

    // the answers' title keeps the labels of the answers where they stand on the Russian
    // screens: its width the same
    std::string en_title, ru_title;
    for (const TracedText& t : en_texts)
        if (t.text.rfind("Answers:", 0) == 0) en_title = t.text;
    for (const TracedText& t : traced_texts(ru))
        if (t.text.rfind("Ответы", 0) == 0) ru_title = t.text;
    ASSERT_FALSE(en_title.empty());
    ASSERT_FALSE(ru_title.empty());
    EXPECT_EQ(en_title.substr(en_title.find("^b")), ru_title.substr(ru_title.find("^b")));

    // from the data form on
    expect_no_cyrillic(en_texts, first_text_holding(en_texts, "\tChoose"), en_texts.size() - 1);
}

// The student's variant saved at the end of work and loaded in a later run, with English
// screens; the file is the one the Russian screens save.
TEST_P(EnglishTask, TheVariantsFileSavedAndLoadedAgain) {
    const std::string save_keys =
        std::string(TO_OWN_VARIANT) + "\"7\" Enter \"y\" \"y\"\n" + SKIPPED_PROBLEM +
        "Enter \"1.2\" Enter F10\n" + FORMULAS_LEFT_EMPTY +
        "Right Enter Esc \"y\" \"ivanov\" Enter \"y\" Enter\n" + END_OF_WORK;
    const std::string options = "--headless --seed " + std::to_string(seed_for_problem(12));
    const auto en = run("english_variant", options, true, save_keys);
    const auto ru = run("english_variant", options, false, save_keys);
    ASSERT_EQ(en.exit_code, 0) << en.err;
    ASSERT_EQ(ru.exit_code, 0) << ru.err;
    EXPECT_EQ(count_texts(en, "Enter the number of your variant:"), 1);
    EXPECT_EQ(count_texts(en, "Are you solving this problem for the first time?"), 1);
    EXPECT_EQ(count_texts(en, "Do you want to save your data?"), 1);
    EXPECT_EQ(count_texts(en, "Enter the name of your file:"), 1);
    EXPECT_EQ(count_texts(en, "Your data have been saved in the file named ^b\"ivanov.dat\"^D."),
              1);
    const auto saved = file_bytes(en.dir / "ivanov.dat");
    EXPECT_EQ(saved.size(), 160u);
    EXPECT_EQ(saved, file_bytes(ru.dir / "ivanov.dat"));
    // up to the textbook problem, and from the parameter form on
    const auto en_texts = traced_texts(en);
    expect_no_cyrillic(
        en_texts, 0,
        first_text_holding(en_texts, "Are you solving this problem for the first time?"));
    expect_no_cyrillic(en_texts, first_text_holding(en_texts, "Initial angles of rotation"),
                       en_texts.size() - 1);

    // a later run loads it: the value on the form; the file stays as it was
    const std::string load_keys =
        std::string(TO_OWN_VARIANT) + "\"7\" Enter \"y\" \"n\" \"y\" \"ivanov\" Enter \"y\"\n" +
        SKIPPED_PROBLEM + "F10\n" + FORMULAS_LEFT_EMPTY + "Right Enter \"n\"\n" + END_OF_WORK;
    const auto again = run_program(
        en.dir, card() + "--lang en " + options + " --trace t2.txt --keys keys.txt", load_keys);
    ASSERT_EQ(again.exit_code, 0) << again.err;
    const std::string trace = read_file(en.dir / "t2.txt");
    for (const char* piece :
         {"Do you have a file with your data?",
          "Enter the name of your file (^1or ^b*^D if you have no file^1):", "#_1.200#_"})
        EXPECT_NE(trace.find(piece), std::string::npos) << piece;
    EXPECT_EQ(file_bytes(en.dir / "ivanov.dat"), saved);
}

INSTANTIATE_TEST_SUITE_P(Cards, EnglishTask, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });
