// The evaluator's fast form against its checked loop: random programs, well formed and not,
// that fit their slots and that run out, must give the same result slot, the same bits in
// every slot of the value table and the same -1. (Every program of the parser, evaluator and
// randomized text tests is compared the same way through test_support::fast_form_differs.)
#include "formula/fast_evaluator.hpp"

#include "formula/evaluator.hpp"
#include "formula/tables.hpp"
#include "support/formula_check.hpp"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace formula;
using test_support::fast_form_differs;

namespace {

constexpr int VARIABLES = 14; // slots of the variables; constants follow

struct ProgramGenerator {
    std::mt19937 rng{20250118u};

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(int percent) { return below(100) < percent; }

    // Values that reach every rule: zero dividends, signs, domains of the functions.
    std::vector<double> table() {
        static constexpr double SPECIAL[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 1e300, -3.0};
        std::vector<double> values(VALUE_SLOTS);
        for (double& v : values)
            v = chance(30) ? SPECIAL[below(static_cast<int>(std::size(SPECIAL)))]
                           : std::uniform_real_distribution<double>(-4.0, 4.0)(rng);
        return values;
    }

    int16_t operation() { return static_cast<int16_t>(-1 - below(21)); }
    int16_t binary() { return static_cast<int16_t>(OP_ADD - below(4)); }
    int16_t unary() { return static_cast<int16_t>(OP_NEG - below(16)); }

    // The postfix words of a random expression over slots below first_free.
    void expression(std::vector<int16_t>& code, int first_free, int depth) {
        if (depth == 0 || chance(25)) {
            code.push_back(static_cast<int16_t>(below(first_free)));
            return;
        }
        if (chance(30)) {
            expression(code, first_free, depth - 1);
            code.push_back(unary());
            return;
        }
        expression(code, first_free, depth - 1);
        expression(code, first_free, depth - 1);
        code.push_back(binary());
    }

    // Up to four formulas joined, as the control formulas are, or one expression; each
    // formula may read the targets of the ones before it.
    std::vector<int16_t> program(int first_free) {
        std::vector<int16_t> code;
        if (chance(30)) {
            expression(code, first_free, below(7));
            return code;
        }
        const int formulas = 1 + below(4);
        for (int f = 0; f < formulas; ++f) {
            code.push_back(static_cast<int16_t>(10 + below(4)));
            expression(code, first_free, below(7));
            code.push_back(OP_STORE);
        }
        return code;
    }

    // A program with a few words changed: stray operations, slots among the intermediate
    // results or beyond the table, unknown words, words left out.
    void spoil(std::vector<int16_t>& code, int limit) {
        const int edits = 1 + below(3);
        for (int e = 0; e < edits; ++e) {
            const size_t at = static_cast<size_t>(below(static_cast<int>(code.size()) + 1));
            int16_t w;
            switch (below(5)) {
            case 0:
                w = operation();
                break;
            case 1:
                w = static_cast<int16_t>(below(limit + 40));
                break;
            case 2:
                w = chance(50) ? int16_t{-22} : static_cast<int16_t>(-1 - below(32767));
                break;
            case 3:
                if (at < code.size()) code.erase(code.begin() + static_cast<long>(at));
                continue;
            default:
                w = OP_STORE;
                break;
            }
            code.insert(code.begin() + static_cast<long>(at), w);
        }
    }
};

struct Tally {
    int fast = 0, checked = 0, failed = 0;
};

std::string words(const std::vector<int16_t>& code) {
    std::string out;
    for (const int16_t w : code) out += " " + std::to_string(w);
    return out;
}

void compare(const std::vector<int16_t>& code, const std::vector<double>& values, int first_free,
             int limit, Tally& tally) {
    bool ran_fast = false;
    int result = 0;
    const std::string differs = fast_form_differs(code.data(), static_cast<int>(code.size()),
                                                  values, first_free, limit, &ran_fast, &result);
    ASSERT_TRUE(differs.empty()) << differs << ": first free slot " << first_free << ", limit "
                                 << limit << ", words" << words(code);
    ++(ran_fast ? tally.fast : tally.checked);
    if (result < 0) ++tally.failed;
}

} // namespace

TEST(FastEvaluator, RandomProgramsRunAsTheCheckedLoop) {
    ProgramGenerator gen;
    Tally tally;
    for (int i = 0; i < 20000 && !testing::Test::HasFailure(); ++i) {
        // Mostly room to spare; often just enough or too little.
        const int limit =
            gen.chance(80) ? VALUE_SLOTS : VARIABLES + gen.below(VALUE_SLOTS - VARIABLES + 1);
        const int constants = gen.below(limit - VARIABLES + 1);
        const int first_free =
            gen.chance(70) ? VARIABLES + constants : limit - gen.below(std::min(40, limit));
        std::vector<int16_t> code = gen.program(first_free > 0 ? first_free : 1);
        if (gen.chance(25)) gen.spoil(code, limit);
        compare(code, gen.table(), first_free, limit, tally);
    }
    // Both forms and the failures are reached.
    EXPECT_GT(tally.fast, 5000);
    EXPECT_GT(tally.checked, 1000);
    EXPECT_GT(tally.failed, 500);
}

TEST(FastEvaluator, RandomWordsRunAsTheCheckedLoop) {
    ProgramGenerator gen;
    Tally tally;
    for (int i = 0; i < 20000 && !testing::Test::HasFailure(); ++i) {
        const int first_free = gen.below(VALUE_SLOTS + 1);
        std::vector<int16_t> code(static_cast<size_t>(gen.below(12)));
        for (int16_t& w : code)
            w = gen.chance(45) ? static_cast<int16_t>(gen.below(first_free + 3)) : gen.operation();
        compare(code, gen.table(), first_free, VALUE_SLOTS, tally);
    }
    EXPECT_GT(tally.fast, 500);
    EXPECT_GT(tally.checked, 5000);
}

// The calculator's sums: 177 terms fit the slots above 177 constants, 178 do not.
TEST(FastEvaluator, LongestSumsAndTheirLimit) {
    for (const int terms : {177, 178}) {
        const int first_free = 10 + terms;
        std::vector<int16_t> code = {10};
        for (int t = 1; t < terms; ++t) {
            code.push_back(static_cast<int16_t>(10 + t));
            code.push_back(OP_ADD);
        }
        std::vector<double> values(VALUE_SLOTS, 1.0);
        FastProgram program;
        EXPECT_EQ(prepare_fast_program(program, code.data(), static_cast<int>(code.size()),
                                       first_free, VALUE_SLOTS),
                  terms == 177);
        const int slot = run_fast_program(program, values.data());
        if (terms == 177) {
            ASSERT_EQ(slot, VALUE_SLOTS - 2); // 176 additions from slot 187
            EXPECT_EQ(values[static_cast<size_t>(slot)], 177.0);
        } else {
            EXPECT_EQ(slot, -1);
        }
        EXPECT_EQ(fast_form_differs(code.data(), static_cast<int>(code.size()),
                                    std::vector<double>(VALUE_SLOTS, 1.0), first_free, VALUE_SLOTS),
                  "");
    }
}

// Joined formulas, each reading the target of the one before, keep the fast form; every
// intermediate result is written where the checked loop writes it.
TEST(FastEvaluator, JoinedFormulasAndTheirSlots) {
    // w1 = a*b + c;  w2 = sqrt(w1 - a/b);  the result is the slot of the last sqrt
    const std::vector<int16_t> code = {10, 2, 3, OP_MUL, 4,      OP_ADD,  OP_STORE, 11,
                                       10, 2, 3, OP_DIV, OP_SUB, OP_SQRT, OP_STORE};
    std::vector<double> values(VALUE_SLOTS, 0.0);
    values[2] = 3.0;
    values[3] = 4.0;
    values[4] = 5.0;
    FastProgram program;
    ASSERT_TRUE(
        prepare_fast_program(program, code.data(), static_cast<int>(code.size()), 20, VALUE_SLOTS));
    EXPECT_EQ(run_fast_program(program, values.data()), 24);
    EXPECT_EQ(values[10], 17.0);
    EXPECT_EQ(values[11], std::sqrt(17.0 - 0.75));
    const double expected[] = {12.0, 17.0, 0.75, 16.25, std::sqrt(16.25)};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(values[static_cast<size_t>(20 + i)], expected[i]) << i;
    EXPECT_EQ(
        fast_form_differs(code.data(), static_cast<int>(code.size()), values, 20, VALUE_SLOTS), "");
}

namespace {

// Every postfix program of up to max_operations operations over the given leaves and
// operations, in order of size.
void all_programs(int operations, const std::vector<int16_t>& leaves,
                  const std::vector<int16_t>& unary, const std::vector<int16_t>& binary,
                  std::vector<std::vector<int16_t>>& out) {
    std::vector<std::vector<std::vector<int16_t>>> by_size(static_cast<size_t>(operations) + 1);
    for (const int16_t leaf : leaves) by_size[0].push_back({leaf});
    for (int n = 1; n <= operations; ++n) {
        auto& here = by_size[static_cast<size_t>(n)];
        for (const auto& arg : by_size[static_cast<size_t>(n - 1)])
            for (const int16_t op : unary) {
                here.push_back(arg);
                here.back().push_back(op);
            }
        for (int left = 0; left < n; ++left)
            for (const auto& l : by_size[static_cast<size_t>(left)])
                for (const auto& r : by_size[static_cast<size_t>(n - 1 - left)])
                    for (const int16_t op : binary) {
                        here.push_back(l);
                        here.back().insert(here.back().end(), r.begin(), r.end());
                        here.back().push_back(op);
                    }
    }
    for (const auto& programs : by_size) out.insert(out.end(), programs.begin(), programs.end());
}

} // namespace

// Every shape the steps join, with every operation in every place: all expressions of up to
// four operations over two variables (one of them 0, for the zero dividend, the other
// negative, for the square root), as they stand and as the right side of a formula.
TEST(FastEvaluator, EveryExpressionOfFourOperations) {
    std::vector<std::vector<int16_t>> programs;
    all_programs(4, {2, 3}, {OP_NEG, OP_SQRT, OP_SIN}, {OP_ADD, OP_SUB, OP_MUL, OP_DIV}, programs);
    // Fewer operations, the other functions.
    all_programs(2, {2, 3},
                 {OP_ABS, OP_EXP, OP_COS, OP_TG, OP_SH, OP_CH, OP_TH, OP_LN, OP_LG, OP_ARCSIN,
                  OP_ARCCOS, OP_ARCTG, OP_UP},
                 {OP_ADD, OP_DIV}, programs);
    std::vector<double> values(VALUE_SLOTS, 0.25);
    values[2] = 0.0;
    values[3] = -1.5;
    Tally tally;
    for (const auto& expression : programs) {
        compare(expression, values, VARIABLES, VALUE_SLOTS, tally);
        std::vector<int16_t> formula = {10};
        formula.insert(formula.end(), expression.begin(), expression.end());
        formula.push_back(OP_STORE);
        compare(formula, values, VARIABLES, VALUE_SLOTS, tally);
        if (testing::Test::HasFailure()) break;
    }
    EXPECT_EQ(tally.checked, 0);
    EXPECT_GT(tally.fast, 500000);
}

// One prepared program run over two tables in turn gives in each what the checked loop
// gives there.
TEST(FastEvaluator, RunsOverAnotherTable) {
    // x*y + sqrt(z) * 3, then its sine
    const std::vector<int16_t> code = {2, 3, OP_MUL, 4, OP_SQRT, 5, OP_MUL, OP_ADD, OP_SIN};
    FastProgram program;
    ASSERT_TRUE(
        prepare_fast_program(program, code.data(), static_cast<int>(code.size()), 20, VALUE_SLOTS));
    std::vector<double> first(VALUE_SLOTS, 1.0), second(VALUE_SLOTS, 2.0);
    std::vector<double> first_checked = first, second_checked = second;
    std::vector<int16_t> stack(code.size() + 1);
    for (int run = 0; run < 4; ++run) {
        std::vector<double>& values = run % 2 ? second : first;
        std::vector<double>& checked = run % 2 ? second_checked : first_checked;
        values[2] = checked[2] = 0.5 + run;
        const int slot = run_fast_program(program, values.data());
        EXPECT_EQ(slot,
                  evaluate_expression(stack.data(), code.data(), static_cast<int>(code.size()),
                                      checked.data(), 20, VALUE_SLOTS));
        EXPECT_EQ(values, checked) << "run " << run;
    }
}

