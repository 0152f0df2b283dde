// Key scripts of the individual assignment through the whole program: problem 12 (the
// crank, three questions, a notice) with its questions skipped, then the data form.
#pragma once

#include "support/problem_seeds.hpp"

#include <string>

namespace test_support {

// Main menu, greeting, problem page, animation, notice; the hidden key, then Esc skips the
// three questions; the closing box and the farewell.
inline const std::string ASSIGNMENT_PROBLEM =
    "Enter Enter Enter Enter Enter C-F7 Esc Esc Esc Enter Enter\n";
// After the main menu has come back: its last entry ends the program.
inline const std::string MAIN_MENU_EXIT = "Right Right Enter";

inline unsigned assignment_seed() {
    return seed_for_problem(12);
}

// Keys that type a value into field n of the form.
inline std::string enter_field(int n, const std::string& value) {
    std::string keys = "Home";
    for (int i = 1; i < n; ++i) keys += " Right";
    return keys + " Enter \"" + value + "\" Enter ";
}

} // namespace test_support
