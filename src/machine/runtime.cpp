#include "machine/runtime.hpp"

#include "platform/host.hpp"
#include "platform/notices.hpp"
#include "platform/record.hpp"
#include "platform/trace.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <unistd.h>

namespace platform {

namespace {
std::deque<KeyEvent> type_ahead;
int pending_scan = -1; // the scan code still owed after a 0
std::optional<unsigned> seed_override;
uint32_t random_state = 1;
unsigned seed_in_force = 1;
void (*before_exit)(int code) = nullptr;
double last_key_at = 0; // the host's clock at the last key getch gave
bool (*close_wanted)() = nullptr;
void (*close_ask)() = nullptr;
bool close_pending = false; // the window was closed; the program ends at its next key wait
bool close_asking = false;

// The window was closed: the program ends now, or at a key wait after its question.
void answer_close(bool key_wait) {
    close_pending = true;
    if (close_asking || close_wanted == nullptr || close_ask == nullptr || !close_wanted())
        exit_process(0);
    if (!key_wait) return;
    close_asking = true;
    close_ask();
    exit_process(0);
}

// Takes a key from the host into the type-ahead; false when none came.
bool pump(int timeout_ms, bool blocking) {
    KeyEvent key;
    switch (host().wait_event(timeout_ms, blocking, &key)) {
    case WaitResult::Key:
        type_ahead.push_back(key);
        return true;
    case WaitResult::Timeout:
        return false;
    case WaitResult::Closed:
        exit_process(0);
    case WaitResult::CloseAsked:
        answer_close(blocking);
        return false;
    case WaitResult::Exhausted:
        if (blocking) {
            std::fprintf(stderr, "tavro: the key script has no more keys; the program "
                                 "waits for a key\n");
            exit_process(3);
        }
        return false;
    }
    return false;
}
} // namespace

double last_key_seconds() {
    return last_key_at;
}

int getch() {
    if (pending_scan >= 0) {
        const int scan = pending_scan;
        pending_scan = -1;
        return scan;
    }
    if (close_pending && !close_asking) answer_close(true);
    host().present();
    while (type_ahead.empty()) pump(-1, true);
    const KeyEvent key = type_ahead.front();
    type_ahead.pop_front();
    last_key_at = host().clock_seconds();
    trace_key(key);
    if (key.character == 0) pending_scan = key.scan;
    return key.character;
}

bool kbhit() {
    if (pending_scan >= 0 || !type_ahead.empty()) return true;
    host().present();
    return pump(0, false);
}

void delay(int ms) {
    if (ms <= 0) return;
    host().present();
    host().sleep_ms(ms);
}

void sound(int hz) {
    hz = hz > 0 ? hz : 0;
    trace_tone(hz);
    host().tone(hz);
}

void nosound() {
    trace_tone(0);
    host().tone(0);
}

long clock_seconds() {
    return static_cast<long>(host().clock_seconds());
}

void seed_random(unsigned seed) {
    random_state = seed_in_force = seed_override ? *seed_override : seed;
}

unsigned random_seed() {
    return seed_in_force;
}

// A linear congruential generator with a period of 2^32; the high bits make the value.
int random_step(unsigned& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

int random_next() {
    return random_step(random_state);
}

void set_seed_override(unsigned seed) {
    seed_override = seed;
}

void set_before_exit(void (*hook)(int code)) {
    before_exit = hook;
}

void exit_process(int code) {
    if (void (*hook)(int) = before_exit) {
        before_exit = nullptr; // once, even when the hook itself ends the process
        hook(code);
    }
    // The front end first: the headless one takes its last snapshot there, which may fail.
    host().shutdown(code);
    const auto final_code = [code] {
        return output_failed() && (code == 0 || code == 3) ? EXIT_OUTPUT_FAILED : code;
    };
    trace_exit(final_code());
    close_trace();
    code = final_code();
    record_event("end", {{"code", json_integer(code)}});
    close_record();
    std::fflush(stdout);
    std::exit(code);
}

void set_close_question(bool (*wanted)(), void (*ask)()) {
    close_wanted = wanted;
    close_ask = ask;
}

void reset_keyboard() {
    type_ahead.clear();
    pending_scan = -1;
}

} // namespace platform
