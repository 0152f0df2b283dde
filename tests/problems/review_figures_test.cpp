// Pictures for review of the figures of all 26 problems, written to the review folder: the
// problem page, the starting picture, the middle of the motion and the final picture on
// EGA, and the starting and the final picture on Hercules.
#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "platform/graphics.hpp"
#include "platform/picture.hpp"
#include "problems/catalogue.hpp"
#include "problems/problem_run.hpp"
#include "support/problem_cards.hpp"
#include "support/test_keys.hpp"
#include "text/markup.hpp"
#include "video/video_state.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace problems;
using namespace test_support;

namespace {

std::filesystem::path review_dir(bool herc) {
    return std::filesystem::path(TAVRO_REVIEW_DIR) / (herc ? "figures_hercules" : "figures_ega");
}

void save_page(bool herc, int page, const std::string& name) {
    platform::write_png((review_dir(herc) / (name + ".png")).string(),
                        platform::capture_page(herc, page));
}

class ReviewFigures : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        const bool herc = GetParam();
        start_problem_cards(herc);
        if (!herc) {
            bgi::setpalette(11, 31);
            bgi::setpalette(6, 46);
        }
        std::filesystem::create_directories(review_dir(herc));
    }
};

} // namespace

TEST_P(ReviewFigures, EveryProblemsFigure) {
    const bool herc = GetParam();
    for (int p = 1; p <= PROBLEM_COUNT; ++p) {
        const ProblemEntry& e = CATALOGUE[static_cast<size_t>(p - 1)];
        const std::string name = "problem" + std::to_string(p);
        platform::seed_random(static_cast<unsigned>(p));
        bool tables = true;
        video::select_draw_page(0);
        draw_figure_frame(e.figure, e.variant, FRAME_PROBLEM_PAGE, e.frames, tables);
        if (!herc) save_page(herc, 0, name + "_page");
        video::select_draw_page(1);
        draw_figure_layout(e.figure);
        draw_figure_frame(e.figure, e.variant, FRAME_START, e.frames, tables);
        save_page(herc, 1, name + "_frame0");
        for (int i = 1; i <= e.frames + 1; ++i) {
            const int page = (i - 1) % 2;
            video::select_draw_page(page);
            draw_figure_frame(e.figure, e.variant, i, e.frames, tables);
            if (i == e.frames / 2 && !herc) save_page(herc, page, name + "_middle");
            if (i < e.frames + 1) continue;
            print_turn_labels(); // as the run prints them
            save_page(herc, page, name + "_final");
        }
        release_figure_tables(e.figure);
        EXPECT_TRUE(std::filesystem::exists(review_dir(herc) / (name + "_final.png")));
    }
}

INSTANTIATE_TEST_SUITE_P(FigureCards, ReviewFigures, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });
