// The data form of the individual assignment driven by keys: the values typed and refused
// with their three messages, the underlined values, the neighbours of the fields, Home and
// End, Esc, help, the calculator over the introduction, the entry box over the entry area
// and the Ctrl+F10 that means nothing here.
#include "assignment/assignment_form.hpp"

#include "assignment/assignment_data.hpp"
#include "support/task_screens.hpp"
#include "support/test_video.hpp"

#include <cstdio>
#include <gtest/gtest.h>

using namespace assignment;
using namespace test_support;

namespace {

// Keys that select field n: Right walks the fields in their order.
std::string path_to(int n) {
    std::string keys = "Home";
    for (int i = 1; i < n; ++i) keys += " Right";
    return keys;
}

const std::string RUB_OUT = " BS BS BS BS BS BS BS BS ";

// The messages as the trace has them.
const std::string INTEGER = "Ошибка в записи целого числа";
const std::string REAL = "Ошибка в записи вещественного числа";
const std::string RANGE = "Значение вне допустимого диапазона";

class AssignmentForm : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
    static void start() {
        start_task_screens(false);
        reset_assignment_data();
    }
    // Runs the form on the keys; they must all be used.
    void run(const std::string& keys) {
        type_keys(keys);
        edit_assignment_data(form);
        EXPECT_TRUE(keys_to_type.empty()) << keys;
    }
    static std::vector<int> area(int x1, int y1, int x2, int y2) {
        std::vector<int> out;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) out.push_back(pixel(x, y));
        return out;
    }
    // An item's box on the screen: the form's origin is (centre x - 300, 20).
    static std::vector<int> item_area(int x1, int y1, int x2, int y2) {
        const int x = ui::display.centre_x - 300;
        return area(x + x1, 20 + y1, x + x2, 20 + y2);
    }
    ui::Panel form;
};

} // namespace

TEST_F(AssignmentForm, ValuesAcceptedAndRefused) {
    enum Outcome { ACCEPTED, RANGE_ERROR, INTEGER_ERROR, REAL_ERROR };
    struct Case {
        int field;
        const char* typed;
        Outcome outcome;
        double stored; // the typed value, or the one typed after the refusal
    };
    const std::vector<Case> cases = {
        {1, "6.5", INTEGER_ERROR, 7}, {1, "19", RANGE_ERROR, 7},      {1, "-1", RANGE_ERROR, 7},
        {1, "0", RANGE_ERROR, 7},     {1, "18", ACCEPTED, 18},        {1, "1", ACCEPTED, 1},
        {1, "+5", INTEGER_ERROR, 7},  {1, "32768", INTEGER_ERROR, 7}, {1, "", INTEGER_ERROR, 7},
        {2, "18", ACCEPTED, 18},      {2, "5.0", INTEGER_ERROR, 3},   {2, "19", RANGE_ERROR, 1},
        {3, "0", ACCEPTED, 0},        {3, "89", ACCEPTED, 89},        {3, "90", RANGE_ERROR, 45},
        {3, "9.5", ACCEPTED, 9.5},    {4, "-1", RANGE_ERROR, 0},      {4, "89.01", RANGE_ERROR, 89},
        {5, "41.5", ACCEPTED, 41.5},  {5, "41.51", RANGE_ERROR, 2},   {5, "0.009", RANGE_ERROR, 2},
        {5, "1e2", REAL_ERROR, 2},    {5, "0.01", ACCEPTED, 0.01},    {5, ".5", REAL_ERROR, 0.5},
        {6, "4.8", ACCEPTED, 4.8},    {6, "4.81", RANGE_ERROR, 1},    {6, "1,4", REAL_ERROR, 1.4},
        {7, "5.6", ACCEPTED, 5.6},    {7, "5.61", RANGE_ERROR, 1},    {8, "4.5", ACCEPTED, 4.5},
        {8, "4.51", RANGE_ERROR, 1},  {9, "3.3", ACCEPTED, 3.3},      {9, "3.31", RANGE_ERROR, 1},
        {9, "0.01", ACCEPTED, 0.01},  {9, "0.009", RANGE_ERROR, 1},   {9, "1.", REAL_ERROR, 1},
    };
    for (const Case& c : cases) {
        start();
        DrawnTexts drawn;
        std::string keys = path_to(c.field) + " Enter \"" + c.typed + "\" Enter";
        if (c.outcome != ACCEPTED) {
            char fallback[32];
            std::snprintf(fallback, sizeof fallback, "%g", c.stored);
            keys += RUB_OUT + "\"" + fallback + "\" Enter";
        }
        run(keys + " F10");
        EXPECT_EQ(assignment_field(c.field), c.stored) << c.field << " " << c.typed;
        EXPECT_EQ(drawn.count(INTEGER), c.outcome == INTEGER_ERROR ? 1 : 0) << c.typed;
        EXPECT_EQ(drawn.count(REAL), c.outcome == REAL_ERROR ? 1 : 0) << c.typed;
        EXPECT_EQ(drawn.count(RANGE), c.outcome == RANGE_ERROR ? 1 : 0) << c.typed;
        for (int n = 1; n <= ASSIGNMENT_FIELDS; ++n) {
            if (n == c.field) continue;
            EXPECT_EQ(assignment_field(n), ASSIGNMENT_BOUNDS[static_cast<size_t>(n)].default_value);
        }
    }
}

