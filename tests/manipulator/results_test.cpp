// The results of a run: the animation leaves no trail on either page, the questions and
// their paths, the table's cells, the texts of the graph menu, and a run whose formulas
// give no numbers carried through the animation, the graphs and the table.
#include "manipulator/results.hpp"

#include "manipulator/animation.hpp"
#include "manipulator/chart.hpp"
#include "manipulator/task.hpp"
#include "platform/cp866.hpp"
#include "support/english_screens.hpp"
#include "support/simulation_run.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/panels.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace manipulator;
using namespace test_support;
using namespace text::literals;

namespace {

// The colours of one page inside the animation window, above the question box.
std::vector<int> window_pixels(int page, bool skip_support) {
    const text::Box& in = ui::animation_window.inner;
    const int last_row = ui::animation_window.frame.y2 - 23;
    const int ox = pivot_position.x, oy = pivot_position.y;
    std::vector<int> out;
    for (int y = in.y1; y <= std::min<int>(in.y2, last_row); ++y)
        for (int x = in.x1; x <= in.x2; ++x) {
            const bool support = x >= ox - 11 && x <= ox + 11 && y >= oy && y <= oy + 15;
            if (skip_support && support) {
                out.push_back(-1);
                continue;
            }
            out.push_back(video::vs.is_hercules ? platform::herc_pixel(page, x, y)
                                                : platform::ega_pixel(page, x, y));
        }
    return out;
}

// Draws the picture of sample j again on the page, in the frames' modes: what is left is
// what the page held besides that picture.
void erase_picture(int page, int j) {
    video::VideoState& vs = video::vs;
    const video::VideoState saved = vs;
    const text::Box& in = ui::animation_window.inner;
    vs.clip_left = static_cast<int16_t>(in.x1);
    vs.clip_top = static_cast<int16_t>(in.y1);
    vs.clip_right = static_cast<int16_t>(in.x2);
    vs.clip_bottom = static_cast<int16_t>(in.y2);
    if (vs.is_hercules) vs.write_mode = video::WRITE_XOR;
    video::select_draw_page(page);
    draw_animation_pass(j, true);
    vs = saved;
    video::select_draw_page(saved.draw_page);
}

class Results : public ::testing::TestWithParam<bool> {
  protected:
    bool herc() const { return GetParam(); }
};

} // namespace

TEST_P(Results, NoTrailAfterTheLastFrame) {
    start_demonstration(herc());
    simulate_motion(params, control_program);
    std::vector<int> scene;
    bool checked = false;
    at_key_waits({{1, [&] { scene = window_pixels(1, !herc()); }}, // page 1: the scene alone
                  {2, [&] {
                       // the first question: page 0 holds frame 100 and page 1 frame 99
                       EXPECT_EQ(bgi::getvisualpage(), 0);
                       erase_picture(0, 100);
                       erase_picture(1, 99);
                       EXPECT_EQ(window_pixels(0, !herc()), scene);
                       EXPECT_EQ(window_pixels(1, !herc()), scene);
                       checked = true;
                   }}});
    type_keys("\"x\" \"n\" \"n\"");
    show_simulation_results();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(keys_to_type.empty());
    // afterwards: all planes, page 0 drawn to and shown, help on again, images released
    EXPECT_EQ(platform::ega.seq[platform::SEQ_MAP_MASK] & 15, 15);
    EXPECT_EQ(video::vs.draw_page, 0);
    EXPECT_EQ(video::vs.clip_right, video::vs.max_x);
    EXPECT_EQ(video::vs.write_mode, 0);
    EXPECT_TRUE(ui::help_key_enabled);
}

TEST_P(Results, PausesBetweenFramesOnEgaOnly) {
    start_demonstration(herc());
    simulate_motion(params, control_program);
    type_keys("\"x\" \"n\" \"n\"");
    const int slept_before = slept_ms;
    show_simulation_results();
    EXPECT_EQ(slept_ms - slept_before, herc() ? 0 : ANIMATION_FRAMES * 100);
}

TEST_P(Results, HelpIsOffDuringTheAnimation) {
    start_demonstration(herc());
    simulate_motion(params, control_program);
    bool help_off = false;
    at_key_waits({{2, [&] { help_off = !ui::help_key_enabled; }}});
    type_keys("\"x\" F1 \"n\" \"n\""); // F1 at the question is ignored
    show_simulation_results();
    EXPECT_TRUE(help_off);
    EXPECT_TRUE(keys_to_type.empty());
}

