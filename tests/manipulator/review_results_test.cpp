// Pictures for review of a run's results on both cards, with Russian and with English
// screens (these beside the review folder, in review_en): the progress box, frames 0, 50
// and 100 of the demonstration, the first and last frame of a variant of each guide kind
// (1: wheel on a floor, 16: wheel at a wall, 2: slider between horizontal guides, 3:
// between vertical ones), the question, the graph menu, the four graphs and the table.
#include "manipulator/results.hpp"

#include "manipulator/task.hpp"
#include "support/english_screens.hpp"
#include "support/simulation_run.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <tuple>

using namespace manipulator;
using namespace test_support;

namespace {

// Called when the shown page changes.
std::function<void()> on_page_change;
int shown_page = -1;

void install_page_watch() {
    platform::Host h = platform::host();
    h.present = [] {
        if (bgi::getvisualpage() == shown_page) return;
        shown_page = bgi::getvisualpage();
        if (on_page_change) on_page_change();
    };
    platform::install_host(h);
    shown_page = bgi::getvisualpage();
}

// The card (Hercules or EGA) and the language (English or Russian).
class ReviewResults : public ::testing::TestWithParam<std::tuple<bool, bool>> {
  protected:
    void SetUp() override {
        if (std::get<1>(GetParam())) english.emplace();
    }
    void TearDown() override { on_page_change = nullptr; }
    bool hercules() const { return std::get<0>(GetParam()); }
    std::string name(const std::string& what) const {
        return what + (hercules() ? "_hercules.png" : "_ega.png");
    }
    std::optional<EnglishScreens> english;
};

} // namespace

TEST_P(ReviewResults, DemonstrationRun) {
    start_demonstration(hercules());
    simulate_motion(params, control_program);
    review_picture(name("run_progress"));
    install_page_watch();
    int changes = 0;
    on_page_change = [&] {
        if (++changes == 50) review_picture(name("run_frame50")); // frame 50 on page 0
    };
    // the key waits: frame 0, the first question, then the menu before each graph and each
    // graph, the second question, the table
    at_key_waits({{1, [&] { review_picture(name("run_frame0")); }},
                  {2, [&] { review_picture(name("run_frame100")); }},
                  {3, [&] { review_picture(name("run_graph_menu")); }},
                  {4, [&] { review_picture(name("run_graph1")); }},
                  {6, [&] { review_picture(name("run_graph2")); }},
                  {8, [&] { review_picture(name("run_graph3")); }},
                  {10, [&] { review_picture(name("run_graph4")); }},
                  {12, [&] { review_picture(name("run_numbers_question")); }},
                  {13, [&] { review_picture(name("run_table")); }}});
    type_keys("\"x\" \"y\" Enter \"x\" Enter \"x\" Enter \"x\" Enter \"x\" Enter \"y\" \"x\"");
    show_simulation_results();
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(changes, 100);
}

TEST_P(ReviewResults, GuideKinds) {
    for (int v : {1, 16, 2, 3}) {
        ASSERT_TRUE(
            start_variant(hercules(), v,
                          {"#w#<1z#==0.3", "#w#<2z#==-0.4", "#w#<3z#==0.5",
                           guided_along_y(variant_row(v).guide_kind) ? "v#<Cy#==2" : "v#<Cx#==2"}));
        simulate_motion(params, control_program);
        const std::string variant = "run_variant" + std::to_string(v);
        at_key_waits({{1, [&] { review_picture(name(variant + "_frame0")); }},
                      {2, [&] { review_picture(name(variant + "_frame100")); }}});
        type_keys("\"x\" \"n\" \"n\"");
        show_simulation_results();
        EXPECT_TRUE(keys_to_type.empty()) << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, ReviewResults,
                         ::testing::Combine(::testing::Values(false, true),
                                            ::testing::Values(false, true)),
                         [](const auto& tested) {
                             return std::string(std::get<0>(tested.param) ? "Hercules" : "Ega") +
                                    (std::get<1>(tested.param) ? "English" : "");
                         });
