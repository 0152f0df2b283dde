/*
 * Shows the student's data and the computed answers on one screen for comparison. show_comparison
 * measures the header, has build_comparison_panel lay out four boxes around that width, draws the
 * panel and then prints the header, data and answers on top of it at the positions the layout
 * returned. The order matters, because a panel drawn later would cover the printed lines.
 */
#include "assignment/comparison.hpp"

#include "assignment/assignment_data.hpp"
#include "assignment/solver.hpp"
#include "machine/graphics.hpp"
#include "platform/scoped_value.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"
#include "video/video_state.hpp"

#include <array>

namespace assignment {

using namespace text::literals;

namespace {

constexpr const char* GREETING = "\tУважаемый коллега^2!\t\nДавайте сравним результаты^2..."_cp;
constexpr const char* DATA_TITLE = "Исходные данные^2:"_cp;

// The panel stands across the screen from y 102; the data line is printed 16 pixels below
// the header, the answers 34 pixels right of the header's start.
constexpr int PANEL_Y = 102, PANEL_HEIGHT = 195;
constexpr int HEADER_Y = 89, ANSWERS_Y = 145, DATA_LINE_DY = 16;
constexpr int HEADER_COLOUR = 1, DATA_COLOUR = 0;

} // namespace

// h is the panel's height and w the header's width in pixels. The positions returned count from
// the panel's top, so the caller adds the panel's y to them.
ComparisonPositions build_comparison_panel(ui::Panel& panel, int h, int w) {
    const int max_x = ui::display.max_x, cx = max_x / 2;
    ui::create_panel(panel, 0, 4);
    const char* const greeting = text::tr(GREETING);
    const char* const data_title = text::tr(DATA_TITLE);
    const int t = text::text_width(greeting);
    // Each box starts at g or o and ends at max_x minus the same amount, which keeps it centred.
    // With max_x 639 and a header 400 wide, o is 319 - 200 - 30 = 89 and the box ends at 550.
    const int g = cx - t / 2 - 50, o = cx - w / 2 - 30;
    // The two o cancel out, so the title is centred on max_x / 2.
    const int data_title_x = (o + max_x - o) / 2 - text::text_width(data_title) / 2;
    ui::set_panel_item(panel, 0, {0, 0, max_x, h}, 0, 0);
    ui::set_panel_item(panel, 1, {g, 21, max_x - g, 59}, cx - t / 2, 21);
    ui::set_panel_item(panel, 2, {o, 71, max_x - o, 129}, data_title_x, 71);
    ui::set_panel_item(panel, 3, {o, 141, max_x - o, 176}, cx - w / 2, 141);
    const std::array<const char*, 4> texts = {"", greeting, data_title,
                                              text::tr(COMPARISON_ANSWERS)};
    for (size_t i = 0; i < texts.size(); ++i) {
        ui::PanelItem& item = panel.items[i];
        item.text = text::dup_text(texts[i]);
        item.frame_style = 7;
        item.text_colour = 0;
        item.fill_colours = static_cast<uint8_t>(ui::display.panel_colour);
        item.frame_colour = 0;
    }
    return {cx - w / 2, HEADER_Y, cx - w / 2 + ANSWERS_DX, ANSWERS_Y};
}

void show_comparison() {
    const int max_x = ui::display.max_x;
    bgi::cleardevice();
    const int w = text::text_width(COMPARISON_HEADER);
    ui::Panel panel;
    const ComparisonPositions at = build_comparison_panel(panel, PANEL_HEIGHT, w);
    ui::draw_screen_plaque({0, PANEL_Y, max_x, PANEL_Y + PANEL_HEIGHT});
    video::frame_light_colour = ui::display.accent_colour;
    video::frame_dark_colour = 8;
    {
        // the plaque shows through the boxes of its own colour
        const platform::ScopedValue see_through(text::SenFona, true);
        ui::draw_panel(panel, 0, PANEL_Y);
    }
    // The light frame colour is set to 15 whatever it was before, and the dark one stays at 8.
    video::frame_light_colour = 15;

    // The header comes to y 102 + 89 = 191 and the data line to 207, both inside item 2; the
    // answers at 102 + 145 = 247 fall inside item 3.
    const int header_y = PANEL_Y + at.header_y;
    video::use_colour(HEADER_COLOUR);
    text::print_rich_text(at.header_x, header_y, COMPARISON_HEADER);
    video::use_colour(DATA_COLOUR);
    solve_assignment(data.group_a, data.group_b, data.alpha, data.beta, data.omega1, data.L1,
                     data.L2, data.R1, data.r2, at.header_x, header_y + DATA_LINE_DY, at.answers_x,
                     PANEL_Y + at.answers_y);
    // Only the panel's items are given up here; the picture stays on the screen for the student to
    // read.
    ui::release_panel(panel);
}

} // namespace assignment
