// The strict number readers of the forms.
#include "formula/editor.hpp"

#include <gtest/gtest.h>

using formula::text_to_int;
using formula::text_to_number;

TEST(NumberReaders, Integers) {
    struct Case {
        const char* text;
        int ok, value;
    };
    // A minus sign and leading zeros are accepted; a plus, blanks, a fraction or a magnitude over
    // 32767 are refused.
    const Case cases[] = {
        {"0", 1, 0},     {"-32767", 1, -32767}, {"32767", 1, 32767},   {"007", 1, 7},
        {"32768", 0, 0}, {"+5", 0, 0},          {"5 ", 0, 0},          {"", 0, 0},
        {"-", 0, 0},     {"1.0", 0, 0},         {"99999999999", 0, 0}, {" 5", 0, 0}};
    for (const Case& c : cases) {
        // No case expects 123, so a reader that left v alone on refused text would fail: refusal
        // has to store 0.
        int v = 123;
        EXPECT_EQ(text_to_int(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(NumberReaders, Reals) {
    struct Case {
        const char* text;
        int ok;
        double value;
    };
    // A decimal point needs digits on both sides. The accepted values are exact in binary, so they
    // can be compared without a tolerance.
    const Case cases[] = {{"0.5", 1, 0.5}, {"-12", 1, -12}, {"3.25", 1, 3.25}, {"-0.75", 1, -0.75},
                          {".5", 0, 0},    {"5.", 0, 0},    {"1e3", 0, 0},     {"0,5", 0, 0},
                          {"+1", 0, 0},    {"", 0, 0},      {"-", 0, 0},       {"1.2.3", 0, 0},
                          {" 1", 0, 0}};
    for (const Case& c : cases) {
        double v = 7;
        EXPECT_EQ(text_to_number(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}
