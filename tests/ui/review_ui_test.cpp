// A picture for review: a menu panel with its highlighted entry, a question box over it and
// an input field box with its edge, on both cards.
#include "host/picture.hpp"
#include "support/english_screens.hpp"
#include "support/test_keys.hpp"
#include "support/test_menus.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/strings.hpp"
#include "ui/menus.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"

#include <filesystem>
#include <gtest/gtest.h>

using namespace ui;
using namespace text::literals;

namespace {

// The panel's entries and title, the question and the field's prompt: with English screens
// the English menu's entries and the catalogue's question.
void draw_panel_popup_and_field_box() {
    const bool english = platform::english();
    const std::filesystem::path dir = test_support::review_folder();
    std::filesystem::create_directories(dir);
    for (bool herc : {false, true}) {
        test_support::start_test_ui(herc);
        Panel p;
        create_panel(p, 3, 5);
        set_panel_item(p, 0, {0, 0, 639, 349}, 0, 0);
        p.items[0].fill_colours = 6;
        const char* const russian[] = {"^RИ^Dндивидуальное задание"_cp, "^RС^Dтандартный расчет"_cp,
                                       "^RК^Dонец работы"_cp};
        const char* const in_english[] = {"^RI^Dndividual assignment", "^RC^Doursework problem",
                                          "^RE^Dnd of the session"};
        const char* const* names = english ? in_english : russian;
        for (int i = 1; i <= 3; ++i) {
            set_panel_item(p, i, {15 + (i - 1) * 205, 290, 210 + (i - 1) * 205, 325},
                           25 + (i - 1) * 205, 299);
            PanelItem& e = p.items[static_cast<size_t>(i)];
            e.text = text::dup_text(names[i - 1]);
            e.frame_style = 8;
            e.fill_colours = 7;
            e.text_colour = 0;
        }
        test_support::wrap_row_navigation(p);
        set_panel_item(p, 4, {40, 20, 600, 120}, 60, 40);
        p.items[4].text = text::dup_text(
            english ? "^BT^Dheoretical mechanics. ^BK^Dinematics of plane motion"
                    : "^BТ^Dеоретическая механика. ^BК^Dинематика плоского движения"_cp);
        p.items[4].frame_style = 3;
        p.items[4].fill_colours = 0x3B;
        p.items[4].text_colour = 1;
        p.items[4].frame_colour = 4;
        video::frame_light_colour = 14;
        video::frame_dark_colour = 0;
        p.current = 2;
        video::fill_rect(0, 0, video::vs.max_x, video::vs.max_y, 6); // the screen behind
        text::SenFona = true;
        draw_panel(p, 0, 0);
        text::SenFona = false;
        SavedArea question, field;
        open_popup({150, 140, 490, 180}, 170, 152,
                   text::tr("Хотите ли Вы сохранить свои данные^3?"_cp), 2, 1, 11, 1, question);
        video::frame_light_colour = 15;
        open_field_box({100, 200, 540, 240}, {115, 212},
                       english ? "Variant number:" : "Введите номер варианта^2:"_cp, {2, 1, 11, 1},
                       {330, 210, 420, 226}, true, field);
        const auto path = dir / (herc ? "ui_hercules.png" : "ui_ega.png");
        ASSERT_TRUE(platform::write_png(path.string(), platform::capture_page(herc, 0)));
    }
}

} // namespace

TEST(ReviewUi, PanelPopupAndFieldBox) {
    draw_panel_popup_and_field_box();
}

// The same in English, beside the Russian pictures (review_en), under the same names.
TEST(ReviewUi, PanelPopupAndFieldBoxInEnglish) {
    const test_support::EnglishScreens english;
    draw_panel_popup_and_field_box();
}
