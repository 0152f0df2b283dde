// The parser: tokens, grammar, programs and result codes.
#include "formula/parser.hpp"
#include "text/heap_text.hpp"

#include "formula/evaluator.hpp"
#include "platform/language.hpp"
#include "support/formula_check.hpp"
#include "text/strings.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace formula;
using namespace text::literals;

namespace {

// A small symbol table and everything one compilation reads or returns. An entry's index in vars
// is also its slot in values and its operand number in a program, so reordering the table changes
// the expected programs below. State carries over between calls: a compiled formula defines its
// target, and constants use up slots.
struct Compiler {
    VariableTable vars;
    ValueTable values{};
    // Slots 0 to 7 belong to the variables, so a program word of 10 or more is a constant.
    int first_free = 10;
    CompiledCode code;
    int length = 0;
    text::HeapText error;
    Compiler() {
        // slot: name, defined
        const std::pair<const char*, bool> table[] = {
            {"a", true},      {"^o", true},       {"b", true}, {"u", false},
            {"x#<1#=", true}, {"#w#<1z#=", true}, {"x", true}, {"y", true},
        };
        for (const auto& [name, defined] : table)
            vars.push_back({static_cast<uint8_t>(defined ? VARIABLE_DEFINED : 0), name});
        // Slot 3 stays zero because u starts undefined.
        values[0] = 3.0;
        values[1] = 3.14159265358979 / 180;
        values[2] = 5.0;
        values[4] = 7.0;
        values[5] = 2.0;
        values[6] = 0.5;
        values[7] = 4.0;
    }
    // The parser takes the index of the last variable, 7 here, not their count. It moves
    // first_free past the constants it stores, with VALUE_SLOTS as the limit.
    int compile(const char* text) {
        return parse_expression({0, 0, 0, 0}, text, nullptr, vars.data(),
                                static_cast<int>(vars.size()) - 1, error, values.data(), first_free,
                                VALUE_SLOTS, code, length);
    }
    // Pointers do not convert to int, so the braces choose the iterator-pair constructor and copy
    // the words; a length of 0 gives an empty vector.
    std::vector<int> program() const { return {code.get(), code.get() + length}; }
    // Compiles the text, checks that the fast form agrees with the program, then evaluates it. It
    // returns a double, so only EXPECT macros can be used here: the ASSERT ones need a void
    // function.
    double value_of(const char* text) {
        EXPECT_EQ(compile(text), PARSE_OK) << text;
        // Copied after compiling, so that the constants are in it, and before the evaluator gets
        // the table itself.
        const std::vector<double> before(values.begin(), values.end());
        EXPECT_EQ(
            test_support::fast_form_differs(code.get(), length, before, first_free, VALUE_SLOTS),
            "")
            << text;
        int16_t stack[VALUE_SLOTS];
        const int slot =
            evaluate_expression(stack, code.get(), length, values.data(), first_free, VALUE_SLOTS);
        // The evaluator returns the slot of the result, not the result; a negative slot means
        // failure and becomes a number that no test expects as a value.
        return slot < 0 ? -1e300 : values[static_cast<size_t>(slot)];
    }
    std::string error_text() const { return error ? error.get() : ""; }
};

} // namespace

// A formula's program starts with the target's slot, here 3 for u, and ends with OP_STORE. The
// negation follows the multiplication, so the sign covers the whole product. Compiling alone sets
// the defined flag, without any evaluation.
TEST(Parser, FormulaProgramAndFlag) {
    Compiler c;
    ASSERT_EQ(c.compile("u = -a*b"), PARSE_OK);
    EXPECT_EQ(c.program(), (std::vector<int>{3, 0, 2, OP_MUL, OP_NEG, OP_STORE}));
    EXPECT_TRUE(c.vars[3].flags & VARIABLE_DEFINED);
    EXPECT_EQ(c.compile("u = a"), PARSE_ALREADY_DEFINED);
    EXPECT_EQ(c.error_text(), "u");
    // A fresh table is needed, as u is now defined in c. The target does not count as defined on
    // its own right side, and a refused formula leaves its flag clear.
    Compiler d;
    EXPECT_EQ(d.compile("u = u + 1"), PARSE_UNDEFINED);
    EXPECT_EQ(d.error_text(), "u");
    EXPECT_FALSE(d.vars[3].flags & VARIABLE_DEFINED);
}

