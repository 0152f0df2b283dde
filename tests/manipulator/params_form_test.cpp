// The parameter form driven by keys: the values typed and refused, the two messages, the
// neighbours of its fields, help and the calculator, and the range form of the varied
// coordinate of D.
#include "manipulator/params_form.hpp"

#include "manipulator/d_range.hpp"
#include "support/task_screens.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"

#include <gtest/gtest.h>

using namespace manipulator;
using namespace test_support;
using namespace text::literals;

namespace {

// Keys that select field n from anywhere, along the form's neighbours.
std::string path_to(int n) {
    static const char* const PATHS[15] = {
        "",
        "Home",
        "Home Down",
        "Home Down Down",
        "Home Right",
        "Home Right Right",
        "Home Right Right Right",
        "Home Right Down",
        "Home Right Down Right",
        "Home Right Down Right Right",
        "Home Right Down Right Right Right",
        "Home Down Down Down Right",
        "Home Down Down Down Right Right",
        "Home Down Down Down",
        "End",
    };
    return PATHS[n];
}

const std::string RUB_OUT = " BS BS BS BS BS BS BS BS BS BS ";

const std::string SYNTAX = "Ошибка в записи вещественного числа"; // as the trace has it
const std::string RANGE = "Значение вне допустимого диапазона";

class ParamsForm : public ::testing::Test {
  protected:
    void SetUp() override { start_task_screens(false); }
    // Runs the form on the keys; they must all be used.
    void run(const std::string& keys) {
        type_keys(keys);
        edit_manipulator_params(form);
        EXPECT_TRUE(keys_to_type.empty()) << keys;
    }
    // Pixels of a rectangle of the screen, row by row.
    static std::vector<int> area(int x1, int y1, int x2, int y2) {
        std::vector<int> out;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) out.push_back(pixel(x, y));
        return out;
    }
    ui::Panel form;
};

} // namespace

TEST_F(ParamsForm, ValuesAcceptedAndRefused) {
    enum Outcome { ACCEPTED, RANGE_ERROR, SYNTAX_ERROR };
    struct Case {
        int field;
        const char* typed;
        Outcome outcome;
        double stored; // the typed value, or the one typed after the refusal
    };
    const std::vector<Case> cases = {
        {1, "1.4", ACCEPTED, 1.4},         {1, "1.41", RANGE_ERROR, 1.0},
        {1, "0.37", ACCEPTED, 0.37},       {1, "0.369", RANGE_ERROR, 1.0},
        {1, "1.", SYNTAX_ERROR, 1.0},      {1, ".5", SYNTAX_ERROR, 1.0},
        {1, "1e2", SYNTAX_ERROR, 1.0},     {1, "+1", SYNTAX_ERROR, 1.0},
        {1, "1,4", SYNTAX_ERROR, 1.0},     {1, "", SYNTAX_ERROR, 1.0},
        {13, "0.009", ACCEPTED, 0.009},    {13, "0.059", ACCEPTED, 0.059},
        {13, "0.0089", RANGE_ERROR, 0.03}, {13, "0.0591", RANGE_ERROR, 0.03},
        {4, "0.05", ACCEPTED, 0.05},       {5, "6.2", ACCEPTED, 6.2},
        {4, "0.049", RANGE_ERROR, 1.0},    {6, "6.21", RANGE_ERROR, 1.0},
        {11, "-2", ACCEPTED, -2.0},        {12, "2", ACCEPTED, 2.0},
        {11, "-2.01", RANGE_ERROR, 0.0},   {12, "2.5", RANGE_ERROR, 0.0},
        {7, "-5", ACCEPTED, -5.0},         {10, "5", ACCEPTED, 5.0},
        {9, "5.1", RANGE_ERROR, 0.0},      {8, "-5.000", ACCEPTED, -5.0},
        {14, "1", ACCEPTED, 1.0},          {14, "0.99", RANGE_ERROR, 1.5},
        {2, "-0", RANGE_ERROR, 1.0},       {3, "1.400", ACCEPTED, 1.4},
    };
    for (const Case& c : cases) {
        start_task_screens(false);
        DrawnTexts drawn;
        std::string keys = path_to(c.field) + " Enter \"" + c.typed + "\" Enter";
        if (c.outcome != ACCEPTED) {
            char fallback[32];
            std::snprintf(fallback, sizeof fallback, "%g", c.stored);
            keys += RUB_OUT + "\"" + fallback + "\" Enter";
        }
        run(keys + " F10");
        EXPECT_EQ(param_field(c.field), c.stored) << c.field << " " << c.typed;
        EXPECT_EQ(drawn.count(SYNTAX), c.outcome == SYNTAX_ERROR ? 1 : 0) << c.typed;
        EXPECT_EQ(drawn.count(RANGE), c.outcome == RANGE_ERROR ? 1 : 0) << c.typed;
        for (int n = 1; n <= 14; ++n)
            if (n != c.field) {
                EXPECT_EQ(param_field(n), task::PARAM_BOUNDS[static_cast<size_t>(n)].default_value);
            }
    }
}