TEST_P(Results, QuestionsAndTheirBoxes) {
    start_demonstration(herc());
    simulate_motion(params, control_program);
    DrawnTexts texts;
    type_keys("\"x\" \"n\" \"y\" \"x\""); // no graphs, yes numbers, the table, a key
    show_simulation_results();
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(texts.count("Хотите ли Вы строить графики^3?"), 1);
    EXPECT_EQ(texts.count("Интересуют ли Вас численные результаты^3?"), 1);
    EXPECT_EQ(texts.count("Численные результаты моделирования.^12Вариант 31"), 1);
    EXPECT_EQ(video::vs.overlay_active, 0); // the table put the palette back
}

TEST_P(Results, NumbersWithoutNumbersLeavesTheResultsAtOnce) {
    start_demonstration(herc());
    simulate_motion(params, control_program);
    DrawnTexts texts;
    type_keys("\"x\" \"n\" \"n\"");
    show_simulation_results();
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(texts.count("Численные результаты моделирования"), 0);
}

TEST_P(Results, FrameZeroOfVariant7StaysInsideTheWindow) {
    // Variant 7 with its defaults: a link of frame 0 reaches past the window's left edge
    // on EGA, and is cut there; outside the inner rectangle page 0 (frame 0 over the scene)
    // holds what page 1 (the scene alone) does, but for the key box under the window.
    ASSERT_TRUE(start_variant(herc(), 7, {"#w#<1z#==0", "#w#<2z#==0", "#w#<3z#==0", "v#<Cx#==0"}));
    simulate_motion(params, control_program);
    const text::Box& in = ui::animation_window.inner;
    const int box_top = ui::animation_window.frame.y2 - 22;
    int outside = -1, at_left_edge = 0;
    at_key_waits({{1, [&] {
                       const auto page_pixel = [&](int page, int x, int y) {
                           return herc() ? platform::herc_pixel(page, x, y)
                                         : platform::ega_pixel(page, x, y);
                       };
                       outside = 0;
                       for (int y = 0; y < box_top; ++y)
                           for (int x = 0; x <= video::vs.max_x; ++x) {
                               const bool inside =
                                   x >= in.x1 && x <= in.x2 && y >= in.y1 && y <= in.y2;
                               if (!inside && page_pixel(0, x, y) != page_pixel(1, x, y)) ++outside;
                           }
                       for (int y = in.y1; y <= in.y2; ++y)
                           at_left_edge += page_pixel(0, in.x1, y) != page_pixel(1, in.x1, y);
                       review_picture(std::string("variant7_frame0_") +
                                      (herc() ? "hercules" : "ega") + ".png");
                   }}});
    type_keys("\"x\" \"n\" \"n\"");
    show_simulation_results();
    EXPECT_EQ(outside, 0);
    if (!herc()) {
        EXPECT_GT(at_left_edge, 0); // the link is there, up to the edge
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, Results, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });

TEST(ResultsTable, Cells) {
    EXPECT_EQ(format_table_cell(0, "%#6.3lf"), "0.0  ");
    EXPECT_EQ(format_table_cell(-0.0, "%#6.3lf"), "0.0  ");
    EXPECT_EQ(format_table_cell(-1.113, "%#6.3lf"), "-1.113");
    EXPECT_EQ(format_table_cell(0.8, "%#6.3lf"), " 0.800");
    EXPECT_EQ(format_table_cell(0.0113, "%#4.3lf"), "0.011");
    EXPECT_EQ(format_table_cell(999.9994, "%#6.3lf"), "999.999");
    EXPECT_EQ(format_table_cell(-999.9994, "%#6.3lf"), "*******");
    EXPECT_EQ(format_table_cell(12345.6, "%#6.3lf"), "*******"); // five digits before the point
    EXPECT_EQ(format_table_cell(NAN, "%#6.3lf"), "*******");
    EXPECT_EQ(format_table_cell(-INFINITY, "%#6.3lf"), "*******");
}

