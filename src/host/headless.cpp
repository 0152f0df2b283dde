/*
 * Runs the program without a screen or a keyboard: wait_event hands out the script's items in
 * order, sleeping only advances a counter, and the visible page is written to a file at each snap
 * item reached and, if asked for, at shutdown. The callbacks share one set of file-level state,
 * which headless_host fills and resets before it returns their record, so another call restarts
 * the script and the clock.
 */
#include "host/headless.hpp"

#include "host/picture.hpp"
#include "platform/files.hpp"
#include "platform/notices.hpp"

#include <chrono>
#include <cstdio>

namespace platform {

namespace {
HeadlessSettings settings;
size_t next_item = 0;
long long elapsed_ms = 0;
double start_seconds = 0;

std::string snap_path(const std::string& name) {
    return settings.snap_dir.empty() ? name : settings.snap_dir + "/" + name;
}

// A failed write is reported and noted, but the script goes on.
void save_snap(const std::string& name) {
    const std::string path = snap_path(name);
    const WriteOutcome written = write_png(path, capture_visible_page());
    if (written.written()) return;
    tell_failure(
        "cannot write the snapshot " + printable(path) + ": " + file_fault(written.error, {}), {});
    note_output_failure();
}

bool display_available() {
    return true;
}
bool open_screen(int, int, bool) {
    return true;
}
void close_screen() {}
void present() {}

// The timeout is ignored, so waiting takes no virtual time and Timeout is never returned. Snaps at
// the end of the script are still taken before Exhausted, which leaves key untouched.
WaitResult wait_event(int /*timeout_ms*/, bool /*blocking*/, KeyEvent* key) {
    // Snaps stand before the key that follows them: they are taken when the program
    // next waits for that key.
    while (next_item < settings.script.size() &&
           settings.script[next_item].kind == ScriptItem::Kind::Snap)
        save_snap(settings.script[next_item++].snap_name);
    if (next_item == settings.script.size()) return WaitResult::Exhausted;
    *key = settings.script[next_item++].key;
    return WaitResult::Key;
}

void sleep_ms(int ms) {
    elapsed_ms += ms;
}
void tone(int) {}
double clock_seconds() {
    return start_seconds + static_cast<double>(elapsed_ms) / 1000.0;
}

void shutdown(int) {
    if (!settings.exit_snap.empty()) save_snap(settings.exit_snap);
}
} // namespace

Host headless_host(HeadlessSettings s) {
    settings = std::move(s);
    next_item = 0;
    elapsed_ms = 0;
    // Cut to whole seconds, so that fractions come from sleeps alone: after sleeps of 250 and 500
    // ms the clock reads the start plus 0.75.
    start_seconds = static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
    return Host{display_available, open_screen, close_screen,  present, wait_event,
                sleep_ms,          tone,        clock_seconds, shutdown};
}

} // namespace platform
