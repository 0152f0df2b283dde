/*
 * Writes the run's events as lines of text to a single file, and does nothing while none is open.
 * The event functions format their values and hand them to one writer, which flushes after every
 * line so that a crash loses little.
 */
#include "platform/trace.hpp"

#include "platform/cp866.hpp"
#include "platform/keys.hpp"

#include <cstdio>

namespace platform {

namespace {
std::FILE* trace_file = nullptr;

void write_line(const std::string& line) {
    if (!trace_file) return;
    std::fputs(line.c_str(), trace_file);
    std::fputc('\n', trace_file);
    std::fflush(trace_file);
}
} // namespace

bool open_trace(const std::string& path) {
    close_trace();
    trace_file = std::fopen(path.c_str(), "w");
    return trace_file != nullptr;
}

void close_trace() {
    if (trace_file) std::fclose(trace_file);
    trace_file = nullptr;
}

bool trace_enabled() {
    return trace_file != nullptr;
}

void trace_text(int page, int x, int y, int colour, std::string_view cp866_text) {
    // Tested here as well as in write_line, to spare the conversion of the text when no trace is
    // kept.
    if (!trace_file) return;
    // A newline inside the text would break the one-line form: it is written as \n.
    std::string text;
    for (char c : cp866_text) {
        if (c == '\n')
            text += "\\n";
        else
            append_utf8(text, cp866_to_unicode(static_cast<uint8_t>(c)));
    }
    write_line("text " + std::to_string(page) + " " + std::to_string(x) + " " + std::to_string(y) +
               " " + std::to_string(colour) + " " + text);
}

void trace_show(int page) {
    write_line("show " + std::to_string(page));
}
void trace_key(KeyEvent key) {
    write_line("key " + key_name(key));
}
void trace_tone(int hz) {
    write_line("tone " + std::to_string(hz));
}
void trace_exit(int code) {
    write_line("exit " + std::to_string(code));
}

} // namespace platform
