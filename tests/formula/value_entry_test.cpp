// The value entry on its own, as the data forms call it: integers and real numbers, the
// bounds, the two kinds of message box.
#include "formula/value_entry.hpp"

#include "support/task_screens.hpp"
#include "text/markup.hpp"
#include "video/raster.hpp"

#include <gtest/gtest.h>

using namespace formula;
using namespace test_support;

namespace {

// The entry area of the individual assignment's form: item 16 at the origin (19, 20).
constexpr int ENTRY_X1 = 19 + 330, ENTRY_Y1 = 20 + 72, ENTRY_X2 = 19 + 506, ENTRY_Y2 = 20 + 127;

class ValueEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        start_task_screens(false);
        video::fill_rect(0, 0, 639, 349, 6); // the form behind
    }
    double enter(const std::string& keys, NumberKind kind, double lower, double upper,
                 int half_width = MESSAGES_FITTED) {
        type_keys(keys);
        const double v =
            enter_value({ENTRY_X1, ENTRY_Y1, ENTRY_X2, ENTRY_Y2, lower, upper, kind, half_width});
        EXPECT_TRUE(keys_to_type.empty()) << keys;
        return v;
    }
};

const std::string INTEGER_ERROR = "Ошибка в записи целого числа"; // as the trace has it
const std::string RANGE_ERROR = "Значение вне допустимого диапазона";

} // namespace

TEST_F(ValueEntryTest, IntegersOfTheAssignment) {
    struct Case {
        const char* keys;
        double value;
        int integer_errors, range_errors;
    };
    const std::vector<Case> cases = {
        {"\"6\" Enter", 6, 0, 0},
        {"\"18\" Esc", 18, 0, 0}, // Esc ends the typing as Enter does
        {"\"6.5\" Enter BS BS \"\" Enter", 6, 1, 0},
        {"\"19\" Enter BS \"1\" Enter", 11, 0, 1},
        {"\"0\" Enter BS \"-1\" Enter BS BS \"1\" Enter", 1, 0, 1},
        {"\"x\" Enter \"\" Enter BS \"32768\" Enter BS BS BS BS BS \"2\" Enter", 2, 1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        DrawnTexts drawn;
        EXPECT_EQ(enter(c.keys, NumberKind::Integer, 1, 18), c.value) << c.keys;
        EXPECT_EQ(drawn.count(INTEGER_ERROR), c.integer_errors) << c.keys;
        EXPECT_EQ(drawn.count(RANGE_ERROR), c.range_errors) << c.keys;
        EXPECT_EQ(drawn.count("Вводите значение^2:"), 1);
    }
}

TEST_F(ValueEntryTest, RealNumbersAndTheirBounds) {
    EXPECT_EQ(enter("\"0.01\" Enter", NumberKind::Real, 0.01, 41.5), 0.01);
    EXPECT_EQ(enter("\"41.5\" Enter", NumberKind::Real, 0.01, 41.5), 41.5);
    DrawnTexts drawn;
    EXPECT_EQ(enter("\"41.51\" Enter BS \"\" Enter", NumberKind::Real, 0.01, 41.5), 41.5);
    EXPECT_EQ(drawn.count(RANGE_ERROR), 1);
}

TEST_F(ValueEntryTest, MessageBoxesFittedOrFixed) {
    // fitted: from centre x - w/2 - 20 to the mirror point, y 20..54
    int fill_left = -1, fill_right = -1;
    auto measure = [&] {
        fill_left = fill_right = -1;
        for (int x = 0; x < 640; ++x)
            if (pixel(x, 37) != 6) {
                if (fill_left < 0) fill_left = x;
                fill_right = x;
            }
    };
    int waits = 0;
    on_key_wait = [&] {
        if (++waits == 3) measure(); // after "x" and Enter
    };
    enter("\"x\" Enter BS \"5\" Enter", NumberKind::Integer, 1, 18);
    const int w = text::text_width(ui::integer_error_text);
    EXPECT_EQ(fill_left, 319 - w / 2 - 20);
    EXPECT_EQ(fill_right, 639 - (319 - w / 2 - 20));

    // fixed: centre x - 160 .. centre x + 160, the range form's
    SetUp();
    waits = 0;
    on_key_wait = [&] {
        if (++waits == 3) measure();
    };
    enter("\"9\" Enter BS \"5\" Enter", NumberKind::Real, 1, 8, 160);
    EXPECT_EQ(fill_left, 319 - 160);
    EXPECT_EQ(fill_right, 319 + 160);
}
