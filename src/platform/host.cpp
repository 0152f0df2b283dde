/*
 * Keeps the installed table of host callbacks and the stub functions for two ready-made tables:
 * the initial one without a screen, whose key wait reports exhaustion, and the picture one, which
 * accepts a screen and times out on keys.
 */
#include "platform/host.hpp"

namespace platform {

namespace {
bool no_display() {
    return false;
}
bool no_screen(int, int, bool) {
    return false;
}
void nothing() {}
WaitResult no_keys(int, bool, KeyEvent*) {
    return WaitResult::Exhausted;
}
void no_sleep(int) {}
void no_tone(int) {}
double zero_clock() {
    return 0.0;
}
void no_shutdown(int) {}
bool a_display() {
    return true;
}
bool a_screen(int, int, bool) {
    return true;
}
WaitResult no_key_comes(int, bool, KeyEvent*) {
    return WaitResult::Timeout;
}

Host current{no_display, no_screen, nothing,    nothing,    no_keys,
             no_sleep,   no_tone,   zero_clock, no_shutdown};
} // namespace

Host picture_host() {
    return {a_display, a_screen, nothing,    nothing,    no_key_comes,
            no_sleep,  no_tone,  zero_clock, no_shutdown};
}

void install_host(const Host& h) {
    // The record is copied, so h need not outlive the call, and references already taken from
    // host() see the new functions.
    current = h;
}
const Host& host() {
    return current;
}

} // namespace platform
