// The evaluator and up(x).
#include "formula/evaluator.hpp"

#include "formula/tables.hpp"
#include "support/formula_check.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace formula;

namespace {
// Runs postfix programs over one table of values. Nonnegative words are slots and operations are
// negative codes. The table outlives each call, so results and stored targets stay visible to
// later calls on the same object.
struct Machine {
    ValueTable values{};
    int16_t stack[VALUE_SLOTS];
    // The result is the slot that holds the value, or -1 when the slots run out, so a test looks
    // the number up in values itself.
    int eval(std::initializer_list<int16_t> program, int first_free, int limit = VALUE_SLOTS) {
        std::vector<int16_t> code(program);
        // the fast form must do the same with the same table
        const std::vector<double> before(values.begin(), values.end());
        EXPECT_EQ(test_support::fast_form_differs(code.data(), static_cast<int>(code.size()),
                                                  before, first_free, limit),
                  "");
        // This run changes the real table, so it comes after the comparison, which works from the
        // copy taken before it.
        return evaluate_expression(stack, code.data(), static_cast<int>(code.size()), values.data(),
                                   first_free, limit);
    }
};
} // namespace

TEST(Evaluator, SumIntoTheFirstFreeSlot) {
    Machine r;
    r.values[2] = 2.0;
    r.values[3] = 5.0;
    EXPECT_EQ(r.eval({2, 3, OP_ADD}, 10), 10);
    EXPECT_EQ(r.values[10], 7.0);
}

TEST(Evaluator, FormulaStoresIntoItsTarget) {
    Machine r;
    r.values[2] = 3.0;
    r.values[3] = 4.0;
    EXPECT_EQ(r.eval({5, 2, 3, OP_MUL, OP_STORE}, 14), 14); // the product's slot
    EXPECT_EQ(r.values[5], 12.0);
    EXPECT_EQ(r.values[14], 12.0);
    // joined formulas: each store goes to its own target
    r.eval({6, 2, OP_NEG, OP_STORE, 7, 6, 3, OP_SUB, OP_STORE}, 14);
    EXPECT_EQ(r.values[6], -3.0);
    // The second formula reads the target of the first: slot 6 holds -3, and -3 - 4 = -7.
    EXPECT_EQ(r.values[7], -7.0);
}

TEST(Evaluator, DivisionAndFunctions) {
    Machine r;
    r.values[0] = 0.0;
    r.values[1] = 0.0;
    r.values[2] = 8.0;
    EXPECT_EQ(r.values[r.eval({0, 1, OP_DIV}, 10)], 0.0); // 0/0 is 0
    EXPECT_EQ(r.values[r.eval({0, 2, OP_DIV}, 10)], 0.0);
    EXPECT_TRUE(std::isinf(r.values[r.eval({2, 0, OP_DIV}, 10)])); // 8/0: what C gives
    // NaN compares unequal even to itself, so isnan is asked instead of comparing values.
    EXPECT_TRUE(std::isnan(r.values[r.eval({2, OP_NEG, OP_SQRT}, 10)]));
    EXPECT_TRUE(std::isnan(r.values[r.eval({2, OP_NEG, OP_LN}, 10)]));
    struct Case {
        int16_t op;
        double x, expected;
    };
    const Case cases[] = {
        {OP_ABS, -2.5, 2.5},
        {OP_SQRT, 9, 3},
        {OP_EXP, 1, std::exp(1.0)},
        {OP_SIN, 0.5, std::sin(0.5)},
        {OP_COS, 0.5, std::cos(0.5)},
        {OP_TG, 0.5, std::tan(0.5)},
        {OP_SH, 0.5, std::sinh(0.5)},
        {OP_CH, 0.5, std::cosh(0.5)},
        {OP_TH, 0.5, std::tanh(0.5)},
        {OP_LN, 10, std::log(10.0)},
        {OP_LG, 1000, 3},
        {OP_ARCSIN, 0.5, std::asin(0.5)},
        {OP_ARCCOS, 0.5, std::acos(0.5)},
        {OP_ARCTG, 1, std::atan(1.0)},
        {OP_UP, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        r.values[3] = c.x;
        // The comparison is exact, without a tolerance. Each case overwrites slots 3 and 10, so
        // nothing carries over from the one before.
        EXPECT_EQ(r.values[r.eval({3, c.op}, 10)], c.expected) << c.op;
    }
}

TEST(Evaluator, SlotsRunningOut) {
    Machine r;
    r.values[4] = 1.5;
    // The table has 364 slots, 0 to 363, so a first free slot of 364 leaves no room for the sum.
    EXPECT_EQ(r.eval({4, 4, OP_ADD}, 364), -1);
    EXPECT_EQ(r.eval({4}, 364), 4);                             // one operand needs no slot
    // The first sum takes slot 362; the second would need 363, which is already the limit.
    EXPECT_EQ(r.eval({4, 4, OP_ADD, 4, OP_ADD}, 362, 363), -1); // the second operation
    EXPECT_EQ(r.eval({5, 4, OP_STORE}, 10, 10), -1);            // the store counts too
}

TEST(UpFunction, KnownValues) {
    struct Case {
        double x, expected;
    };
    const Case cases[] = {{0, 1},     {0.25, 67.0 / 72}, {-0.25, 67.0 / 72},
                          {0.5, 0.5}, {-0.5, 0.5},       {0.75, 5.0 / 72},
                          {1, 0},     {-2, 0},           {-1, 0}};
    for (const Case& c : cases) EXPECT_NEAR(up(c.x), c.expected, 1e-12) << c.x;
    EXPECT_NEAR(up(0.3), up(-0.3), 1e-12);
    // 0.3 lies between the known points 0.25 and 0.5, so the value must lie between 67/72 and 0.5.
    EXPECT_GT(up(0.3), 0.5);
    EXPECT_LT(up(0.3), 1.0);
}

TEST(UpFunction, ComplementsOnTheUnitInterval) {
    for (int i = 0; i <= 1000; ++i) {
        const double x = i / 1000.0;
        // For example, at x = 0.25 the sum is 67/72 + 5/72 = 1.
        ASSERT_NEAR(up(x) + up(1 - x), 1.0, 1e-12) << x;
    }
    // Equal neighbours pass; only a rise from one step of 0.01 to the next fails.
    for (int i = 0; i < 100; ++i) ASSERT_GE(up(i / 100.0), up((i + 1) / 100.0)); // falls
}
