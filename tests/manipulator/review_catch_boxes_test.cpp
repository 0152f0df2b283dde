// Pictures for review of the box of the manipulator's measured catch with English screens,
// on both cards, beside the Russian ones (review_en/hints): the demonstration (the links
// follow), variant 1 with links that never move (they leave) and variant 3, whose link's end
// starts away from M (it never reaches it).
#include "host/picture.hpp"
#include "machine/graphics.hpp"
#include "manipulator/catch_measure.hpp"
#include "manipulator/results.hpp"
#include "manipulator/simulation.hpp"
#include "support/english_screens.hpp"
#include "support/simulation_run.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace test_support;

namespace {

class ReviewCatchBoxes : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { manipulator::catch_box_enabled = true; }
    void TearDown() override {
        manipulator::catch_box_enabled = false;
        on_key_wait = nullptr;
    }
    // The run's results with the picture of the catch box taken, the questions answered no.
    void show_and_save(const std::string& name) {
        const bool herc = GetParam();
        manipulator::simulate_motion(manipulator::params, control_program);
        at_key_waits({{2, [herc, name] {
                           const auto dir = std::filesystem::path(TAVRO_REVIEW_DIR "_en") / "hints";
                           std::filesystem::create_directories(dir);
                           platform::write_png(
                               (dir / (name + (herc ? "_hercules.png" : "_ega.png"))).string(),
                               platform::capture_page(herc, bgi::getvisualpage()));
                       }}});
        type_keys("\"x\" \"x\" \"n\" \"n\"");
        manipulator::show_simulation_results();
        EXPECT_TRUE(keys_to_type.empty()) << name;
    }
    const EnglishScreens english; // before the screens are set up
};

} // namespace

TEST_P(ReviewCatchBoxes, InEnglish) {
    start_demonstration(GetParam());
    show_and_save("catch_demonstration");
    ASSERT_TRUE(
        start_variant(GetParam(), 1, {"#w#<1z#==0", "#w#<2z#==0", "#w#<3z#==0", "v#<Cx#==0"}));
    show_and_save("catch_variant1_still");
    ASSERT_TRUE(
        start_variant(GetParam(), 3, {"#w#<1z#==0", "#w#<2z#==0", "#w#<3z#==0", "v#<Cy#==0"}));
    show_and_save("catch_variant3_away");
}

INSTANTIATE_TEST_SUITE_P(Cards, ReviewCatchBoxes, ::testing::Values(false, true),
                         [](const auto& card) { return card.param ? "Hercules" : "Ega"; });
