// Seeds for whole-program runs of the textbook problems.
#pragma once

#include "platform/runtime.hpp"
#include "problems/catalogue.hpp"

namespace test_support {

// The first seed whose first draw chooses problem p: the run chooses uniformly among the
// N problems of the catalogue with 1 + r * N div 32768.
inline unsigned seed_for_problem(int p) {
    for (unsigned seed = 1;; ++seed) {
        platform::seed_random(seed);
        if (1 + platform::random_next() * problems::PROBLEM_COUNT / 32768 == p) return seed;
    }
}

} // namespace test_support