TEST_F(ParamsForm, AcceptedValueShowsInItsItem) {
    std::string shown;
    at_key_waits({{6, [&] { shown = form.items[25].text.get(); }}});
    DrawnTexts drawn;
    run("Enter \"1.4\" Enter F10"); // the sixth wait is the one for F10
    EXPECT_EQ(shown, "#_1.400#_");
    EXPECT_EQ(drawn.count("#_1.400#_"), 1);
    EXPECT_EQ(drawn.count("#_0.953#_"), 1); // drawn once, with the form
}

TEST_F(ParamsForm, TauSetsTheSampleStep) {
    run("End Enter \"2\" Enter F10");
    EXPECT_EQ(params.tau, 2.0);
    EXPECT_DOUBLE_EQ(params.sample_step, 0.02);
}

TEST_F(ParamsForm, AtMostOneMessageOnTheScreen) {
    // the message row: y 20..54 across the screen
    std::vector<int> before, syntax, syntax_again, range, after;
    auto row = [] { return area(0, 20, 639, 54); };
    // A typed text waits once for each of its characters. A marker painted into the first
    // box shows whether the second error of the same kind draws it again.
    const int marker_x = 319, marker_y = 50;
    at_key_waits({{2, [&] { before = row(); }},
                  {4,
                   [&] {
                       syntax = row();
                       paint(marker_x, marker_y, marker_x, marker_y, 4);
                   }},
                  {5, [&] { syntax_again = row(); }},
                  {8, [&] { range = row(); }},
                  {11, [&] { after = row(); }}});
    DrawnTexts drawn;
    run("Enter \"x\" Enter Enter BS \"9\" Enter BS \"1\" Enter F10");
    EXPECT_EQ(drawn.count(SYNTAX), 1);
    EXPECT_EQ(drawn.count(RANGE), 1);
    syntax[static_cast<size_t>((marker_y - 20) * 640 + marker_x)] = 4;
    EXPECT_EQ(syntax_again, syntax); // the same error again: the box is untouched
    EXPECT_NE(syntax, before);
    EXPECT_NE(range, syntax);
    EXPECT_EQ(after, before); // a valid number puts the screen back
    // The range message's box replaced the first one: outside its columns the row is as
    // before the entry.
    const int w = text::text_width(ui::range_error_text);
    const int left = 319 - w / 2 - 20, right = 639 - left;
    for (int y = 0; y <= 34; ++y)
        for (int x = 0; x < 640; ++x)
            if (x < left || x > right) {
                ASSERT_EQ(range[static_cast<size_t>(y * 640 + x)],
                          before[static_cast<size_t>(y * 640 + x)])
                    << x << "," << y + 20;
            }
    EXPECT_EQ(range[static_cast<size_t>(17 * 640 + left + 12)], 10); // the box's fill
    EXPECT_EQ(range[static_cast<size_t>(17 * 640 + right - 12)], 10);
    EXPECT_EQ(params.r1, 1.0);
}

TEST_F(ParamsForm, HelpDuringTheEntryKeepsTheText) {
    run("Enter \"1.\" F1 End Enter Enter \"3\" Enter F10");
    EXPECT_EQ(params.r1, 1.3);
}

TEST_F(ParamsForm, EscGivesTheHighlightBack) {
    run("Esc Down Enter \"0.5\" Enter F10");
    EXPECT_EQ(params.r2, 0.5);
}

TEST_F(ParamsForm, CalculatorLeavesItsItemAsItWas) {
    const int x = ui::display.centre_x - 300;
    std::vector<int> before, during, after;
    auto item15 = [&] { return area(x + 49, 16, x + 550, 65); };
    at_key_waits({{1, [&] { before = item15(); }},
                  {2, [&] { during = item15(); }},
                  {4, [&] { after = item15(); }}});
    run("F2 Right Enter F10");
    EXPECT_NE(during, before); // the calculator stood there
    EXPECT_EQ(after, before);
}

