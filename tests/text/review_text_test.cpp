// Pictures for review: texts of the system drawn in boxes through the markup interpreter,
// written to the review folder of the build.
#include "platform/picture.hpp"
#include "support/test_text.hpp"
#include "text/boxes.hpp"
#include "text/strings.hpp"
#include "video/raster.hpp"

#include <filesystem>
#include <gtest/gtest.h>

using namespace text;
using namespace text::literals;

namespace {

const char* const HELP_TOPIC_1[] = {
    "\t#>#_Как ответить на вопрос программы.#_"_cp,
    "Предположим, что программа задала^7Вам вопрос, на^7который"_cp,
    "Вы можете дать утвердительный либо отрицательный ответ."_cp,
    "\tЕсли^9Вы^10хотите^9ответить^10утвердительно,^10то^9для^9этого"_cp,
    "достаточно^9набрать (^1в любом регистре^1)^9одну из следующих"_cp,
    "литер:^2 ^RД^D (да),^2 ^RY^D^7(yes)^2 или^2 ^RJ^D (ja,jes)^2 (или же нажать кла-"_cp,
    "вишу ^B Enter^D)."_cp,
    "\tЕсли^7же Вы желаете ответить отрицательно, то Вам^7на-"_cp,
    "до^7набрать^7^RH^D^7(нет)^7или^7^RN^D^7(no, nein, ne) ^5(или нажать клави-"_cp,
    "шу ^B Esc^D)."_cp,
};

const char* const TOPIC_2_FORMULAS[] = {
    "    #>выражение (1)      ^Rr#=1#>cos#f#=1^D"_cp,
    ""_cp,
    "    #>выражение (2)      ^Br#=1#>*cos(#f#=1#>)#=^D"_cp,
    ""_cp,
    "    #>формула (1)     ^R#w#=1z#>=#w#=3z#>r#=3#>cos#f#=3#>/r#=1#>sin#f#=1^D"_cp,
    ""_cp,
    "    #>формула (2)     ^B#w#=1z#>=(#w#=3z#>r#=3#>cos#f#=3#>)/(r#=1#>sin#f#=1#>)#=^D"_cp,
};

const char* const TOPIC_FIRST_LINES[] = {
    "\t#>#_Как ответить на вопрос программы.#_"_cp,
    "\tПри^10вводе^11формулы^10или^10выражения^11обратите^10внимание^10на"_cp,
    "   Для набора греческой буквы следует предварительно нажать"_cp,
    "#>\t#_Набор переменной с индексом#_, например, ^Rv#=Mx#>^D.^9Сперва наби-#="_cp,
    "     Не^9огорчайтесь,^10если^10Вы^10набрали^10формулу^10или^9выражение"_cp,
};

const char* const RESULTS[] = {
    "^rV#<A#=^3=^4u^2r^3#V 2^3#V/^2(^2R^3+^3r^2)^2,^D"_cp,
    "^b#w^3=^4u^2/^2(^2R^3+^3r^2)^2,^D"_cp,
    "^rV#<C#=^3=^4#w^2#V^2R*R^4+^4r*r^3#V^2,^D"_cp,
    "^rV#<O#=^3=^4#w^2r^2,^D"_cp,
    "^rV#<D#=^4= 2^2#w^2r^2.^D"_cp,
};

} // namespace

TEST(ReviewText, HelpPagesFormulasAndAPlaque) {
    const std::filesystem::path dir = TAVRO_REVIEW_DIR;
    std::filesystem::create_directories(dir);

    test_support::start_test_text(false);
    video::fill_rect(0, 0, 639, 349, 3);
    draw_text_lines_box(45, 0, 594, 175, 95, 22, 10, HELP_TOPIC_1, 13, 2, 1, 11, 1);
    draw_text_lines_box(45, 178, 594, 290, 80, 184, 7, TOPIC_2_FORMULAS, 13, 2, 1, 11, 1);
    draw_plaque(45, 296, 594, 346, 6, 0, 0x06, 0, 8, 6, 14, 8);
    EligiKampon(60, 301, 580, 341, 200, 308,
                "Результаты:^9^rV#<C#=^3=^4#w^2#V^2R*R^4+^4r*r^3#V^2,^D ^B#a^D = 30^o"_cp, 0, 15,
                0x06, 0);
    ASSERT_TRUE(
        platform::write_png((dir / "text_help.png").string(), platform::capture_page(false, 0)));

    test_support::start_test_text(false);
    video::fill_rect(0, 0, 639, 349, 6);
    draw_text_lines_box(20, 10, 620, 95, 40, 20, 5, TOPIC_FIRST_LINES, 13, 2, 1, 11, 1);
    draw_text_lines_box(20, 105, 320, 200, 35, 115, 5, RESULTS, 15, 6, 15, 0x01, 0);
    SenFona = true;
    background_colours = 0x06;
    EligiKampon(340, 105, 620, 140, 350, 115, "^BН^Dабор греческих букв"_cp, 8, 15, 0x06, 0);
    SenFona = false;
    EligiKampon(340, 150, 620, 185, 350, 160, "^BВ^Dыход из подсистемы"_cp, 9, 15, 0x0A, 0);
    draw_plaque(20, 220, 620, 340, 3, 0, 0x3B, 4, 10, 8, 14, 8);
    int x = 60, y = 240;
    video::set_draw_colour(1);
    draw_rich_text(x, y, "\t\t\t ^RУспехов Вам!^D\n\n\t\t\t\t Нажмите клавишу^12^BEnter"_cp,
                   RICH_DRAW);
    ASSERT_TRUE(
        platform::write_png((dir / "text_boxes.png").string(), platform::capture_page(false, 0)));
}
