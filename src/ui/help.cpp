/*
 * Runs the help screen: a menu of topics, the page of the chosen topic, then the menu again until
 * the exit entry is chosen, and a farewell at the end. build_help_panel fills the panel that
 * open_help draws and chooses from. open_help works on page 1 and goes back to page 0 when the
 * farewell has been answered with a key.
 */
#include "ui/help.hpp"

#include "machine/graphics.hpp"
#include "platform/keys.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/help_texts.hpp"
#include "ui/keyboard.hpp"
#include "ui/menus.hpp"
#include "ui/settings.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

namespace ui {

using namespace text::literals;

namespace {

constexpr int HELP_ENTRIES = 10;
// The last entry leaves the help; entries 1 to 9 take their texts from HELP_TOPICS[0] to [8].
constexpr int EXIT_ENTRY = 10;

// The level codes spread the lines: the first is raised and the next two lowered, which puts 10
// rows more between the first and second. A newline resets the level, so each line carries its own
// code.
constexpr const char* GREETING =
    "#>^rДоброго Вам здоровья, уважаемый коллега!^D#=\n#<Пожалуйста, при помощи клавиш "
    "управления#=\n#<курсором выбeрите то, что Вас интересует.#="_cp;
constexpr const char* EXIT_TEXT = "^BВ^Dыход из подсистемы"_cp;
constexpr const char* FAREWELL = "\t\t\t ^RУспехов Вам!^D\n\n\t\t\t\t Нажмите клавишу^12^BEnter"_cp;

} // namespace

// The help menu: the whole screen with the greeting, a staircase of ten entries going
// down to the left, and a shadow behind each entry.
void build_help_panel(Panel& p) {
    const int max_x = video::vs.max_x, max_y = video::vs.max_y;
    const int c = video::vs.is_hercules ? 11 : 3;
    // Item 0 is the background, items 1 to 10 the entries and 11 to 20 their shadows, 21 in all.
    create_panel(p, HELP_ENTRIES, 2 * HELP_ENTRIES + 1);
    // The table exchanges c with 10 and 0 with 4, while 9 stays itself.
    p.remap_table[c] = 10;
    p.remap_table[10] = static_cast<uint8_t>(c);
    p.remap_table[0] = 4;
    p.remap_table[4] = 0;
    p.remap_table[9] = 9;

    set_panel_item(p, 0, {0, 0, max_x, max_y}, 31, 12);
    p.items[0].text = text::dup_text(text::tr(GREETING));
    p.items[0].frame_style = 2;
    p.items[0].fill_colours = 15;

    for (int k = 1; k <= HELP_ENTRIES; ++k) {
        // Each step goes 24 pixels left and 26 down. With max_x 639, entry 1 spans x 246 to 605
        // from row 74, and entry 10 spans x 30 to 389 from row 308.
        const int x2 = max_x - 10 - 24 * k, y1 = 74 + 26 * (k - 1);
        set_panel_item(p, k, {x2 - 359, y1, x2, y1 + 16}, x2 - 345, y1 - 3);
        PanelItem& e = p.items[static_cast<size_t>(k)];
        e.text = text::dup_text(
            text::tr(k == EXIT_ENTRY ? EXIT_TEXT : HELP_TOPICS[static_cast<size_t>(k - 1)].entry));
        e.frame_style = 1;
        e.fill_colours = static_cast<uint8_t>(c);
        // The entry's box moved 6 pixels right and 4 up.
        set_panel_item(p, HELP_ENTRIES + k, {x2 - 359 + 6, y1 - 4, x2 + 6, y1 + 16 - 4}, 0, 0);
        PanelItem& shadow = p.items[static_cast<size_t>(HELP_ENTRIES + k)];
        shadow.fill_colours = 0x70;
        shadow.text_colour = shadow.frame_colour = 0x70;
        // The tables are indexed from 0 but hold entry numbers from 1. Up and down wrap around at
        // the ends; left and right stay on the entry.
        p.nav_up[k - 1] = static_cast<int8_t>(k == 1 ? HELP_ENTRIES : k - 1);
        p.nav_down[k - 1] = static_cast<int8_t>(k == HELP_ENTRIES ? 1 : k + 1);
        p.nav_left[k - 1] = p.nav_right[k - 1] = static_cast<int8_t>(k);
    }
}

namespace {

void clear_help_page() {
    if (video::vs.is_hercules)
        video::fill_rect(0, 0, video::vs.max_x, video::vs.max_y, 0);
    else
        bgi::cleardevice();
}

void draw_topic_page(const HelpTopic& topic) {
    constexpr BoxStyle PAGE_STYLE = {2, ui::box_ink_colour, 11, ui::box_ink_colour};
    // The pointer from tr_lines(...).data() is needed only during this call and should not be kept
    // beyond it.
    text::draw_text_lines_box({45, 0, 594, topic.y2}, {topic.text_x, topic.text_y},
                              static_cast<int>(topic.lines.size()),
                              text::tr_lines(topic.lines).data(), 13, PAGE_STYLE);
}

} // namespace

void open_help() {
    Panel panel;
    build_help_panel(panel);
    {
        const video::ScopedDrawColour ink; // put back before the farewell's key wait
        video::select_draw_page(1);
        // Page 1 is cleared before it is made visible, so its old contents never show.
        clear_help_page();
        bgi::setvisualpage(1);
        video::set_draw_colour(1);
        for (;;) {
            // No clearing is needed when a topic page was shown before: item 0 covers the whole
            // screen.
            draw_panel(panel, 0, 0);
            int result = 0;
            do {
                choose_entry(panel, result);
                // Esc does not leave the help; the loop goes on until an entry is chosen.
                if (result == CHOICE_ESC) restore_highlight(panel);
            } while (result <= 0);
            // Tested before the topic lookup, as the exit entry has no page of its own.
            if (result == EXIT_ENTRY) break;
            clear_help_page();
            draw_topic_page(HELP_TOPICS[static_cast<size_t>(result - 1)]);
            wait_key();
            // Queues a Down key for the menu, whose nav_down leads from entry k to k + 1, the next
            // topic.
            push_pending_key(0, platform::SCAN_DOWN);
        }
        const char* const farewell = text::tr(FAREWELL);
        // text_width measures the last line of the farewell. With max_x 639 and a width of 400, b
        // is 119 and the box runs from 99 to 540.
        const int b = video::vs.max_x / 2 - text::text_width(farewell) / 2;
        constexpr BoxStyle FAREWELL_STYLE = {2, ui::box_ink_colour, 10, ui::box_ink_colour};
        text::EligiKampon({b - 20, 155, video::vs.max_x - (b - 20), 230}, {b, 170}, farewell,
                          FAREWELL_STYLE);
        release_panel(panel);
    }
    // The pages are switched back only after this key, so the farewell stays visible until then.
    wait_key();
    video::select_draw_page(0);
    bgi::setvisualpage(0);
}

} // namespace ui
