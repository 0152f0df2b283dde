// The frame protocol shared by every figure: the page layout, both panels with their
// given data and drawing areas, the statement, and the motion in the right panel.
#include "problems/figures.hpp"

#include "problems/figure_parts.hpp"

#include "machine/runtime.hpp"
#include "platform/language.hpp"
#include "platform/scoped_value.hpp"
#include "text/boxes.hpp"
#include "text/markup.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace problems {

int body_colour = BODY_COLOURS[0];

namespace {

// The figures that have English texts, with them, by the variant that gave them (the
// variants of a figure differ in their line under the final given data only).
struct EnglishTexts {
    Figure figure;
    int variant;
    const FigureTexts* texts;
};
std::vector<EnglishTexts> english_texts;

constexpr int PANEL_WIDTH = 320; // the left panel: x 0..319
constexpr int STATEMENT_STEP = 13;
constexpr int LINE_STEP = 13;
constexpr int PANEL_STYLE = 7;
constexpr int STRIP_COLOUR = 6;

int max_x() {
    return ui::display.max_x;
}

Rect right_given_box(const FigureLayout& l) {
    return {static_cast<int16_t>(l.given_box.x1 + PANEL_WIDTH), l.given_box.y1,
            static_cast<int16_t>(max_x() - (PANEL_WIDTH - 1 - l.given_box.x2)), l.given_box.y2};
}

// A panel box with the plaque's edge colours; over_layout leaves the layout's fill
// behind it (the right panel is filled, so that the statement does not show through).
// The layout fills nothing on Hercules, so there every box is filled.
struct PanelBoxColours {
    explicit PanelBoxColours(bool over_layout)
        : sen_fona(text::SenFona, over_layout && !ui::display.is_hercules),
          light(video::frame_light_colour, ui::display.accent_colour),
          dark(video::frame_dark_colour, int16_t{8}) {}
    platform::ScopedValue<bool> sen_fona;
    platform::ScopedValue<int16_t> light, dark;
};

// The drawing area: filled, and edged as if sunk into the panel.
void draw_area(const Rect& a) {
    video::fill_rect(a, parts::AREA_COLOUR);
    video::set_draw_colour(0);
    video::hline(a.x1 - 1, a.x2 + 2, a.y1 - 1);
    video::vline(a.x1 - 1, a.y1 - 1, a.y2 + 1);
    video::set_draw_colour(ui::display.accent_colour);
    video::vline2(a.x2 + 1, a.y1, a.y2 + 1);
    video::hline(a.x1, a.x2 + 2, a.y2 + 1);
}

void draw_given_panel(const FigureLayout& l, bool right, const char* given, const char* extra) {
    const Rect b = right ? right_given_box(l) : l.given_box;
    const int tx = l.given_x + (right ? PANEL_WIDTH : 0);
    {
        PanelBoxColours keep(!right);
        text::EligiKampon(b, tx, l.given_y, given, PANEL_STYLE, 0, ui::display.panel_colour, 0);
    }
    if (extra) { // on the line after the given data
        int lines = 1;
        for (const char* c = given; *c; ++c) lines += *c == '\n';
        video::use_colour(0);
        text::print_rich_text(tx, l.given_y + LINE_STEP * lines, extra);
    }
    draw_area(right ? l.right_area : l.left_area);
}

// Between the first and the last frame the given data is blanked.
void blank_given_data(const FigureLayout& l) {
    const Rect b = right_given_box(l);
    const Rect& a = l.right_area;
    const int bottom = std::min(l.given_y + LINE_STEP * l.given_lines + 9, a.y1 - 3);
    video::fill_rect(b.x1 + 5, l.given_y - 1, b.x2 - 5, bottom, STRIP_COLOUR);
}

void draw_statement(Figure figure, const FigureLayout& l) {
    const FigureTexts& t = shown_texts(figure);
    const int lines = static_cast<int>(t.statement.size());
    PanelBoxColours keep(true);
    // The statement stands in the middle of the panel.
    int widest = 0;
    for (const char* line : t.statement) widest = std::max(widest, text::text_width(line));
    const int x = PANEL_WIDTH + (max_x() - PANEL_WIDTH + 1 - widest) / 2;
    const int y = (l.y_layout - STATEMENT_STEP * (lines - 1) - 22) / 2;
    text::draw_text_lines_box({PANEL_WIDTH, 0, max_x(), l.y_layout}, x, y, lines,
                              t.statement.data(), STATEMENT_STEP, PANEL_STYLE, 0,
                              ui::display.panel_colour, 0);
}

void draw_position(Figure figure, int variant, int k, bool right) {
    const FigureDrawing& d = figure->drawing;
    parts::start_panel(right, parts::area_of(figure, right));
    if (d.draw_fixed_parts) d.draw_fixed_parts(figure, variant, right);
    if (d.draw_mechanism) d.draw_mechanism(figure, variant, k, right);
}

} // namespace

