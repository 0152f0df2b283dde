// The demonstration through the whole program: the sub-menu's first entry runs the
// simulation with its progress box, the animation's frame 0 waits under its key box, the
// hundred frames alternate the pages, the graphs and the table follow the answers, and the
// student comes back to the sub-menu.
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"

#include <algorithm>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Main menu: the standard calculation; sub-menu: acquaintance with the task.
const std::string TO_DEMONSTRATION = "Right Enter Enter ";
// From the sub-menu after a run: its end of work, then the main menu's.
const std::string TO_THE_END = " Right Right Enter Right Enter";
const std::string GRAPHS_AND_TABLE =
    "\"x\" \"y\" Enter \"x\" Enter \"x\" Enter \"x\" Enter \"x\" Enter \"y\" \"x\"";

// The "show" lines between the first key after frame 0 and the next key.
std::vector<std::string> page_changes_of_the_animation(const RunResult& r) {
    std::vector<std::string> lines;
    std::istringstream in(read_file(r.dir / "t.txt"));
    bool box_seen = false, animating = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("Нажмите какую-либо клавишу") != std::string::npos) box_seen = true;
        if (line.rfind("key ", 0) == 0) {
            if (animating) break;
            animating = box_seen;
            continue;
        }
        if (animating && line.rfind("show ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

class TaskResults : public ::testing::TestWithParam<bool> {
  protected:
    std::string args() const {
        return std::string(GetParam() ? "--hercules " : "") +
               "--headless --seed 7 --trace t.txt --keys keys.txt";
    }
    uint32_t width() const { return GetParam() ? 720u : 640u; }
};

} // namespace

TEST_P(TaskResults, GraphsAndTable) {
    const auto r = run_program(
        fresh_dir(std::string("results_") + (GetParam() ? "h" : "e")), args(),
        TO_DEMONSTRATION + "snap frame0.png " + GRAPHS_AND_TABLE + " snap back.png" + TO_THE_END);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count_texts(r, "Пожалуйста, немного подождите"), 1);
    EXPECT_EQ(count_texts(r, "Нажмите какую-либо клавишу"), 1);
    EXPECT_EQ(count_texts(r, "Вариант 31"), 2 + 4 + 1); // the label on both pages, captions, table

    // frames 1..100 each shown on its page: 1, 0, 1, ..., 0
    const std::vector<std::string> shows = page_changes_of_the_animation(r);
    ASSERT_EQ(shows.size(), 100u);
    for (size_t k = 0; k < shows.size(); ++k)
        EXPECT_EQ(shows[k], (k % 2 == 0) ? "show 1" : "show 0") << k;

    for (const char* name : {"#w#<1z#=", "#w#<2z#=", "#w#<3z#=", "v#<Cx#="})
        EXPECT_EQ(
            count_texts(r, std::string("График зависимости  ^D") + name + "(t).^12Вариант 31"), 1)
            << name;
    EXPECT_EQ(count_texts(r, "Хотите ли Вы строить графики^3?"), 1);
    EXPECT_EQ(count_texts(r, "Интересуют ли Вас численные результаты^3?"), 1);

    // the table's first row, left to right
    std::vector<TracedText> row0;
    for (const TracedText& t : traced_texts(r))
        if (t.y == 71) row0.push_back(t);
    ASSERT_EQ(row0.size(), 12u);
    std::sort(row0.begin(), row0.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const std::vector<std::string> expected = {"0.0  ",  "-1.113", " 0.800", " 3.228",
                                               "-6.167", " 0.900", " 3.370", " 2.870",
                                               "-8.961", "-7.644", " 8.138", " 8.806"};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(row0[i].text, expected[i]) << i;

    // back in the sub-menu
    EXPECT_EQ(count_texts(r, "Уважаемый коллега"), 2);
    EXPECT_EQ(png_size(r.dir / "frame0.png").first, width());
    EXPECT_EQ(png_size(r.dir / "back.png").first, width());
}

TEST_P(TaskResults, NeitherGraphsNorNumbers) {
    const auto r = run_program(fresh_dir(std::string("results_no_") + (GetParam() ? "h" : "e")),
                               args(), TO_DEMONSTRATION + "\"x\" \"n\" \"n\"" + TO_THE_END);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count_texts(r, "Хотите ли Вы строить графики^3?"), 1);
    EXPECT_EQ(count_texts(r, "Интересуют ли Вас численные результаты^3?"), 1);
    EXPECT_EQ(count_texts(r, "График зависимости"), 0);
    EXPECT_EQ(count_texts(r, "Численные результаты моделирования"), 0);
    EXPECT_EQ(count_texts(r, "Уважаемый коллега"), 2);
}

TEST_P(TaskResults, NumbersWithoutGraphs) {
    const auto r =
        run_program(fresh_dir(std::string("results_nums_") + (GetParam() ? "h" : "e")), args(),
                    TO_DEMONSTRATION + "\"x\" \"n\" \"y\" snap table.png \"x\"" + TO_THE_END);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count_texts(r, "Численные результаты моделирования.^12Вариант 31"), 1);
    EXPECT_EQ(count_texts(r, "График зависимости"), 0);
    EXPECT_EQ(png_size(r.dir / "table.png").first, width());
}

TEST_P(TaskResults, TwoRunsInARow) {
    // the second run shows the same first table row: the parameters came out unchanged but
    // for the velocity of D, which the demonstration overwrites at every step anyway
    const std::string one_run =
        TO_DEMONSTRATION.substr(std::string("Right Enter ").size()) + "\"x\" \"n\" \"y\" \"x\" ";
    const auto r = run_program(fresh_dir(std::string("results_twice_") + (GetParam() ? "h" : "e")),
                               args(), "Right Enter " + one_run + one_run + TO_THE_END.substr(1));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> first_cells;
    for (const TracedText& t : traced_texts(r))
        if (t.y == 71 && t.x > 560) first_cells.push_back(t.text); // v_C
    ASSERT_EQ(first_cells.size(), 2u);
    EXPECT_EQ(first_cells[0], first_cells[1]);
}

INSTANTIATE_TEST_SUITE_P(Cards, TaskResults, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });
