// Keys of a run through the student's own variant, for the whole-program tests.
#pragma once

#include "support/problem_seeds.hpp"

#include <string>

namespace test_support {

// From the main menu to the sub-menu's "doing the task".
inline constexpr const char* TO_OWN_VARIANT = "Right Enter Right Enter\n";
// The problem run chosen by seed_for_problem(12), skipped: greeting, page, animation,
// notice, the hidden key and Esc for each of the three questions, the closing box and the
// farewell.
inline constexpr const char* SKIPPED_PROBLEM =
    "Enter Enter Enter Enter C-F7 Esc Esc Esc Enter Enter\n";
// The formula menu finished with its slots empty: back to the sub-menu.
inline constexpr const char* FORMULAS_LEFT_EMPTY = "Down Down Enter\n";
// The sub-menu's end of work, highlighted after "doing the task", then the main menu's.
inline constexpr const char* END_OF_WORK = "Right Enter\n";

// The options of such a run: problem 12 first, a trace, the keys from keys.txt.
inline std::string seed_args() {
    return "--headless --seed " + std::to_string(seed_for_problem(12)) +
           " --trace t.txt --keys keys.txt";
}

} // namespace test_support
