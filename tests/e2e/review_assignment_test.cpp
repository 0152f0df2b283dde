// Pictures for review of the individual assignment, on both cards, with Russian and with
// English screens (these beside the review folder, in review_en): the data form, each
// message of its value entry, the calculator over the introduction, the comparison screen
// with the defaults, with group B 6, with an answer that has no finite value and with an
// angle and omega1 that have a fraction, and the final question.
#include "support/assignment_keys.hpp"
#include "support/run_program.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace test_support;

namespace {

void review_assignment(bool english) {
    const std::filesystem::path review = std::string(TAVRO_REVIEW_DIR) + (english ? "_en" : "");
    const std::string keys = ASSIGNMENT_PROBLEM +
                             "snap form.png Enter \"6.5\" Enter\n"              // A: no integer
                             "snap message_integer.png BS BS BS \"19\" Enter\n" // out of range
                             "snap message_range.png BS BS \"6\" Enter\n"
                             "Right Right Enter \"1e2\" Enter\n" // alpha: no real number
                             "snap message_real.png BS BS BS \"9\" Enter\n"
                             "F2 snap calculator.png Right Enter\n"
                             "F10 snap comparison_defaults.png Enter\n"
                             "snap question.png \"n\"\n" +
                             enter_field(2, "6") + "F10 snap comparison_b6.png Enter \"n\"\n" +
                             enter_field(2, "1") + enter_field(4, "0") +
                             "F10 snap comparison_sign.png Enter \"n\"\n" + enter_field(2, "11") +
                             enter_field(4, "11") + enter_field(3, "9.7") + enter_field(5, "2.5") +
                             "F10 snap comparison_fraction.png Enter Enter\n" + MAIN_MENU_EXIT;
    const std::vector<std::string> pictures = {"form",
                                               "message_integer",
                                               "message_range",
                                               "message_real",
                                               "calculator",
                                               "comparison_defaults",
                                               "question",
                                               "comparison_b6",
                                               "comparison_sign",
                                               "comparison_fraction"};
    for (const std::string card : {"ega", "hercules"}) {
        const auto dir = review / ("assignment_" + card);
        std::filesystem::create_directories(dir);
        const auto r = run_program(
            fresh_dir(std::string("assignment_review_") + (english ? "en_" : "") + card),
            std::string(card == "hercules" ? "--hercules " : "") + (english ? "--lang en " : "") +
                "--headless --seed " + std::to_string(assignment_seed()) + " --snap-dir '" +
                dir.string() + "' --keys keys.txt",
            keys);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        for (const std::string& name : pictures)
            EXPECT_EQ(png_size(dir / (name + ".png")).first, card == "ega" ? 640u : 720u) << name;
    }
}

} // namespace

TEST(ReviewAssignment, EveryScreenOnBothCards) {
    review_assignment(false);
}

TEST(ReviewAssignment, EveryScreenOnBothCardsInEnglish) {
    review_assignment(true);
}