// A value the register held before a step is not used once the step has written its slot:
// here a formula stores into slot 20, the next product is written over it, and an operation
// after it reads slot 20 (the product, not the stored value).
TEST(FastEvaluator, SlotWrittenAgainWithinAStep) {
    struct Case {
        std::vector<int16_t> code;
        int result;
        double expected;
    };
    const Case cases[] = {
        {{20, 2, OP_STORE, 3, 4, OP_MUL, OP_ADD}, 21, 24.0}, // 12 + 12
        // 12 * sqrt(12 + 4)
        {{20, 2, OP_STORE, 3, 4, OP_MUL, 4, OP_ADD, OP_SQRT, OP_MUL}, 23, 48.0},
    };
    for (const Case& c : cases) {
        std::vector<double> values(VALUE_SLOTS, 0.0);
        values[2] = 5.0;
        values[3] = 3.0;
        values[4] = 4.0;
        const int length = static_cast<int>(c.code.size());
        EXPECT_EQ(fast_form_differs(c.code.data(), length, values, 20, VALUE_SLOTS), "")
            << words(c.code);
        FastProgram program;
        ASSERT_TRUE(prepare_fast_program(program, c.code.data(), length, 20, VALUE_SLOTS));
        EXPECT_EQ(run_fast_program(program, values.data()), c.result);
        EXPECT_EQ(values[static_cast<size_t>(c.result)], c.expected) << words(c.code);
    }
}

// Longer programs of the shapes the steps join, among them sums of products whose running
// sum stays in the register and functions of functions, with a zero and a nonzero a.
TEST(FastEvaluator, SumsOfProductsAndFunctionsOfFunctions) {
    // slots: a 2, b 3, c 4; the constants 1, 2 and pi in 5, 6 and 7
    const std::vector<std::vector<int16_t>> programs = {
        // a + b*c - a/b + c*a - b/c + a*b
        {2,      3,      4, OP_MUL, OP_ADD, 2,      3, OP_DIV, OP_SUB, 4,     2,
         OP_MUL, OP_ADD, 3, 4,      OP_DIV, OP_SUB, 2, 3,      OP_MUL, OP_ADD},
        // sin(cos(sin a)) * sqrt(a*a + 1)
        {2, OP_SIN, OP_COS, OP_SIN, 2, 2, OP_MUL, 5, OP_ADD, OP_SQRT, OP_MUL},
        // sin 2a + cos(pi/b); sqrt(1 - sin 2a + cos(pi/b)/3), 3 being b here
        {6, 2, OP_MUL, OP_SIN, 7, 3, OP_DIV, OP_COS, OP_ADD},
        {5, 6, 2, OP_MUL, OP_SIN, OP_SUB, 7, 3, OP_DIV, OP_COS, 3, OP_DIV, OP_ADD, OP_SQRT},
        // a / ((a+b)(a-b)) / b; u/(2b sin c)
        {2, 2, 3, OP_ADD, 2, 3, OP_SUB, OP_MUL, OP_DIV, 3, OP_DIV},
        {4, 6, 3, OP_MUL, 4, OP_SIN, OP_MUL, OP_DIV},
        // (a*b - c) - (b/a) * (c - a*b), the sum in the register across two products
        {2, 3, OP_MUL, 4, OP_SUB, 3, 2, OP_DIV, 4, 2, 3, OP_MUL, OP_SUB, OP_MUL, OP_SUB},
    };
    for (const double a : {0.0, 0.3, -2.0}) {
        std::vector<double> values(VALUE_SLOTS, 0.0);
        values[2] = a;
        values[3] = 1.3;
        values[4] = 2.1;
        values[5] = 1.0;
        values[6] = 2.0;
        values[7] = 3.141592653589793;
        for (const auto& code : programs) {
            bool ran_fast = false;
            EXPECT_EQ(fast_form_differs(code.data(), static_cast<int>(code.size()), values, 14,
                                        VALUE_SLOTS, &ran_fast),
                      "")
                << "a = " << a << ", words" << words(code);
            EXPECT_TRUE(ran_fast);
        }
    }
}