const FigureTexts& shown_texts(Figure figure) {
    if (platform::english())
        for (const EnglishTexts& e : english_texts)
            if (e.figure == figure) return *e.texts;
    return figure->texts;
}

const char* shown_final_extra(Figure figure, int variant) {
    if (platform::english())
        for (const EnglishTexts& e : english_texts)
            if (e.figure == figure && e.variant == variant)
                return final_given_extra(*e.texts, variant);
    return final_given_extra(shown_texts(figure), variant);
}

void set_english_texts(Figure figure, int variant, const FigureTexts* english) {
    // Every problem's texts are kept, in order: the first one still there is shown.
    english_texts.push_back({figure, variant, english});
}

void forget_english_texts(const FigureTexts* english) {
    std::erase_if(english_texts, [&](const EnglishTexts& e) { return e.texts == english; });
}

void show_page_layout(int y) {
    const int max_y = ui::display.max_y;
    if (ui::display.is_hercules) {
        video::fill_rect(0, 0, max_x(), max_y, 0);
        return;
    }
    video::set_draw_colour(0);
    video::hline(0, max_x(), 0);
    video::hline(0, max_x(), y);
    video::hline(0, max_x(), max_y);
    video::vline(319, 0, y + 1);
    video::fill_rect(1, 1, max_x() - 1, y - 1, ui::display.panel_colour);
    video::fill_rect(1, y + 2, max_x() - 1, max_y - 1, ui::display.panel_colour);
    // Not put back as they were: the layout leaves the dark edge colour 8 and the light 15.
    text::SenFona = true;
    video::frame_light_colour = ui::display.accent_colour;
    video::frame_dark_colour = 8;
    text::EligiKampon({0, y + 1, max_x(), max_y}, 0, y + 1, "", 7, 0, ui::display.panel_colour, 0);
    text::SenFona = false;
    video::frame_light_colour = 15;
}

void draw_figure_layout(Figure figure) {
    const FigureLayout& l = figure->layout;
    show_page_layout(l.y_layout);
    if (l.own_layout_line && !ui::display.is_hercules) {
        video::set_draw_colour(0);
        video::hline(0, max_x(), l.y_layout + 1);
    }
}

void draw_figure_frame(Figure figure, int variant, int frame, int n, bool& tables) {
    const FigureLayout& l = figure->layout;
    const FigureDrawing& d = figure->drawing;
    const FigureTexts& t = shown_texts(figure);
    if (tables) {
        if (d.tables.count > 0)
            figure->tables.allocate(d.tables.count, n, d.tables.blocks == TableShape::OWN);
        if (d.build_tables) d.build_tables(figure, variant, n);
        draw_figure_layout(figure);
        tables = false;
    }
    if (frame <= FRAME_START) {
        draw_given_panel(l, false, t.given_left, nullptr);
        draw_position(figure, variant, 0, false);
        if (d.draw_start_annotations) d.draw_start_annotations(figure, variant, false);
    }
    if (frame == FRAME_PROBLEM_PAGE) {
        draw_statement(figure, l);
        return;
    }
    const int k = std::min(frame, n);
    const bool final_frame = frame == n + 1;
    if (frame <= 1 || final_frame)
        draw_given_panel(l, true, final_frame ? t.given_right_final : t.given_right_start,
                         final_frame ? shown_final_extra(figure, variant) : nullptr);
    else
        blank_given_data(l);
    const Rect& a = l.right_area;
    video::fill_rect(a.x1, a.y1 + l.kept_rows, a.x2, a.y2 - l.kept_rows, parts::AREA_COLOUR);
    draw_position(figure, variant, k, true);
    if (frame == FRAME_START && d.draw_start_annotations)
        d.draw_start_annotations(figure, variant, true);
    if (final_frame && d.draw_final_annotations) d.draw_final_annotations(figure, variant, n);
}

void print_turn_labels() {
    parts::print_turn_labels();
}

void release_figure_tables(Figure figure) {
    const FigureDrawing& d = figure->drawing;
    if (d.release_tables) d.release_tables(figure);
    figure->tables.release();
}

} // namespace problems
