// The runtime: the random generator and the keyboard's extended keys.
#include "machine/runtime.hpp"

#include "support/test_keys.hpp"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace platform;

TEST(RandomGenerator, OneSeedOneSequenceInRange) {
    auto sequence = [](unsigned seed) {
        seed_random(seed);
        std::vector<int> v;
        for (int i = 0; i < 1000; ++i) v.push_back(random_next());
        return v;
    };
    const auto a = sequence(12345), b = sequence(12345), c = sequence(12346);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    std::set<int> distinct(a.begin(), a.end());
    EXPECT_GT(distinct.size(), 900u);
    for (int v : a) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, RANDOM_MAX);
    }
    // both halves of the range are reached
    EXPECT_LT(*distinct.begin(), 1000);
    EXPECT_GT(*distinct.rbegin(), RANDOM_MAX - 1000);
}

TEST(RuntimeKeyboard, GetchGivesZeroThenTheScanCode) {
    test_support::start_test_ui(false);
    test_support::type_keys("F2 \"a\"");
    EXPECT_TRUE(kbhit());
    EXPECT_EQ(getch(), 0);
    EXPECT_TRUE(kbhit()); // the scan code is still owed
    EXPECT_EQ(getch(), 0x3C);
    EXPECT_EQ(getch(), 'a');
    EXPECT_FALSE(kbhit());
}
