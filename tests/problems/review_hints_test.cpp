// Pictures for review of the port's hints on both cards: the feedback box of wrong answers
// with the hint line under the reproach and the key line under it (problem 12, the crank),
// and the box of the manipulator's measured catch after the animation, for the
// demonstration (the links follow), for variant 1 with links that never move (they leave)
// and for variant 3, whose link's end starts away from M (it never reaches it).
#include "host/picture.hpp"
#include "manipulator/catch_measure.hpp"
#include "manipulator/results.hpp"
#include "manipulator/task.hpp"
#include "problems/hints.hpp"
#include "problems/problem_run.hpp"
#include "support/english_screens.hpp"
#include "support/problem_cards.hpp"
#include "support/problem_seeds.hpp"
#include "support/simulation_run.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace test_support;

namespace {

std::filesystem::path review_dir() {
    return review_folder() / "hints";
}

bool review_herc = false;
int review_messages = 0;

void save_visible(const std::string& name) {
    std::filesystem::create_directories(review_dir());
    const auto path = review_dir() / (name + (review_herc ? "_hercules.png" : "_ega.png"));
    platform::write_png(path.string(), platform::capture_page(review_herc, bgi::getvisualpage()));
}

class ReviewHints : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        review_herc = GetParam();
        problems::hints_enabled = true;
        manipulator::catch_box_enabled = true;
    }
    void TearDown() override {
        problems::hints_enabled = false;
        manipulator::catch_box_enabled = false;
        on_key_wait = nullptr;
    }
};

void feedback_with_hints() {
    start_problem_cards(review_herc);
    manipulator::init_formula_variables();
    manipulator::set_default_params();
    // Greeting, page, animation, notice; then wrong answers of the three kinds at the first
    // question, each mended in the field that keeps it after its reproach has been read,
    // and a right one; a missing quantity at the second, mended; the rest skipped.
    type_keys("Enter Enter Enter Enter "
              "\"-u/(2 sin \" F3 \"a)\" Enter Enter Enter "
              "Home Del Right Right Right Right Right Del Del Del \"cos\" Enter Enter Enter "
              "Home Right Right Right Right Right Del Del Del \"sin\" End \"+1\" Enter Enter "
              "Enter BS BS Enter Enter "
              "\"u/(2 sin \" F3 \"a)\" Enter Enter Enter "
              "Home Right Right Right Right \" b\" Enter Enter "
              "C-F7 Esc Enter Enter");
    review_messages = 0;
    // A praise passes by itself; a reproach with its hint stands until its key.
    platform::Host h = platform::host();
    h.sleep_ms = [](int ms) {
        if (ms == 1200) save_visible("hint_message" + std::to_string(++review_messages));
    };
    platform::install_host(h);
    static std::string saved_hint;
    saved_hint.clear();
    on_key_wait = [] {
        const std::string hint = problems::last_hint();
        if (hint.empty() || hint == saved_hint) return;
        saved_hint = hint;
        save_visible("hint_message" + std::to_string(++review_messages));
    };
    platform::seed_random(seed_for_problem(12));
    problems::run_textbook_problem();
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(review_messages, 6);
}

} // namespace

TEST_P(ReviewHints, FeedbackWithHints) {
    feedback_with_hints();
}

// The same messages with English screens, beside the Russian ones (review_en/hints); the
// catch boxes' English pictures come with the manipulator's.
TEST_P(ReviewHints, FeedbackWithHintsInEnglish) {
    const EnglishScreens english;
    feedback_with_hints();
}

TEST_P(ReviewHints, CatchBoxes) {
    start_demonstration(GetParam());
    manipulator::simulate_motion(manipulator::params, control_program);
    at_key_waits({{2, [] { save_visible("catch_demonstration"); }}});
    type_keys("\"x\" \"x\" \"n\" \"n\"");
    manipulator::show_simulation_results();
    EXPECT_TRUE(keys_to_type.empty());

    ASSERT_TRUE(
        start_variant(GetParam(), 1, {"#w#<1z#==0", "#w#<2z#==0", "#w#<3z#==0", "v#<Cx#==0"}));
    manipulator::simulate_motion(manipulator::params, control_program);
    at_key_waits({{2, [] { save_visible("catch_variant1_still"); }}});
    type_keys("\"x\" \"x\" \"n\" \"n\"");
    manipulator::show_simulation_results();
    EXPECT_TRUE(keys_to_type.empty());

    // Variant 3 at its defaults: the link's end starts away from M and never reaches it.
    ASSERT_TRUE(
        start_variant(GetParam(), 3, {"#w#<1z#==0", "#w#<2z#==0", "#w#<3z#==0", "v#<Cy#==0"}));
    manipulator::simulate_motion(manipulator::params, control_program);
    at_key_waits({{2, [] { save_visible("catch_variant3_away"); }}});
    type_keys("\"x\" \"x\" \"n\" \"n\"");
    manipulator::show_simulation_results();
    EXPECT_TRUE(keys_to_type.empty());
}

INSTANTIATE_TEST_SUITE_P(Cards, ReviewHints, ::testing::Values(false, true),
                         [](const auto& card) { return card.param ? "Hercules" : "Ega"; });