TEST_F(ParamsForm, TheCalculatorReadsTheFormsValues) {
    // the value table holds something else, as a problem run may leave it
    for (size_t slot = task::SLOT_R1; slot <= task::SLOT_PHI3; ++slot)
        task::task_values[slot] = 100;
    DrawnTexts drawn;
    // r1 typed, then r1 + phi3 in the calculator: 1.2 + 2.87
    run("Enter \"1.2\" Enter F2 Enter \"r\" Down \"1\" Up \"+\" F3 \"f\" Down \"3\" Up Enter \"y\" "
        "Enter Right Enter F10");
    EXPECT_EQ(drawn.count("4.07000"), 1);
    EXPECT_EQ(params.r1, 1.2);
}

TEST_F(ParamsForm, EveryMoveOfTheNeighbourTable) {
    // Left, Up, Right and Down of items 1..14
    const int table[4][14] = {
        {1, 2, 3, 1, 4, 5, 3, 7, 13, 9, 13, 11, 13, 14},
        {1, 1, 2, 4, 5, 6, 4, 6, 7, 8, 9, 10, 3, 13},
        {4, 4, 7, 5, 6, 7, 8, 9, 10, 11, 12, 14, 11, 14},
        {2, 3, 13, 7, 8, 8, 9, 10, 11, 12, 14, 14, 14, 4},
    };
    const char* keys[4] = {"Left", "Up", "Right", "Down"};
    for (int item = 1; item <= 14; ++item)
        for (int d = 0; d < 4; ++d) {
            start_task_screens(false);
            int seen = 0;
            on_key_wait = [&] { seen = form.current; };
            run(path_to(item) + " " + keys[d] + " F10");
            EXPECT_EQ(seen, table[d][item - 1]) << item << " " << keys[d];
        }
}

TEST_F(ParamsForm, RangeOfTheVariedCoordinate) {
    // varied_x set, x_D0 -0.748: the bounds become -4.748 and 3.252
    run("C-F10 Enter \"-1\" Enter Right Enter \"0\" Enter Right Enter " + path_to(9) +
        " Enter \"4.5\" Enter" + RUB_OUT + "\"3.252\" Enter F10");
    EXPECT_TRUE(d_range_active);
    EXPECT_EQ(d_ranges[0].lower, -1.0);
    EXPECT_EQ(d_ranges[0].upper, 0.0);
    EXPECT_DOUBLE_EQ(d_ranges[0].lower_min, -4.748);
    EXPECT_DOUBLE_EQ(d_ranges[0].upper_max, 3.252);
    EXPECT_EQ(params.x_D0, 3.252);

    // the range stays active: -4.748 is accepted, -4.75 refused
    DrawnTexts drawn;
    run(path_to(9) + " Enter \"-4.75\" Enter" + RUB_OUT + "\"-4.748\" Enter F10");
    EXPECT_EQ(drawn.count(RANGE), 1);
    EXPECT_EQ(params.x_D0, -4.748);
    EXPECT_EQ(params.y_D0, -0.5); // the other coordinate keeps the ordinary bounds
}

TEST_F(ParamsForm, RangeBoundsAroundTheCoordinate) {
    // lower within lower_min..v, upper within v..upper_max; the fixed message box
    DrawnTexts drawn;
    std::vector<int> message;
    at_key_waits({{8, [&] { message = area(0, 20, 639, 54); }}});
    run("C-F10 Enter \"-0.7\" Enter" + RUB_OUT + "\"-0.8\" Enter Right Enter \"-0.8\" Enter" +
        RUB_OUT + "\"-0.7\" Enter Right Enter F10");
    EXPECT_EQ(drawn.count(RANGE), 2);
    EXPECT_EQ(drawn.count("#_-0.80000#_"), 1);
    EXPECT_EQ(drawn.count("#_-0.70000#_"), 1);
    EXPECT_TRUE(d_range_active);
    // the range form's messages span centre x -160 .. +160
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message[static_cast<size_t>(17 * 640 + 319 - 160 + 12)], 10);
    EXPECT_EQ(message[static_cast<size_t>(17 * 640 + 319 + 160 - 12)], 10);
    EXPECT_NE(message[static_cast<size_t>(17 * 640 + 319 - 160 - 2)], 10);
    EXPECT_NE(message[static_cast<size_t>(17 * 640 + 319 + 160 + 2)], 10);
}

