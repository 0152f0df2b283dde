// What the port's own features have to tell the user: a failure once on standard error, and
// a notice for the window's title (the window shows it for a while, as F12's).
#pragma once

#include <string>

namespace platform {

// "tavro: " and the message on standard error; title (UTF-8), when not empty, goes to the
// window's title.
void tell_failure(const std::string& message, const std::string& title);
// A notice for the window's title.
void post_title_notice(const std::string& title);
// The notice waiting for the title, taken; empty when none is waiting.
std::string take_title_notice();

// A file of a headless run (the trace, a snapshot) could not be written: the run ends with
// EXIT_OUTPUT_FAILED where it would end with 0 or 3.
void note_output_failure();
bool output_failed();

} // namespace platform
