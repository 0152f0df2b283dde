// Randomized texts through the formula parser and the evaluator: many byte strings made
// of the language's alphabet and of stray bytes, from a fixed seed, each compiled with a
// nearly empty and with a nearly full value table; every outcome must keep the invariants
// of test_support::check_formula.
#include "support/formula_check.hpp"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>

using test_support::check_formula;
using test_support::CheckStats;
using test_support::FUZZ_VARIABLES;

namespace {

constexpr size_t MAX_TEXT = 420;
// Leaves room for four constants and as many intermediate results.
constexpr int NEARLY_FULL = formula::VALUE_SLOTS - 4;

// clang-format off
constexpr std::string_view TOKENS[] = {
    "a", "b", "x", "y", "z", "c", "u", "v", "r", "a", "x",              // letters
    "#a", "#b", "#p", "#f", "#w", "#", "^o", "^", "^x", "#^", "#V",     // Greek, the degree
    "#<", "#=", "#>", "#<1#=", "#<1z#=", "#<Mx#=", "#<2#=", "<", ">",   // indices
    "x#<1#=", "r#<1#=", "v#<Mx#=", "#w#<1z#=",                          // indexed names
    "abs", "arcsin", "arccos", "arctg", "cos", "ch", "exp", "ln", "lg", // functions
    "log", "sin", "sh", "sqrt", "tg", "th", "up", "ar", "sq",
    "0", "1", "2", "12", "0.5", "3.", ".5", "3.14159", "000",           // numbers
    "123456789012345678901234567890",
    "+", "-", "*", "/", "(", ")", "=", "+", "*", "(", ")", "=",         // operators
    " ", "\t", "  ",                                                    // blanks
};
// clang-format on

constexpr std::string_view CHARS = "abcxyzuvrsoOAVZ0123456789..+-*/()=#^<>  \t";

// Formulas and expressions the parser accepts, as the starting points of mutations.
constexpr std::string_view VALID[] = {
    "y = a/b",
    "#b = sqrt(a*a + b*b)",
    "#w#<1z#= = -x#<1#=/(2 r#<1#= sin #a)",
    "v#<Cx#= = 2x - 0.5^o",
    "a/((a+b)*(a-b))/b",
    "sin 2x + cos(#p/b)",
    "up(0.5) + arctg a - arcsin(b/3)",
    "abs(-a) th b sh x ch 1",
    "exp(ln a) lg 100 log b",
    "tg(#f#<2#=) v#<Mx#=",
    "-(a+b)(a-b)",
    "((((((((a))))))))",
};

struct ExpressionGenerator {
    std::mt19937 rng{20240611u};

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(int percent) { return below(100) < percent; }

    // A length, mostly short, sometimes up to the longest text.
    int length() {
        switch (below(4)) {
        case 0:
            return below(8);
        case 1:
            return below(40);
        case 2:
            return below(120);
        default:
            return below(static_cast<int>(MAX_TEXT));
        }
    }

    // A byte that is not NUL: a control code, an ASCII character or one of 0x80..0xFF.
    char stray() {
        switch (below(3)) {
        case 0:
            return static_cast<char>(1 + below(0x1F));
        case 1:
            return static_cast<char>(0x20 + below(0x5F));
        default:
            return static_cast<char>(0x80 + below(0x80));
        }
    }

    void add_token(std::string& s) {
        if (chance(5)) {
            s += stray();
            return;
        }
        s += TOKENS[static_cast<size_t>(below(static_cast<int>(std::size(TOKENS))))];
    }

    std::string token_soup() {
        std::string s;
        const int n = length() / 2 + 1;
        for (int i = 0; i < n && s.size() < MAX_TEXT; ++i) add_token(s);
        return s;
    }

    std::string char_soup() {
        std::string s;
        const int n = length();
        for (int i = 0; i < n; ++i)
            s += chance(8) ? stray()
                           : CHARS[static_cast<size_t>(below(static_cast<int>(CHARS.size())))];
        return s;
    }

    // Deep nesting: brackets, signs or function names around a short soup.
    std::string nested() {
        static constexpr std::array<std::string_view, 7> OPENERS = {"(",    "(", "-(",  "sin(",
                                                                    "sin ", "+", "sqrt"};
        const std::string_view opener = OPENERS[static_cast<size_t>(below(7))];
        const int depth = below(static_cast<int>(MAX_TEXT / opener.size()) + 1);
        std::string s;
        for (int i = 0; i < depth && s.size() + opener.size() <= MAX_TEXT; ++i) s += opener;
        if (chance(80)) s += chance(50) ? "a" : token_soup().substr(0, 20);
        const int closing = chance(70) ? depth : below(depth + 2);
        for (int i = 0; i < closing && s.size() < MAX_TEXT + 20; ++i) s += ')';
        return s;
    }

