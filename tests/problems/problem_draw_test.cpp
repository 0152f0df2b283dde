// Which problem a start puts: a class started within a minute, or in one second on many
// machines, draws problems spread like independent uniform draws; a given seed keeps its
// sequence.
#include "machine/runtime.hpp"
#include "platform/session_identity.hpp"
#include "problems/catalogue.hpp"
#include "problems/problem_list.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

// The problem the program's first draw puts after a start with this clock reading (the
// problem draw is the first use of the generator in a run).
int problem_at_start(const platform::ClockReading& reading) {
    platform::seed_random(platform::mix_clock_seed(reading));
    return problems::draw_problem();
}

// Pearson's statistic of counts against equal expectations.
template <size_t N> double chi_square(const std::array<int, N>& counts, int draws) {
    const double expected = static_cast<double>(draws) / N;
    double sum = 0;
    for (const int c : counts) sum += (c - expected) * (c - expected) / expected;
    return sum;
}

// The chi-square distribution's 0.999 quantile for 25 degrees of freedom (26 problems).
constexpr double CHI_SQUARE_25_AT_0_999 = 52.62;

const platform::ClockReading LAB_START = {1'767'690'000, 123'456'789, 4242, "lab-pc-01"};

} // namespace

TEST(ProblemDraw, StartsASecondApartSpreadOverEveryProblem) {
    std::array<int, problems::PROBLEM_COUNT> counts{};
    constexpr int STARTS = 1000;
    for (int i = 0; i < STARTS; ++i) {
        platform::ClockReading reading = LAB_START;
        reading.seconds += i; // the same machine, the same process id, the same fraction
        const int p = problem_at_start(reading);
        ASSERT_GE(p, 1);
        ASSERT_LE(p, problems::PROBLEM_COUNT);
        ++counts[static_cast<size_t>(p - 1)];
    }
    EXPECT_LT(chi_square(counts, STARTS), CHI_SQUARE_25_AT_0_999);
    for (size_t p = 0; p < counts.size(); ++p) EXPECT_GT(counts[p], 0) << "problem " << p + 1;
}

TEST(ProblemDraw, TwentyMachinesInOneSecondDrawDifferentProblems) {
    std::set<int> drawn;
    for (int host = 1; host <= 20; ++host) {
        platform::ClockReading reading = LAB_START;
        reading.host = "lab-pc-" + std::string(host < 10 ? "0" : "") + std::to_string(host);
        drawn.insert(problem_at_start(reading));
    }
    EXPECT_GE(drawn.size(), 10u);
}

TEST(ProblemDraw, EveryPartOfTheReadingChangesTheSeed) {
    const unsigned base = platform::mix_clock_seed(LAB_START);
    platform::ClockReading r = LAB_START;
    r.fraction += 1;
    EXPECT_NE(platform::mix_clock_seed(r), base);
    r = LAB_START;
    r.process += 1;
    EXPECT_NE(platform::mix_clock_seed(r), base);
    r = LAB_START;
    r.host = "lab-pc-02";
    EXPECT_NE(platform::mix_clock_seed(r), base);
    EXPECT_EQ(platform::mix_clock_seed(LAB_START), base);
}

// A given seed is the generator's state as it always was: the linear congruential step
// x := 1664525 x + 1013904223 (mod 2^32), the value its bits 16..30. Seeds 1 to 30 all put
// problem 13 (their first values lie within 740 of each other).
TEST(ProblemDraw, AGivenSeedKeepsItsSequence) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        platform::seed_random(seed);
        EXPECT_EQ(problems::draw_problem(), 13) << seed;
    }
    platform::seed_random(2026);
    uint32_t x = 2026;
    for (int i = 0; i < 100; ++i) {
        x = x * 1664525u + 1013904223u;
        ASSERT_EQ(platform::random_next(), static_cast<int>((x >> 16) & 0x7FFF)) << i;
    }
}

TEST(ProblemDraw, TheMixedSeedRepeatsItsRunAsAGivenSeed) {
    const unsigned seed = platform::mix_clock_seed(LAB_START);
    platform::seed_random(seed);
    std::array<int, 20> first{};
    for (int& v : first) v = platform::random_next();
    EXPECT_EQ(platform::random_seed(), seed);
    platform::seed_random(seed);
    for (const int v : first) EXPECT_EQ(platform::random_next(), v);
}
