#include "manipulator/results.hpp"

#include "machine/graphics.hpp"
#include "manipulator/animation.hpp"
#include "manipulator/catch_measure.hpp"
#include "manipulator/chart.hpp"
#include "manipulator/params.hpp"
#include "manipulator/simulation.hpp"
#include "manipulator/task.hpp"
#include "manipulator/variant_layout.hpp"
#include "platform/results_file.hpp"
#include "platform/scoped_value.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/data_form.hpp"
#include "ui/help.hpp"
#include "ui/keyboard.hpp"
#include "ui/menu_loop.hpp"
#include "ui/panels.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace manipulator {

using namespace text::literals;

namespace {

// ---- Texts ----------------------------------------------------------------------------

constexpr const char* GRAPHS_QUESTION = "Хотите ли Вы строить графики^3?"_cp;
constexpr const char* NUMBERS_QUESTION = "Интересуют ли Вас численные результаты^3?"_cp;

// The names of the four results; the fifth character of v_C's is the guide letter.
constexpr std::array<const char*, RESULT_COUNT> RESULT_NAMES = {
    "#w#<1z#=", "#w#<2z#=", "#w#<3z#=", "v#<Cx#="};
constexpr size_t GUIDE_LETTER_AT = 4;
constexpr const char* GRAPH_OF = "График зависимости  ^D"_cp;
constexpr const char* BUILD = "^bП^Dостроить "_cp;
constexpr const char* FINISH_GRAPHS = "^bЗ^Dавершить построение графиков"_cp;
// In the menu entry the capital starting "График" (the 15th character) becomes small and
// the "D" of its "^D" (the 36th) a "b": the entry reads as one sentence, the name in bold.
// The English entry is composed the same way, at the places of its own texts.
constexpr size_t ENTRY_CAPITAL_AT = 14, ENTRY_PLAIN_CODE_AT = 35;

std::string result_name(int k) {
    std::string name = RESULT_NAMES[static_cast<size_t>(k)];
    if (k == V_C) name[GUIDE_LETTER_AT] = guide_letter(current_layout);
    return name;
}

// ---- The graph menu -------------------------------------------------------------------

constexpr int GRAPH_ENTRIES = 5, GRAPH_MENU_ITEMS = 6;
constexpr int GRAPH_MENU_W = 400, GRAPH_MENU_H = 240;

std::array<GraphTexts, RESULT_COUNT> graph_strings;
bool graph_strings_built = false;

void build_graph_strings() {
    for (int k = 0; k < RESULT_COUNT; ++k) graph_strings[static_cast<size_t>(k)] = graph_texts(k);
    graph_strings_built = true;
}

void release_graph_strings() {
    graph_strings = {};
    graph_strings_built = false;
}

void build_graph_menu(ui::Panel& p) {
    ui::create_panel(p, GRAPH_ENTRIES, GRAPH_MENU_ITEMS);
    ui::use_menu_highlight(p);
    auto style = [](ui::PanelItem& item, int frame_style) {
        item.frame_style = static_cast<uint8_t>(frame_style);
        item.text_colour = 0;
        item.fill_colours = static_cast<uint8_t>(ui::display.panel_colour);
        item.frame_colour = 0;
    };
    ui::set_panel_item(p, 0, {0, 0, GRAPH_MENU_W, GRAPH_MENU_H}, 0, 0);
    style(p.items[0], 7);
    for (int k = 1; k <= GRAPH_ENTRIES; ++k) {
        const int y = 26 + 40 * (k - 1);
        ui::set_panel_item(p, k, {40, y, 360, y + 29}, 60, y + 4); // one line centred
        ui::PanelItem& item = p.items[static_cast<size_t>(k)];
        style(item, 9);
        item.text = text::dup_text(k < GRAPH_ENTRIES
                                       ? graph_strings[static_cast<size_t>(k - 1)].entry.c_str()
                                       : text::tr(FINISH_GRAPHS));
        const auto i = static_cast<size_t>(k - 1); // Up and Down go round, Left and Right stay
        p.nav_up[i] = static_cast<int8_t>(k == 1 ? GRAPH_ENTRIES : k - 1);
        p.nav_down[i] = static_cast<int8_t>(k == GRAPH_ENTRIES ? 1 : k + 1);
        p.nav_left[i] = p.nav_right[i] = static_cast<int8_t>(k);
    }
}

void draw_graph_menu(ui::Panel& p) {
    const int cx = ui::display.centre_x, cy = ui::display.centre_y;
    bgi::cleardevice();
    bgi::moveto(0, 0);
    video::restore_palette(); // the animation's overlay palette
    video::fill_rect(cx - 195, cy - 117, cx + 196, cy + 117, ui::display.panel_colour);
    video::frame_light_colour = ui::display.accent_colour;
    video::frame_dark_colour = 8;
    ui::draw_panel(p, cx - GRAPH_MENU_W / 2, cy - GRAPH_MENU_H / 2);
    video::frame_light_colour = 15;
}

// ---- One graph ------------------------------------------------------------------------

struct GraphColours {
    int text, grid, curve;
};
GraphColours graph_colours() {
    if (ui::display.is_hercules) return {15, 15, 15};
    return {15, 8, 14};
}

constexpr int X_FIRST_PX = 130, X_LAST_PX = 600, Y_TOP_PX = 26, Y_BOTTOM_PX = 306;
constexpr int LAST_SAMPLE = SAMPLE_COUNT - 1;

double sample_value(int k, int i) {
    return simulation_record.samples[static_cast<size_t>(i)].results[static_cast<size_t>(k)];
}

// The value of result k at pixel column c of the time axis: linear between samples, and
// extrapolated from the last interval beyond the last sample.
double column_value(int k, int c) {
    const ChartAxis& x = chart.x;
    const double step = params.sample_step;
    const double t = (c - x.scale.origin_tick * x.px_per_tick) * x.units_per_px + x.scale.origin;
    const double at = t / step;
    const int i = !(at >= 0) ? 0 : at >= LAST_SAMPLE ? LAST_SAMPLE - 1 : static_cast<int>(at);
    const double a = sample_value(k, i), b = sample_value(k, i + 1);
    return a + (b - a) * (t - i * step) / step;
}

// The range of the finite samples and of the value at the last column; the zero curve's
// when none is finite.
std::pair<double, double> value_range(int k) {
    double lo = INFINITY, hi = -INFINITY;
    auto take = [&](double v) {
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (int i = 0; i < SAMPLE_COUNT; ++i) take(sample_value(k, i));
    take(column_value(k, chart.columns - 1));
    if (lo > hi) return {0, 0};
    return {lo, hi};
}

// ---- The questions --------------------------------------------------------------------

bool ask_in_box(const char* question, int y1, int y2, int text_y, int ink, int fill) {
    ui::SavedArea under;
    const ui::Box b = open_centred_box(question, y1, y2, text_y, ink, fill, ink, under);
    const bool yes = ui::ask_yes_no();
    ui::close_popup(b.x1, b.y1, under);
    return yes;
}

// ---- The table ------------------------------------------------------------------------

struct TableColumn {
    const char* heading;
    int16_t x, w; // right edge x - 4; the heading starts w left of it
    const char* format;
};
constexpr std::array<TableColumn, 12> TABLE_COLUMNS = {{
    {"t", 50, 25, "%#4.3lf"},
    {"x#<M#=", 105, 30, "%#6.3lf"},
    {"y#<M#=", 160, 30, "%#6.3lf"},
    {"v#<Mx#=", 215, 35, "%#6.3lf"},
    {"v#<My#=", 270, 35, "%#6.3lf"},
    {"#f#<1#=", 320, 30, "%#6.3lf"},
    {"#f#<2#=", 370, 30, "%#6.3lf"},
    {"#f#<3#=", 420, 30, "%#6.3lf"},
    {"#w#<1z#=", 475, 37, "%#6.3lf"}, // the results from here on
    {"#w#<2z#=", 530, 37, "%#6.3lf"},
    {"#w#<3z#=", 585, 37, "%#6.3lf"},
    {"v#<Cx#=", 640, 36, "%#6.3lf"},
}};
constexpr size_t FIRST_RESULT_COLUMN = 8;
// The columns taken from the table rows, in their order.
constexpr std::array<double TableRow::*, FIRST_RESULT_COLUMN> ROW_FIELDS = {
    &TableRow::t,    &TableRow::x_M,  &TableRow::y_M,  &TableRow::v_Mx,
    &TableRow::v_My, &TableRow::phi1, &TableRow::phi2, &TableRow::phi3};
static_assert(RESULT_COUNT == TABLE_COLUMNS.size() - FIRST_RESULT_COLUMN);

constexpr int TABLE_TITLE_Y = 20, HEADING_Y = 46, FIRST_ROW_Y = 71, ROW_STEP = 14;
constexpr size_t CELL_WIDTH = 7;
constexpr int TABLE_GAP = 8; // at least, between the glyphs of two values of a row

double table_value(size_t column, int j) {
    if (column < FIRST_RESULT_COLUMN)
        return simulation_record.rows[static_cast<size_t>(j)].*ROW_FIELDS[column];
    return simulation_record.samples[static_cast<size_t>(j * SAMPLES_PER_ROW)]
        .results[column - FIRST_RESULT_COLUMN];
}

// The blank width at the start and at the end of a cell: the sign's place of a positive
// value, the places after "0.0".
struct CellBlanks {
    int lead, trail;
};
CellBlanks cell_blanks(const std::string& cell) {
    const size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
    if (first == std::string::npos) return {0, 0};
    const int width = text::text_width(cell.c_str());
    return {width - text::text_width(cell.substr(first).c_str()),
            width - text::text_width(cell.substr(0, last + 1).c_str())};
}

// The right edges of the table's columns: each column at its own place, or moved right so
// that on every row its value's first glyph stands gap pixels after the last glyph of the
// value before it; where that would take the last column past the screen's edge, the
// columns are moved back left from the last one on, as far as the gaps allow. The gap is
// TABLE_GAP, or the widest that lets a row of wide values fit in the screen.
template <typename Cells>
std::array<int, TABLE_COLUMNS.size()> table_right_edges(const Cells& cells) {
    constexpr size_t N = TABLE_COLUMNS.size();
    // glyphs[i]: how far right of column i - 1's right edge column i's must stand, less the
    // gap; first: how far left of its right edge the first column's glyphs reach
    std::array<int, N> glyphs{}, rights{};
    int first = 0;
    for (size_t j = 0; j < cells[0].size(); ++j) {
        const std::string& cell = cells[0][j];
        first = std::max(first, text::text_width(cell.c_str()) - cell_blanks(cell).lead);
    }
    for (size_t i = 1; i < N; ++i)
        for (size_t j = 0; j < cells[i].size(); ++j) {
            const std::string& cell = cells[i][j];
            glyphs[i] =
                std::max(glyphs[i], text::text_width(cell.c_str()) - cell_blanks(cell).lead -
                                        cell_blanks(cells[i - 1][j]).trail);
        }
    for (int gap = TABLE_GAP;; --gap) {
        for (size_t i = 0; i < N; ++i) {
            rights[i] = TABLE_COLUMNS[i].x - 4;
            if (i > 0) rights[i] = std::max(rights[i], rights[i - 1] + gap + glyphs[i]);
        }
        rights[N - 1] = std::min(rights[N - 1], static_cast<int>(ui::display.max_x));
        for (size_t i = N - 1; i-- > 0;)
            rights[i] = std::min(rights[i], rights[i + 1] - gap - glyphs[i + 1]);
        if (rights[0] >= first || gap == 1) return rights;
    }
}

std::string with_label(const char* text) {
    std::string s = text;
    if (ui::variant_label) s += ui::variant_label.get();
    return s;
}

} // namespace

GraphTexts graph_texts(int k) {
    const std::string name = result_name(k);
    GraphTexts g;
    g.title = name + text::tr(k == V_C ? ", м/с"_cp : ", с#>-1"_cp);
    const std::string graph_of = text::tr(GRAPH_OF), build = text::tr(BUILD);
    g.caption = with_label((graph_of + name + "(t).^12").c_str());
    g.caption_half_width = text::text_width(g.caption.c_str()) / 2;
    g.entry = build + graph_of + name + "(t)";
    if (platform::english()) {
        const size_t capital = build.size(), plain_code = build.size() + graph_of.size() - 1;
        g.entry[capital] =
            static_cast<char>(std::tolower(static_cast<unsigned char>(g.entry[capital])));
        g.entry[plain_code] = 'b';
        return g;
    }
    g.entry[ENTRY_CAPITAL_AT] = "г"_cp[0];
    g.entry[ENTRY_PLAIN_CODE_AT] = 'b';
    return g;
}

std::string format_table_cell(double value, const char* format) {
    if (value == 0) return "0.0  ";
    const std::string stars(CELL_WIDTH, '*');
    if (!std::isfinite(value)) return stars;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::strlen(buffer) > CELL_WIDTH ? stars : buffer;
}

void plot_result_graph(int k) {
    if (!graph_strings_built) build_graph_strings();
    const GraphTexts& texts = graph_strings[static_cast<size_t>(k)];
    const GraphColours colours = graph_colours();
    bgi::cleardevice();
    bgi::moveto(0, 0);
    chart_reset();
    chart_set_x_axis(0, LAST_SAMPLE * params.sample_step, X_FIRST_PX, X_LAST_PX);
    const auto [lo, hi] = value_range(k);
    chart_set_y_axis(lo, hi, Y_TOP_PX, Y_BOTTOM_PX);
    chart_draw_grid(colours.grid, colours.text);
    video::set_draw_colour(colours.text);
    text::print_rich_text(X_FIRST_PX, 0, texts.title.c_str());
    text::print_rich_text(580, 311, text::tr("t, с"_cp));
    chart_enable_curve(0, colours.curve);
    for (int c = 0; c < chart.columns; ++c) chart_plot_column(c, {column_value(k, c)});
    video::set_draw_colour(colours.text);
    text::print_rich_text(ui::display.centre_x + 50 - texts.caption_half_width,
                          ui::display.max_y - 23, texts.caption.c_str());
    ui::read_key_with_help();
}

void show_graph_menu() {
    build_graph_strings();
    ui::Panel menu;
    build_graph_menu(menu);
    draw_graph_menu(menu);
    ui::run_menu(menu, ui::MenuLight::White, [&](int choice) {
        if (choice >= 1 && choice < GRAPH_ENTRIES) {
            plot_result_graph(choice - 1);
            menu.current = static_cast<int8_t>(choice + 1); // on to the next graph
            draw_graph_menu(menu);
        }
        return choice == GRAPH_ENTRIES;
    });
    ui::release_panel(menu);
    release_graph_strings();
}

void show_numeric_table() {
    video::restore_palette(); // still the animation's when no graph was drawn
    bgi::cleardevice();
    bgi::moveto(0, 0);
    video::set_draw_colour(15);
    const std::string title = with_label(text::tr("Численные результаты моделирования.^12"_cp));
    text::print_rich_text(ui::display.centre_x - text::text_width(title.c_str()) / 2, TABLE_TITLE_Y,
                          title.c_str());
    std::array<std::array<std::string, TABLE_ROWS>, TABLE_COLUMNS.size()> cells;
    for (size_t i = 0; i < TABLE_COLUMNS.size(); ++i)
        for (int j = 0; j < TABLE_ROWS; ++j)
            cells[i][static_cast<size_t>(j)] =
                format_table_cell(table_value(i, j), TABLE_COLUMNS[i].format);
    const std::array<int, TABLE_COLUMNS.size()> rights = table_right_edges(cells);
    for (size_t i = 0; i < TABLE_COLUMNS.size(); ++i) {
        const TableColumn& col = TABLE_COLUMNS[i];
        const int right = rights[i];
        std::string heading = col.heading;
        if (i == TABLE_COLUMNS.size() - 1) heading[GUIDE_LETTER_AT] = guide_letter(current_layout);
        text::print_rich_text(right - col.w, HEADING_Y, heading.c_str());
        for (int j = 0; j < TABLE_ROWS; ++j) {
            const std::string& cell = cells[i][static_cast<size_t>(j)];
            text::print_rich_text(right - text::text_width(cell.c_str()),
                                  FIRST_ROW_Y + ROW_STEP * j, cell.c_str());
        }
    }
    ui::read_key_with_help();
}

void show_simulation_results() {
    run_animation();
    if (catch_box_enabled) show_catch_box();
    const bool herc = ui::display.is_hercules;
    const int bottom = ui::animation_window.frame.y2;
    const int ink = herc ? 1 : 0, fill = herc ? 10 : 4;
    // Drawn while the plane mask and the overlay palette of the animation hold: on EGA the
    // fill shows in the palette's colour 4.
    const bool graphs =
        ask_in_box(text::tr(GRAPHS_QUESTION), bottom - 22, bottom + 23, bottom - 10, ink, fill);
    bool numbers = !graphs && ask_in_box(text::tr(NUMBERS_QUESTION), bottom - 22, bottom + 23,
                                         bottom - 10, ink, fill);
    if (!herc) video::set_plane_mask(15);
    video::select_draw_page(0);
    bgi::setvisualpage(0);
    ui::help_key_enabled = true;
    release_scene_images();
    const platform::ScopedValue on_screen(platform::results_on_screen, true); // F11 saves them
    if (graphs) {
        show_graph_menu();
        numbers =
            ask_in_box(text::tr(NUMBERS_QUESTION), bottom - 67, bottom - 22, bottom - 55, 0, 10);
    }
    if (numbers) show_numeric_table();
}

} // namespace manipulator