TEST_F(ParamsForm, RangeClosedUneditedStaysInactive) {
    run("C-F10 Left Enter F10"); // Left from the first entry: the way out
    EXPECT_FALSE(d_range_active);
    EXPECT_EQ(d_ranges[0].lower, d_ranges[0].upper);
    // the next opening starts from the coordinate as it is then
    run(path_to(9) + " Enter \"1\" Enter C-F10 Right Right Enter F10");
    EXPECT_EQ(d_ranges[0].lower_min, -3.0);
    EXPECT_EQ(d_ranges[0].upper_max, 5.0);
    EXPECT_FALSE(d_range_active);
}

TEST_F(ParamsForm, RangesOpenedAgainCannotWalkTheCoordinateAway) {
    // x_D0 taken to 5 and then to 9 by a range, the range closed empty at 9: a new range
    // from there reaches down to 5 but no higher than 9, the widest a data file takes.
    run(path_to(9) + " Enter \"5\" Enter C-F10 Right Enter \"9\" Enter Right Enter " + path_to(9) +
        " Enter \"9\" Enter F10");
    EXPECT_TRUE(d_range_active);
    EXPECT_EQ(params.x_D0, 9.0);
    run("C-F10 Enter \"9\" Enter Right Right Enter F10"); // lower = upper: closed empty
    EXPECT_FALSE(d_range_active);
    run("C-F10 Right Enter \"9.5\" Enter" + RUB_OUT + "\"9\" Enter Right Enter F10");
    EXPECT_EQ(d_ranges[0].lower_min, 5.0);
    EXPECT_EQ(d_ranges[0].upper_max, 9.0);
    EXPECT_EQ(d_ranges[0].upper, 9.0);
}

TEST_F(ParamsForm, RangeOfYWhenTheLayoutVariesY) {
    current_layout.varied_x = 0;
    DrawnTexts drawn;
    run("C-F10 Enter \"-1\" Enter Right Right Enter F10");
    EXPECT_GT(drawn.count("y#<D#=(0)#>нижн#=^5="), 0);
    EXPECT_GT(drawn.count(" y#<D#=(0)#>верх#=^5="), 0);
    EXPECT_EQ(drawn.count("x#<D#=(0)#>"), 0);
    EXPECT_DOUBLE_EQ(d_ranges[1].lower_min, -4.5);
    EXPECT_DOUBLE_EQ(d_ranges[1].upper_max, 3.5);
    EXPECT_EQ(d_ranges[1].lower, -1.0);
    EXPECT_TRUE(d_range_active);
    EXPECT_EQ(d_ranges[0].lower_min, 0.0); // the range of x_D0 is untouched
    // now y_D0 takes -4.5 .. 3.5, x_D0 its ordinary bounds
    run(path_to(10) + " Enter \"3.6\" Enter" + RUB_OUT + "\"3.5\" Enter " + path_to(9) +
        " Enter \"5\" Enter F10");
    EXPECT_EQ(params.y_D0, 3.5);
    EXPECT_EQ(params.x_D0, 5.0);
}

TEST_F(ParamsForm, CalculatorFromTheRangeForm) {
    DrawnTexts drawn;
    run("C-F10 F2 Right Enter Right Right Enter F10");
    EXPECT_EQ(drawn.count("^rКАЛЬКУЛЯТОР^D приветствует Вас^3!"), 1);
    EXPECT_FALSE(d_range_active);
}

TEST(ParamsFormat, ThreeDecimalsUnderlined) {
    EXPECT_EQ(format_param_field(0.953), "#_0.953#_");
    EXPECT_EQ(format_param_field(-1.113), "#_-1.113#_");
    EXPECT_EQ(format_param_field(2), "#_2.000#_");
}

TEST(ParamsFormHercules, EntryAndRange) {
    start_task_screens(true);
    DrawnTexts drawn;
    type_keys("End Enter \"3\" Enter BS \"1.5\" Enter C-F10 Right Enter \"0\" Enter Right Enter "
              "F10");
    ui::Panel form;
    edit_manipulator_params(form);
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(params.tau, 1.5);
    EXPECT_DOUBLE_EQ(params.sample_step, 0.015);
    EXPECT_EQ(drawn.count("Значение вне допустимого диапазона"), 1);
    EXPECT_TRUE(d_range_active);
    EXPECT_EQ(d_ranges[0].upper, 0.0);
}
