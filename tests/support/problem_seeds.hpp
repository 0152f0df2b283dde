// Seeds for whole-program runs of the textbook problems.
#pragma once

#include "platform/runtime.hpp"

namespace test_support {

// The first seed whose first draw chooses problem p: the run chooses uniformly among the
// 26 problems with 1 + r * 26 div 32768.
inline unsigned seed_for_problem(int p) {
    for (unsigned seed = 1;; ++seed) {
        platform::seed_random(seed);
        if (1 + platform::random_next() * 26 / 32768 == p) return seed;
    }
}

} // namespace test_support
