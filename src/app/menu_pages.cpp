/*
 * Builds the panels of the main menu and of the sub-menu from marked-up text tables. Both public
 * builders go through build_menu_panel, which lays out the common frame and the row of three
 * entries, and then fill in their own longer texts. Each string passes through text::tr before it
 * is measured or copied, so the row fits the translated words. Screen width and colours are read
 * from ui::display at build time and stored in the panel, so they must be final before the first
 * build.
 */
#include "app/menu_pages.hpp"

#include "app/display_settings.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"

#include <array>
#include <span>

namespace app {

using namespace text::literals;

namespace {

// The position in this table decides the entry number: the first string becomes item 1, and
// main_menu switches on 1 to 3 in this order.
constexpr std::array<const char*, 3> MAIN_ENTRIES = {
    "^bИ^D^1нди^1видуал^1ьное задан^1ие"_cp,
    "^bТ^D^1и^1п^1о^1в^1о^1й расч^1ет"_cp,
    "^bЗ^Dа^1вершен^1ие работы"_cp,
};

constexpr const char* MAIN_WELCOME[] = {
    "\t\t\t#<В^^а^1с^10п^1р^1и^1ветст^1в^1ует^10п^1р^1о^1гра^1м^1ма^12^bT^1A^1V^1R^1O^D^2!#="_cp,
    ""_cp,
    "\t#>П^1рогра^1м^1ма^10^bT^1A^1V^1R^1O^D^10поможет Вам освоить основные методы, п^1ри-#="_cp,
    "#>меняем^1ые п^1ри решен^1и^1и задач^9к^1и^1немати^1ки плоско^1па^1раллел^1ьного дви-#="_cp,
    "#>жен^1ия.#="_cp,
    "\t#>Вы^7сможете потрен^1и^1роваться в^7решен^1и^1и тестовых^7задач, прове-#="_cp,
    "#>рить резул^1ьтаты^7вы^1пол^1нен^1ия и^1нди^1видуал^1ьн^1о^1го домаш^1него задан^1ия и#="_cp,
    "#>выпол^1нит^1ь ти^1повой расчет по модел^1ировани^1ю движен^1ия робота-мани-#="_cp,
    "#>пулятора.#="_cp,
    "#>\tП^1ожал^1у^1йста,^10при помощи^9кла^1виш уп^1равлен^1ия ку^1рсором^9выбери-#="_cp,
    "#>те то, что Вас и^1нтересует.#="_cp,
};

// The credits block of the main menu's lower part.
constexpr const char* MAIN_CREDITS[] = {
    "#>Кафедра теоретической механики#="_cp,
    "#>Обучающие программы по кинематике плоского движения, 2026#="_cp,
    "#>Справки по телефону кафедры^2:^7^b00-00-00^D#="_cp,
};

constexpr std::array<const char*, 3> TASK_ENTRIES = {
    "^bЗ^D^1наком^1ство с заданием"_cp,
    "^bВ^D^1ы^1пол^1нение задания"_cp,
    "^bЗ^Dавершение работы"_cp,
};

constexpr const char* TASK_WELCOME[] = {
    "\t\t\t\t\t#<Уважаемый коллега^2!#="_cp,
    ""_cp,
    "\t#>П^1рогра^1м^1ма^12^bT^1A^1V^1R^1O^D^12рада помоч^1ь Вам в^1ы^1пол^1н^1ит^1ь ти^1по^1вой расчет#="_cp,
    "#>по моделированию управляемого движения робота-манипулятора (рас-#="_cp,
    "#>чет^10^NК-3^D^10из^10сборника^10курсовых^10заданий^10по^10теоретической^9механике,#="_cp,
    "#>раздел ^2\"Кинематика плоского движения\"^2, 2026 г.)^2.#="_cp,
    "\t#>В представленном ниже меню выберите^2:#="_cp,
    "#>- для знакомства с демонстра^1ци^1он^1н^1ым вариантом задан^1ия - п.^2^D1^2;#="_cp,
    "#>- для вы^1пол^1нен^1ия своего ва^1рианта задан^1ия - п.^1^D2^13(^1п^1редпола^1гается,#="_cp,
    "#>^17что п^1редва^1рител^1ьно Вы оп^1редел^1ил^1и числовые^7значен^1ия па^1ра^1метров#="_cp,
    "#>^17задан^1ия и пол^1уч^1ил^1и расчетн^1ые ки^1нематические формулы)^2;#="_cp,
    "#>- для выхода из подсистемы - п.^2^D3^2.#="_cp,
};

// One marked-up text of lines joined by line feeds.
text::HeapText joined(std::span<const char* const> lines) {
    // The first line is read unconditionally, so the span must not be empty. Lines are translated
    // one by one and the line feed goes in front of each later one, which leaves none at the end.
    text::HeapText text = text::dup_text(text::tr(lines[0]));
    for (size_t i = 1; i < lines.size(); ++i) {
        text::append_text(text, "\n");
        text::append_text(text, text::tr(lines[i]));
    }
    return text;
}

void set_box(ui::PanelItem& item, const char* text) {
    item.text = text::dup_text(text);
    item.frame_style = 7;
    item.text_colour = 0;
    item.fill_colours = static_cast<uint8_t>(ui::display.panel_colour);
    item.frame_colour = 0;
}

// What both panels share: the remap table, the upper and lower parts, the row of entries
// and its navigation, the frame of the welcome text.
void build_menu_panel(ui::Panel& p, int upper, int lower,
                      const std::array<const char*, 3>& entries) {
    // Three entries among six items: 0 is the upper part, 1 to 3 are the entries, 4 is the welcome
    // text and 5 the lower part.
    ui::create_panel(p, 3, 6);
    for (int c : {0, 1, 8}) p.remap_table[c] = static_cast<uint8_t>(c);
    // Panel and accent colour trade places: with 6 and 14, entry 6 becomes 14 and entry 14 becomes
    // 6. The mask keeps the index within 0 to 15, and coming after the identity entries lets the
    // swap win where they overlap.
    p.remap_table[ui::display.panel_colour & 15] = static_cast<uint8_t>(ui::display.accent_colour);
    p.remap_table[ui::display.accent_colour & 15] = static_cast<uint8_t>(ui::display.panel_colour);
    p.current = 1;

    const int max_x = ui::display.max_x;
    ui::set_panel_item(p, 0, {0, 0, max_x, upper}, 0, 14);
    set_box(p.items[0], "");

    std::array<int, 3> widths{};
    int sum = 0;
    // The extra 28 is a margin of 14 on either side of the text, matching the x + 14 at which the
    // text starts.
    for (int k = 0; k < 3; ++k) sum += widths[k] = text::text_width(text::tr(entries[k])) + 28;
    // What remains after the entries and the outer margins of 20 is split into two gaps. With
    // max_x 639 and a sum of 479 each gap is 60, and the last box ends at 20 + 479 + 120 = 619.
    const int gap = (max_x - sum - 40) / 2;
    int x = 20;
    for (int k = 1; k <= 3; ++k) {
        ui::set_panel_item(p, k, {x, upper + 14, x + widths[k - 1], upper + 33}, x + 14,
                           upper + 12);
        set_box(p.items[k], text::tr(entries[k - 1]));
        p.items[k].frame_style = 9;
        x += widths[k - 1] + gap;
        // Entries count from 1 but the navigation arrays from 0. Left and right form a ring, 1 to
        // 3 and 3 to 1, while up and down stay on the same entry.
        p.nav_left[k - 1] = static_cast<int8_t>(k == 1 ? 3 : k - 1);
        p.nav_right[k - 1] = static_cast<int8_t>(k == 3 ? 1 : k + 1);
        p.nav_up[k - 1] = p.nav_down[k - 1] = static_cast<int8_t>(k);
    }
    ui::set_panel_item(p, 4, {30, 13, max_x - 30, upper - 13}, 64, 15);
    // The text of the lower part starts at upper + 38, below the entry boxes, which end at upper +
    // 33.
    ui::set_panel_item(p, 5, {0, upper + 1, max_x, upper + lower + 1}, 30, upper + 38);
}

} // namespace

void build_main_panel(ui::Panel& panel, int upper, int lower) {
    build_menu_panel(panel, upper, lower, MAIN_ENTRIES);
    // set_box also assigns the text, so it has to run before the joined text is stored; the other
    // way round the welcome would be replaced by the empty string.
    set_box(panel.items[4], "");
    panel.items[4].text = joined(MAIN_WELCOME);
    set_box(panel.items[5], "");
    panel.items[5].text = joined(MAIN_CREDITS);
}

void build_task_panel(ui::Panel& panel, int upper, int lower) {
    build_menu_panel(panel, upper, lower, TASK_ENTRIES);
    set_box(panel.items[4], "");
    panel.items[4].text = joined(TASK_WELCOME);
    // The lower part carries no text here: its height of 46 leaves room for little more than the
    // row of entries.
    set_box(panel.items[5], "");
}

} // namespace app
