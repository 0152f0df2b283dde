#include "platform/trace.hpp"

#include "platform/cp866.hpp"
#include "platform/files.hpp"
#include "platform/keys.hpp"
#include "platform/notices.hpp"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {
int trace_fd = -1;
std::string trace_path;

// One line, one write; a write that fails is told once, and the trace stops there.
void write_line(const std::string& line) {
    if (trace_fd < 0) return;
    if (append_line(trace_fd, line + "\n")) return;
    tell_failure("cannot write the trace " + printable(trace_path) + ": " +
                     std::strerror(errno != 0 ? errno : EIO),
                 {});
    note_output_failure();
    ::close(trace_fd);
    trace_fd = -1;
}
} // namespace

bool open_trace(const std::string& path) {
    close_trace();
    trace_path = path;
    trace_fd = open_append_file(path, true);
    return trace_fd >= 0;
}

void close_trace() {
    if (trace_fd >= 0) ::close(trace_fd);
    trace_fd = -1;
}

bool trace_enabled() {
    return trace_fd >= 0;
}

void trace_text(int page, int x, int y, int colour, std::string_view cp866_text) {
    if (trace_fd < 0) return;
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
