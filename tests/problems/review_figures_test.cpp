// Pictures for review of the figures of all 26 problems, written to the review folder (in
// English beside it, review_en): the
// problem page, the starting picture, the middle of the motion and the final picture on
// EGA, and the starting and the final picture on Hercules.
#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "host/picture.hpp"
#include "machine/graphics.hpp"
#include "problems/catalogue.hpp"
#include "problems/problem_run.hpp"
#include "problems/questions.hpp"
#include "support/english_screens.hpp"
#include "support/problem_cards.hpp"
#include "support/test_keys.hpp"
#include "text/catalogue.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/popups.hpp"
#include "video/video_state.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace problems;
using namespace test_support;
using namespace text::literals;

namespace {

std::filesystem::path review_dir(bool herc) {
    return review_folder() / (herc ? "figures_hercules" : "figures_ega");
}

// Captures the page given, whether or not it is the visible one. The folder must already exist,
// which SetUp sees to.
void save_page(bool herc, int page, const std::string& name) {
    platform::write_png((review_dir(herc) / (name + ".png")).string(),
                        platform::capture_page(herc, page));
}

class ReviewFigures : public ::testing::TestWithParam<CardAndLanguage> {
  protected:
    const EnglishWhenAsked language{GetParam().english}; // before the screens are set up
    void SetUp() override {
        const bool herc = GetParam().herc;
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
    const bool herc = GetParam().herc;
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
        { // with the "press any key" box where the run shows it
            const char* prompt = text::tr("Нажмите какую-либо клавишу"_cp);
            const int max_x = ui::display.max_x;
            const int x1 = max_x / 2 - text::text_width(prompt) / 2 - 20, y = key_box_row(e);
            ui::SavedArea slot;
            video::select_draw_page(1);
            ui::open_popup({x1, y, max_x - x1, y + PRESS_ANY_KEY_HEIGHT}, x1 + 20, y + 6, prompt, 2,
                           0, 15, 0, slot);
            save_page(herc, 1, name + "_frame0_key");
            ui::close_popup(x1, y, slot);
        }
        for (int i = 1; i <= e.frames + 1; ++i) {
            const int page = (i - 1) % 2;
            video::select_draw_page(page);
            draw_figure_frame(e.figure, e.variant, i, e.frames, tables);
            if (i == e.frames / 2 && !herc) save_page(herc, page, name + "_middle");
            if (i < e.frames + 1) continue;
            print_turn_labels(); // as the run prints them
            save_page(herc, page, name + "_final");
            { // with the widest of its questions' boxes over it
                const QuestionSet set = make_question_set(e.set, e.type, e.version);
                int widest = 0;
                for (int q = 1; q < set.question_count; ++q)
                    if (text::text_width(question_text(set.questions[static_cast<size_t>(q)])) >
                        text::text_width(question_text(set.questions[static_cast<size_t>(widest)])))
                        widest = q;
                const int y = set.question_top >= 0 ? set.question_top : ui::display.centre_y + 13;
                show_question_box(y, question_text(set.questions[static_cast<size_t>(widest)]),
                                  set.panel);
                save_page(herc, page, name + "_final_question");
            }
        }
        release_figure_tables(e.figure);
        EXPECT_TRUE(std::filesystem::exists(review_dir(herc) / (name + "_final.png")));
    }
}

// The English pictures beside the Russian ones, under the same names.
INSTANTIATE_TEST_SUITE_P(FigureCards, ReviewFigures,
                         ::testing::Values(CardAndLanguage{false, false},
                                           CardAndLanguage{true, false},
                                           CardAndLanguage{false, true},
                                           CardAndLanguage{true, true}),
                         [](const auto& tested) { return card_and_language_name(tested.param); });