TEST(ResultsTexts, GraphMenuEntriesReadAsOneSentence) {
    start_demonstration(false);
    const GraphTexts g = graph_texts(0);
    EXPECT_EQ(g.entry, std::string("^bП^Dостроить график зависимости  ^b#w#<1z#=(t)"_cp));
    EXPECT_EQ(g.title, std::string("#w#<1z#=, с#>-1"_cp));
    EXPECT_EQ(g.caption, std::string("График зависимости  ^D#w#<1z#=(t).^12Вариант 31"_cp));
    EXPECT_EQ(graph_texts(3).title, std::string("v#<Cx#=, м/с"_cp));
    current_layout.guide_kind = 5; // along y
    EXPECT_EQ(graph_texts(3).entry,
              std::string("^bП^Dостроить график зависимости  ^bv#<Cy#=(t)"_cp));
}

TEST(ResultsTexts, TheEnglishEntriesReadAsOneSentenceToo) {
    start_demonstration(false);
    const EnglishScreens english;
    const std::string label = ui::variant_label.get();
    const GraphTexts g = graph_texts(0);
    EXPECT_EQ(g.entry, "^bP^Dlot the graph of ^b#w#<1z#=(t)");
    EXPECT_EQ(g.title, "#w#<1z#=, s#>-1");
    EXPECT_EQ(g.caption, "Graph of ^D#w#<1z#=(t).^12" + label);
    EXPECT_EQ(g.caption_half_width, text::text_width(g.caption.c_str()) / 2);
    EXPECT_EQ(graph_texts(3).title, "v#<Cx#=, m/s");
    current_layout.guide_kind = 5; // along y
    EXPECT_EQ(graph_texts(3).entry, "^bP^Dlot the graph of ^bv#<Cy#=(t)");
}

TEST(ResultsGraphs, MenuPlotsEachGraphAndMovesOn) {
    start_demonstration(false);
    simulate_motion(params, control_program);
    DrawnTexts texts;
    // entry 1, then Enter on the entry that follows each graph; Esc and Right in between
    type_keys("Enter \"x\" Enter \"x\" Esc Right Enter \"x\" Enter \"x\" Enter");
    show_graph_menu();
    EXPECT_TRUE(keys_to_type.empty());
    for (int k = 0; k < 4; ++k) {
        const std::string caption = platform::cp866_to_utf8(graph_texts(k).caption);
        EXPECT_EQ(texts.count(caption), 1) << k;
    }
    EXPECT_EQ(video::vs.overlay_active, 0);
}

TEST(ResultsGraphs, TimeAxisAndValueRange) {
    start_demonstration(false);
    simulate_motion(params, control_program);
    type_keys("\"x\"");
    plot_result_graph(2); // omega3z: from 8.14 down to about -2.2
    EXPECT_EQ(chart.columns, 469);
    EXPECT_EQ(chart.x.scale.tick_count, 12);
    const double low = chart.y.scale.origin - chart.y.scale.origin_tick * chart.y.scale.step;
    const double high = chart.y.scale.origin +
                        (chart.y.scale.tick_count - chart.y.scale.origin_tick) * chart.y.scale.step;
    for (const Sample& s : simulation_record.samples) {
        EXPECT_LE(low, s.results[OMEGA3]);
        EXPECT_GE(high, s.results[OMEGA3]);
    }
    EXPECT_EQ(chart.next_column, 469); // every column plotted
}

TEST(ResultsNotFinite, ThroughAnimationGraphsAndTable) {
    for (bool herc : {false, true}) {
        ASSERT_TRUE(start_variant(
            herc, 1,
            {"#w#<1z#==v#<Mx#=/0", "#w#<2z#==sqrt(-1)", "#w#<3z#==ln0", "v#<Cx#==#w#<1z#="}));
        simulate_motion(params, control_program);
        DrawnTexts texts;
        type_keys("\"x\" \"y\" Enter \"x\" Enter \"x\" Enter \"x\" Enter \"x\" Enter \"y\" \"x\"");
        show_simulation_results();
        EXPECT_TRUE(keys_to_type.empty());
        EXPECT_EQ(texts.count("nan"), 0);
        EXPECT_EQ(texts.count("inf"), 0);
        EXPECT_GE(texts.count("*******"), 10);
        EXPECT_EQ(texts.count("График зависимости  ^Dv#<Cx#=(t).^12Вариант 1"), 1);
    }
}