// Programs are postfix. In "a/2b" the operands are slot 0, the constant in slot 10 and slot 2;
// OP_MUL comes before OP_DIV, giving a/(2*b), while the explicit sign in "a/2*b" puts the division
// first.
TEST(Parser, ExactPrograms) {
    struct Case {
        const char* text;
        std::vector<int> program; // constants from slot 10
    };
    // An index left open at the end of the text, with or without blanks, finds the same slot 4 as
    // the closed name. Without brackets a function takes a number together with the factor after
    // it, as in "sin 2x", but only the first of two variables, as in "sin x y".
    const std::vector<Case> cases = {
        {"sin 60^o", {10, 1, OP_MUL, OP_SIN}},
        {"2 3", {10, 11, OP_MUL}},
        {"23", {10}},
        {"x#<1#=", {4}},
        {"x#<1", {4}},
        {"x#<1  ", {4}},
        {"#w#<1z#=", {5}},
        {"-a+b", {0, OP_NEG, 2, OP_ADD}},
        {"a/2b", {0, 10, 2, OP_MUL, OP_DIV}},
        {"a/2*b", {0, 10, OP_DIV, 2, OP_MUL}},
        {"sin x y", {6, OP_SIN, 7, OP_MUL}},
        {"sin 2x", {10, 6, OP_MUL, OP_SIN}},
        {"cosx", {6, OP_COS}},
        {"sqrt(a*a+b*b)", {0, 0, OP_MUL, 2, 2, OP_MUL, OP_ADD, OP_SQRT}},
        {"ab-x", {0, 2, OP_MUL, 6, OP_SUB}},
        {"1.5", {10}},
        {"\tup a", {0, OP_UP}},
    };
    for (const Case& k : cases) {
        Compiler c;
        ASSERT_EQ(c.compile(k.text), PARSE_OK) << k.text;
        EXPECT_EQ(c.program(), k.program) << k.text;
        // Counts the constants by their slots, which relies on the operation codes being below 10.
        // For "2 3" it expects 12.
        EXPECT_EQ(c.first_free,
                  10 + static_cast<int>(std::count_if(k.program.begin(), k.program.end(),
                                                      [](int w) { return w >= 10; })))
            << k.text;
    }
}