    // Long chains that fill the program or the constants.
    std::string chain() {
        static constexpr std::array<std::string_view, 7> LINKS = {"a+", "1+", "2x",  "a b ",
                                                                  "x*", "-a", "0.5/"};
        const std::string_view link = LINKS[static_cast<size_t>(below(7))];
        std::string s = chance(30) ? "y = " : "";
        const int n = below(static_cast<int>(MAX_TEXT / link.size()) + 1);
        for (int i = 0; i < n; ++i) s += link;
        s += chance(80) ? "b" : "";
        return s;
    }

    std::string mutated() {
        std::string s(VALID[static_cast<size_t>(below(static_cast<int>(std::size(VALID))))]);
        const int edits = 1 + below(4);
        for (int e = 0; e < edits; ++e) {
            const int at = below(static_cast<int>(s.size()) + 1);
            switch (below(5)) {
            case 0: { // insert a token
                std::string t;
                add_token(t);
                s.insert(static_cast<size_t>(at), t);
                break;
            }
            case 1: // delete a few characters
                s.erase(static_cast<size_t>(at), static_cast<size_t>(below(4)));
                break;
            case 2: // replace one character
                if (at < static_cast<int>(s.size()))
                    s[static_cast<size_t>(at)] =
                        chance(30)
                            ? stray()
                            : CHARS[static_cast<size_t>(below(static_cast<int>(CHARS.size())))];
                break;
            case 3: // repeat a piece
                if (s.size() < MAX_TEXT / 2)
                    s.insert(static_cast<size_t>(at), s.substr(static_cast<size_t>(below(at + 1))));
                break;
            default: // cut at a random place
                s.resize(static_cast<size_t>(at));
                break;
            }
        }
        return s;
    }

    // A formula whose target may be any name, defined, undefined or unknown.
    std::string formula() {
        std::string s;
        add_token(s);
        if (chance(50)) s += ' ';
        s += '=';
        return s + (chance(50) ? token_soup() : mutated());
    }

    std::string next() {
        std::string s;
        switch (below(6)) {
        case 0:
            s = token_soup();
            break;
        case 1:
            s = char_soup();
            break;
        case 2:
            s = nested();
            break;
        case 3:
            s = chain();
            break;
        case 4:
            s = mutated();
            break;
        default:
            s = formula();
            break;
        }
        if (s.size() > MAX_TEXT + 20) s.resize(MAX_TEXT + 20);
        return s;
    }
};

void check_both_tables(const std::string& text, CheckStats& stats) {
    ASSERT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(check_formula(text.c_str(), FUZZ_VARIABLES, &stats), "");
    EXPECT_EQ(check_formula(text.c_str(), NEARLY_FULL, &stats), "");
}

TEST(FormulaFuzz, RandomTexts) {
    ExpressionGenerator gen;
    CheckStats stats;
    for (int i = 0; i < 20000 && !testing::Test::HasFailure(); ++i)
        check_both_tables(gen.next(), stats);
    // The texts reach every outcome of the parser and of the evaluator.
    for (const int rc :
         {formula::PARSE_OK, formula::PARSE_SYNTAX, formula::PARSE_NO_CLOSING,
          formula::PARSE_UNDEFINED, formula::PARSE_TOO_LONG, formula::PARSE_TOO_MANY_CONSTANTS,
          formula::PARSE_UNKNOWN_NAME, formula::PARSE_ALREADY_DEFINED})
        EXPECT_GT(stats.results[rc], 0) << "result " << rc;
    EXPECT_GT(stats.evaluated, 0);
    EXPECT_GT(stats.evaluation_failed, 0);
}

TEST(FormulaFuzz, MutationStartsCompile) {
    for (const std::string_view text : VALID) {
        CheckStats stats;
        const std::string t(text);
        EXPECT_EQ(check_formula(t.c_str(), FUZZ_VARIABLES, &stats), "");
        EXPECT_EQ(stats.results[formula::PARSE_OK], 1) << t;
        EXPECT_EQ(stats.evaluated, 1) << t;
    }
}

TEST(FormulaFuzz, EdgeTexts) {
    CheckStats stats;
    const std::string deep(400, '(');
    const std::array<std::string, 16> texts = {
        "",
        " \t ",
        deep,
        deep + "a" + std::string(400, ')'),
        std::string(300, '(') + "a",
        std::string(400, '-'),
        std::string(400, 'a'),
        "x#<",
        "x#<1",
        "x#<1#",
        "x#<1#>",
        "#<1#=",
        "^",
        "#",
        "y = ",
        "y = y",
    };
    for (const std::string& t : texts) check_both_tables(t, stats);
    std::string bytes;
    for (int c = 1; c < 256; ++c) bytes += static_cast<char>(c);
    check_both_tables(bytes, stats);
    for (int c = 1; c < 256; ++c) check_both_tables(std::string(1, static_cast<char>(c)), stats);
}

} // namespace
