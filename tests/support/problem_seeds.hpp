// Seeds for whole-program runs of the textbook problems.
#pragma once

#include "machine/runtime.hpp"
#include "problems/catalogue.hpp"

namespace test_support {

// The problem the next draw chooses: the run chooses uniformly among the N problems of the
// catalogue with 1 + r * N div 32768.
inline int draw_problem() {
    return 1 + platform::random_next() * problems::PROBLEM_COUNT / 32768;
}

// The first seed whose first draw chooses problem p.
inline unsigned seed_for_problem(int p) {
    for (unsigned seed = 1;; ++seed) {
        platform::seed_random(seed);
        if (draw_problem() == p) return seed;
    }
}

// The first seed whose first draw chooses problem first and whose second draw a problem for
// which take_second holds (for runs that draw nothing else in between); 0 if no seed below
// a million does.
template <class Take> unsigned seed_for_problems(int first, Take take_second) {
    for (unsigned seed = 1; seed < 1'000'000; ++seed) {
        platform::seed_random(seed);
        if (draw_problem() == first && take_second(draw_problem())) return seed;
    }
    return 0;
}

} // namespace test_support
