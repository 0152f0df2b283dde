// Pictures for review of every screen of the main loop, on both cards, written to the
// review folder of the build.
#include "support/run_program.hpp"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// The Russian pictures go to the review folder, the English ones beside it (review_en), so
// that the Russian set can be compared whole with an earlier build's.
void review_screens(const std::string& lang) {
    const std::filesystem::path review =
        std::string(TAVRO_REVIEW_DIR) + (lang == "en" ? "_en" : "");
    for (const std::string card : {"ega", "hercules"}) {
        const auto dir = review / ("screens_" + card);
        std::filesystem::create_directories(dir);
        const auto r =
            run_program(fresh_dir(std::string("review_") + (lang == "en" ? "en_" : "") + card),
                        std::string(card == "hercules" ? "--hercules " : "") +
                            (lang == "en" ? "--lang en " : "") + "--headless --snap-dir '" +
                            dir.string() + "' --keys '" + SCRIPTS + "review_screens.keys'");
        EXPECT_EQ(r.exit_code, 0) << r.err;
        for (const char* name : {"main_menu.png", "task_menu.png", "help_menu.png",
                                 "help_topic1.png", "help_topic9.png", "help_farewell.png"})
            EXPECT_EQ(png_size(dir / name).first, card == "ega" ? 640u : 720u) << name;
    }
}

} // namespace

TEST(ReviewScreens, MenusAndHelpOnBothCards) {
    review_screens("ru");
}

TEST(ReviewScreens, MenusAndHelpOnBothCardsInEnglish) {
    review_screens("en");
}