TEST_F(AssignmentForm, GroupNumbersKeepTheirIntegerForm) {
    run("Enter \"17\" Enter Right Enter \"2\" Enter F10");
    EXPECT_EQ(data.group_a, 17.0);
    EXPECT_EQ(data.a, 17);
    EXPECT_EQ(data.b, 2);
    EXPECT_EQ(group_number(5.5), 6); // plus 0.5, truncated
    EXPECT_EQ(group_number(5.49), 5);
}

TEST(AssignmentFields, Formatting) {
    EXPECT_EQ(format_assignment_field(1, 6), " #_6#_");
    EXPECT_EQ(format_assignment_field(2, 11), "#_11#_");
    EXPECT_EQ(format_assignment_field(3, 9), " #_9.00#_");
    EXPECT_EQ(format_assignment_field(5, 41.5), "#_41.50#_");
    EXPECT_EQ(format_assignment_field(6, 1.44), " #_1.44#_");
    EXPECT_EQ(format_assignment_field(9, 0.01), " #_0.01#_");
}

TEST_F(AssignmentForm, AcceptedValueShowsInItsItem) {
    std::string shown;
    at_key_waits({{4, [&] { shown = form.items[18].text.get(); }}});
    DrawnTexts drawn;
    run("Enter \"5\" Enter F10"); // the fourth wait is the one for F10
    EXPECT_EQ(shown, " #_5#_");
    EXPECT_EQ(drawn.count(" #_5#_"), 1);
    EXPECT_EQ(drawn.count(" #_6#_"), 1); // drawn once, with the form
    EXPECT_EQ(drawn.count("#_11#_"), 1);
    EXPECT_EQ(drawn.count(" #_9.00#_"), 1);
    EXPECT_EQ(data.a, 5);
}

TEST_F(AssignmentForm, TheEntryBoxStandsOverTheEntryArea) {
    // item 16: 330, 72, 506, 127; the typing field inset 22 left and right, 23 from the top
    // and 11 from the bottom
    std::vector<int> before, during, after;
    int field_colour = -1, outside = -1;
    const int x = ui::display.centre_x - 300;
    at_key_waits({{1, [&] { before = item_area(330, 72, 506, 127); }},
                  {2,
                   [&] {
                       during = item_area(330, 72, 506, 127);
                       field_colour = pixel(x + 330 + 30, 20 + 72 + 28);
                       outside = pixel(x + 330 + 5, 20 + 72 + 28);
                   }},
                  {4, [&] { after = item_area(330, 72, 506, 127); }}});
    run("Enter \"5\" Enter F10");
    EXPECT_NE(during, before);
    EXPECT_EQ(field_colour, 0);
    EXPECT_EQ(outside, ui::box_fill_colour);
    EXPECT_EQ(after, before);
}

TEST_F(AssignmentForm, EscGivesTheHighlightBackAndHelpReturns) {
    run("Right Esc Enter \"5\" Enter F1 End Enter Enter F10");
    EXPECT_EQ(data.group_b, 5.0); // the highlight came back to B at once
}

TEST_F(AssignmentForm, CtrlF10MeansNothing) {
    std::vector<int> before, after;
    at_key_waits(
        {{1, [&] { before = area(0, 0, 639, 349); }}, {2, [&] { after = area(0, 0, 639, 349); }}});
    run("C-F10 F10");
    EXPECT_EQ(after, before);
}

TEST_F(AssignmentForm, CalculatorOpensOverTheIntroduction) {
    std::vector<int> before, during, after;
    auto item10 = [&] { return item_area(49, 16, 550, 65); };
    at_key_waits({{1, [&] { before = item10(); }},
                  {2, [&] { during = item10(); }},
                  {4, [&] { after = item10(); }}});
    run("F2 Right Enter F10");
    EXPECT_NE(during, before); // the calculator stood there
    EXPECT_EQ(after, before);
}

TEST_F(AssignmentForm, EveryMoveOfTheNeighbourTable) {
    // Left, Up, Right and Down of items 1..9
    const int table[4][9] = {
        {1, 1, 3, 3, 4, 6, 6, 8, 8},
        {1, 2, 1, 2, 2, 3, 5, 6, 7},
        {2, 3, 4, 5, 6, 7, 8, 9, 1},
        {3, 4, 6, 6, 7, 8, 9, 1, 2},
    };
    const char* keys[4] = {"Left", "Up", "Right", "Down"};
    for (int item = 1; item <= 9; ++item)
        for (int d = 0; d < 4; ++d) {
            start();
            int seen = 0;
            on_key_wait = [&] { seen = form.current; };
            run(path_to(item) + " " + keys[d] + " F10");
            EXPECT_EQ(seen, table[d][item - 1]) << item << " " << keys[d];
        }
    for (const auto& [keys_typed, expected] :
         std::vector<std::pair<std::string, int>>{{"End", 9}, {"End Home", 1}, {"Down End", 9}}) {
        start();
        int seen = 0;
        on_key_wait = [&] { seen = form.current; };
        run(keys_typed + " F10");
        EXPECT_EQ(seen, expected) << keys_typed;
    }
}
