// Pictures for review of the manipulator task's forms, on both cards, with Russian and with
// English screens (these beside the review folder, in review_en): the parameter form, its
// value entry with each message, the range form, the formula menu with two formulas, the
// chooser, an error message and the confirmation.
#include "manipulator/task.hpp"
#include "support/english_screens.hpp"
#include "support/task_screens.hpp"
#include "text/strings.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <tuple>

using namespace test_support;
using namespace text::literals;

namespace {

// The card (Hercules or EGA) and the language (English or Russian).
class ReviewTaskScreens : public ::testing::TestWithParam<std::tuple<bool, bool>> {
  protected:
    void SetUp() override {
        if (std::get<1>(GetParam())) english.emplace(); // before the screens are set up
        start_task_screens(std::get<0>(GetParam()));
    }
    std::string name(const char* what) const {
        return std::string(what) + (std::get<0>(GetParam()) ? "_hercules.png" : "_ega.png");
    }
    std::optional<EnglishScreens> english;
    void snap_at(int wait, const char* what) {
        snaps.push_back({wait, [this, what] { review_picture(name(what)); }});
    }
    std::vector<std::pair<int, std::function<void()>>> snaps;
};

} // namespace

TEST_P(ReviewTaskScreens, ParameterForm) {
    snap_at(1, "params_form");
    snap_at(4, "params_entry_syntax");
    snap_at(7, "params_entry_range");
    snap_at(11, "range_form");
    snap_at(14, "range_entry_syntax");
    snap_at(18, "range_after_entry");
    at_key_waits(snaps);
    type_keys("Enter \"x\" Enter BS \"9\" Enter BS \"1\" Enter " // r1 = 1
              "C-F10 Enter \"x\" Enter BS \"-1\" Enter Right Right Enter F10");
    ui::Panel form;
    manipulator::edit_manipulator_params(form);
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(manipulator::params.r1, 1.0);
}

TEST_P(ReviewTaskScreens, FormulaMenu) {
    ASSERT_TRUE(fill_formula_slot(1, "#w#<1z#==(v#<Mx#=cos#f#<2#=+v#<My#=sin#f#<2#=)/2r#<1#="));
    ASSERT_TRUE(fill_formula_slot(2, "#w#<2z#==-#w#<1z#=r#<1#=/r#<2#="));
    snap_at(1, "formula_menu");
    snap_at(3, "formula_chooser");
    snap_at(7, "formula_error");
    snap_at(9, "formula_confirmation");
    at_key_waits(snaps);
    type_keys("Down Enter Enter " // correct formula 1
              "End \"+\" Enter "  // a syntax error
              "BS Enter \"y\" "   // corrected and confirmed
              "Down Enter");      // finish with two empty slots
    ui::Panel menu;
    manipulator::edit_control_formulas(menu, control_program);
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_TRUE(ui::task_aborted);
}

INSTANTIATE_TEST_SUITE_P(Cards, ReviewTaskScreens,
                         ::testing::Combine(::testing::Values(false, true),
                                            ::testing::Values(false, true)),
                         [](const auto& tested) {
                             return std::string(std::get<0>(tested.param) ? "Hercules" : "Ega") +
                                    (std::get<1>(tested.param) ? "English" : "");
                         });
