// Pictures for review: texts of the system drawn in boxes through the markup interpreter,
// written to the review folder of the build.
#include "host/picture.hpp"
#include "support/english_screens.hpp"
#include "support/test_text.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/strings.hpp"
#include "ui/help_texts.hpp"
#include "video/raster.hpp"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>

using namespace text;
using namespace text::literals;

namespace {

// A number right after '^' is spacing and ends the code, so "^2R" is two pixels of space and a
// plain R, not a switch to red; a digit meant to be seen stands before the caret, as in "2^3#V".
const char* const RESULTS[] = {
    "^rV#<A#=^3=^4u^2r^3#V 2^3#V/^2(^2R^3+^3r^2)^2,^D"_cp,
    "^b#w^3=^4u^2/^2(^2R^3+^3r^2)^2,^D"_cp,
    "^rV#<C#=^3=^4#w^2#V^2R*R^4+^4r*r^3#V^2,^D"_cp,
    "^rV#<O#=^3=^4#w^2r^2,^D"_cp,
    "^rV#<D#=^4= 2^2#w^2r^2.^D"_cp,
};

// The help pages' texts through the catalogue, as the help draws them; the plaque's caption
// with English screens in English.
void draw_help_pages_formulas_and_a_plaque() {
    const bool english = platform::english();
    const std::filesystem::path dir = test_support::review_folder();
    std::filesystem::create_directories(dir);

    test_support::start_test_text(false);
    video::fill_rect(0, 0, 639, 349, 3);
    const ui::HelpTopic& first = ui::HELP_TOPICS[0];
    draw_text_lines_box({45, 0, 594, first.y2}, first.text_x, first.text_y,
                        static_cast<int>(first.lines.size()), tr_lines(first.lines).data(), 13, 2,
                        1, 11, 1);
    // lines 9 to 15 of topic 2: the formulas
    draw_text_lines_box({45, 178, 594, 290}, 80, 184, 7,
                        tr_lines(ui::HELP_TOPICS[1].lines).data() + 8, 13, 2, 1, 11, 1);
    draw_plaque({45, 296, 594, 346}, 6, 0, 0x06, 0, 8, 6, 14, 8);
    EligiKampon({60, 301, 580, 341}, 200, 308,
                english ? "Results:^9^rV#<C#=^3=^4#w^2#V^2R*R^4+^4r*r^3#V^2,^D ^B#a^D = 30^o"
                        : "Результаты:^9^rV#<C#=^3=^4#w^2#V^2R*R^4+^4r*r^3#V^2,^D ^B#a^D = 30^o"_cp,
                0, 15, 0x06, 0);
    ASSERT_TRUE(
        platform::write_png((dir / "text_help.png").string(), platform::capture_page(false, 0)));

    test_support::start_test_text(false);
    video::fill_rect(0, 0, 639, 349, 6);
    // the first line of each of the nine topic pages
    std::array<const char*, 9> first_lines{};
    for (size_t i = 0; i < 9; ++i) first_lines[i] = tr(ui::HELP_TOPICS[i].lines[0]);
    draw_text_lines_box({20, 2, 620, 163}, 40, 6, 9, first_lines.data(), 17, 2, 1, 11, 1);
    draw_text_lines_box({20, 168, 320, 262}, 35, 170, 5, RESULTS, 17, 6, 15, 0x01, 0);
    SenFona = true;
    background_colours = 0x06;
    EligiKampon({340, 172, 620, 207}, 350, 182, tr("^BН^Dабор греческих букв"_cp), 8, 15, 0x06, 0);
    SenFona = false;
    EligiKampon({340, 218, 620, 253}, 350, 228, tr("^BВ^Dыход из подсистемы"_cp), 9, 15, 0x0A, 0);
    draw_plaque({20, 268, 620, 347}, 3, 0, 0x3B, 4, 10, 8, 14, 8);
    int x = 60, y = 278;
    video::set_draw_colour(1);
    draw_rich_text(x, y, tr("\t\t\t ^RУспехов Вам!^D\n\n\t\t\t\t Нажмите клавишу^12^BEnter"_cp),
                   RICH_DRAW);
    ASSERT_TRUE(
        platform::write_png((dir / "text_boxes.png").string(), platform::capture_page(false, 0)));
}

} // namespace

TEST(ReviewText, HelpPagesFormulasAndAPlaque) {
    draw_help_pages_formulas_and_a_plaque();
}

// The same in English, beside the Russian pictures (review_en), under the same names.
TEST(ReviewText, HelpPagesFormulasAndAPlaqueInEnglish) {
    const test_support::EnglishScreens english;
    draw_help_pages_formulas_and_a_plaque();
}
