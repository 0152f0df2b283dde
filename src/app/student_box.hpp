// The student's name, asked once at the start where a lab's students share one login (the
// setting ask_student).
#pragma once

#include <string>

namespace app {

// A box of its own on the cleared screen: a prompt and a field typed with the formula
// editor. Enter takes the name, Esc leaves it empty; F1 only goes on typing. The name comes
// back in a readable UTF-8 form, blanks around it dropped (empty for none), and the screen
// is cleared again.
std::string ask_student_name();

} // namespace app
