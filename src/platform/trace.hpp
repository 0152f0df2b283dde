// The trace of a headless run: one event a line, fields separated by single blanks.
#pragma once

#include "platform/host.hpp"

#include <string>
#include <string_view>

namespace platform {

// Opens the trace file, emptied, for one write a line; false when it cannot be written or is
// no regular file (errno tells why). A write that fails later is told once and counts as an
// output failure (note_output_failure).
bool open_trace(const std::string& path);
void close_trace();
bool trace_enabled();

// A drawn call of the text interpreter: page, start x and y, starting colour, and the
// string (code page 866, markup kept).
void trace_text(int page, int x, int y, int colour, std::string_view cp866_text);
void trace_show(int page);
void trace_key(KeyEvent key);
void trace_tone(int hz);
void trace_exit(int code);

} // namespace platform