// With a = 3 and b = 5 the first three forms give 0.3, and both forms with the product last give
// 7.5.
TEST(Parser, EquivalentFormsEvaluateEqually) {
    Compiler c;
    const double q = c.value_of("a/(2*b)");
    EXPECT_DOUBLE_EQ(c.value_of("a/2b"), q);
    EXPECT_DOUBLE_EQ(c.value_of("a/2/b"), q);
    EXPECT_DOUBLE_EQ(c.value_of("a/2*b"), c.value_of("(a/2)*b"));
    EXPECT_DOUBLE_EQ(c.value_of("2 3"), 6.0);
    // The degree in slot 1 comes from pi cut to 14 decimals, hence a tolerance instead of
    // DOUBLE_EQ.
    EXPECT_NEAR(c.value_of("sin 30^o"), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(c.value_of("-a*b"), -15.0);
}

// A refusal must leave no trace: no program, no used constant slot and no newly defined target. An
// unclosed index is reported with its closing mark added, so "x#<2" comes back as "x#<2#=".
TEST(Parser, ErrorCodes) {
    struct Case {
        const char* text;
        int code;
        const char* name; // reported for 5, 11 and 12
    };
    const Case cases[] = {
        {"a)", PARSE_SYNTAX, ""},
        {"(a", PARSE_NO_CLOSING, ""},
        {"sin(a", PARSE_NO_CLOSING, ""},
        {"a+", PARSE_SYNTAX, ""},
        {"", PARSE_SYNTAX, ""},
        {"\x96", PARSE_SYNTAX, ""}, // a Cyrillic letter
        {"u=a=b", PARSE_SYNTAX, ""},
        {"#V", PARSE_SYNTAX, ""},
        {"a^2", PARSE_SYNTAX, ""},
        {"#=", PARSE_SYNTAX, ""},
        {"a#<", PARSE_UNKNOWN_NAME, "a#<#="},
        {"#<1", PARSE_SYNTAX, ""},
        {"1.", PARSE_SYNTAX, ""},
        {".5", PARSE_SYNTAX, ""},
        {"1e5", PARSE_UNKNOWN_NAME, "e"},
        {"sin -a", PARSE_SYNTAX, ""},
        {"up", PARSE_SYNTAX, ""},
        {"q", PARSE_UNKNOWN_NAME, "q"},
        {"x#<2", PARSE_UNKNOWN_NAME, "x#<2#="},
        {"x#<1#>2", PARSE_SYNTAX, ""},
        {"u", PARSE_UNDEFINED, "u"},
        {"a = b", PARSE_ALREADY_DEFINED, "a"},
        {"a:b", PARSE_SYNTAX, ""},
    };
    for (const Case& k : cases) {
        Compiler c;
        c.values[10] = 99;
        EXPECT_EQ(c.compile(k.text), k.code) << k.text;
        EXPECT_EQ(c.error_text(), k.name) << k.text;
        // This holds also for texts that begin with a number, such as "1e5", which fails only at
        // the e.
        EXPECT_EQ(c.first_free, 10) << k.text;
        EXPECT_FALSE(c.code) << k.text;
        EXPECT_EQ(c.length, 0) << k.text;
        EXPECT_FALSE(c.vars[3].flags & VARIABLE_DEFINED) << k.text;
    }
}

TEST(Parser, Limits) {
    Compiler c;
    // With no slot free, a text with a constant is refused, but one made only of variables still
    // compiles.
    c.first_free = VALUE_SLOTS;
    EXPECT_EQ(c.compile("a+1"), PARSE_TOO_MANY_CONSTANTS);
    EXPECT_EQ(c.compile("a+b"), PARSE_OK);
    Compiler d;
    std::string sum = "a";
    // Each "+a" adds two words, an operand and OP_ADD: 1 + 2 * 181 = 363. One more makes 365,
    // which is too long.
    for (int i = 0; i < 181; ++i) sum += "+a"; // 363 words
    EXPECT_EQ(d.compile(sum.c_str()), PARSE_OK);
    EXPECT_EQ(d.length, 363);
    sum += "+a";
    EXPECT_EQ(d.compile(sum.c_str()), PARSE_TOO_LONG);
}

TEST(Parser, EditedTextIsTheEditorsCopy) {
    // Without a field the text is compiled as it stands; the literal form of the texts is
    // code page 866 like the editor's.
    Compiler c;
    EXPECT_EQ(c.compile("#w#<1z#="_cp), PARSE_OK);
}

// Operations whose result changes when their operands swap or when they associate the
// other way, with a = 3, b = 5, x = 0.5, y = 4 and the values worked out by hand.
TEST(Parser, OrderOfOperandsAndAssociativity) {
    struct Case {
        const char* text;
        // The value -1.0e300 marks a text that must be refused with PARSE_SYNTAX and is never
        // evaluated.
        double value;
    };
    const Case cases[] = {
        {"a-b", -2.0},
        {"b-a", 2.0},
        {"a-b-y", -6.0}, // (3 - 5) - 4, not 3 - (5 - 4)
        {"a-(b-y)", 2.0},
        {"a/b", 0.6},
        {"b/a", 5.0 / 3.0},
        {"y/b/x", 1.6}, // (4 / 5) / 0.5, not 4 / (5 / 0.5)
        {"y/(b/x)", 0.4},
        {"a/2b", 0.3},  // the implicit product binds first: 3 / 10
        {"a/2*b", 7.5}, // (3 / 2) * 5
        {"-a-b", -8.0}, // the sign belongs to the first term only
        {"-(a-b)", 2.0},
        {"-a*b+y", -11.0},  // -(3 * 5) + 4
        {"a--b", -1.0e300}, // no second sign: refused (below)
        {"x-y/b", -0.3},    // 0.5 - 0.8
        {"(x-y)/b", -0.7},
        {"sin x y", 1.917702154416812}, // sin(0.5) * 4, not sin(2)
        {"sin(x y)", 0.9092974268256817},
    };
    for (const Case& k : cases) {
        Compiler c;
        if (k.value == -1.0e300) {
            EXPECT_EQ(c.compile(k.text), PARSE_SYNTAX) << k.text;
            continue;
        }
        EXPECT_NEAR(c.value_of(k.text), k.value, 1e-14) << k.text;
    }
}

// The English screens know tan and arctan besides tg and arctg; the Russian ones only these.
TEST(Parser, TheEnglishNamesOfTheTangents) {
    // The language is global state, so the destructor puts Russian back however the scope is left.
    // The constructor sets nothing; the test passes the chosen value to set_language itself.
    struct Language {
        platform::Language chosen;
        ~Language() { platform::set_language(platform::Language::Russian); }
    };
    {
        Language english{platform::Language::English};
        platform::set_language(english.chosen);
        Compiler c;
        EXPECT_NEAR(c.value_of("tan a"), std::tan(3.0), 1e-12);
        EXPECT_NEAR(c.value_of("arctan(b) + tg(a)"), std::atan(5.0) + std::tan(3.0), 1e-12);
        EXPECT_NEAR(c.value_of("arctg b"), std::atan(5.0), 1e-12);
        EXPECT_NEAR(c.value_of("2*tan(x)/y"), 2 * std::tan(0.5) / 4, 1e-12);
    }
    Compiler c;
    EXPECT_NEAR(c.value_of("tg a + arctg b"), std::tan(3.0) + std::atan(5.0), 1e-12);
    EXPECT_EQ(c.compile("tan a"), PARSE_UNKNOWN_NAME); // t, a and n: t is no variable
    EXPECT_EQ(c.error_text(), "t");
    // Only a refusal is required here, whatever its code.
    EXPECT_NE(c.compile("arctan b"), PARSE_OK);
}
