// The one record through which the runtime and the graphics library talk to the host:
// a window on a desktop, or the headless front end of the tests. The system itself stays
// single-threaded; the front end is pumped from inside the waits of the runtime.
#pragma once

#include <cstdint>

namespace platform {

// One key as the keyboard of the machine gives it: an ordinary key has its code page 866
// character and scan code 0; an extended key has character 0 and its PC scan code.
struct KeyEvent {
    uint8_t character = 0;
    uint8_t scan = 0;
};

enum class WaitResult {
    Key,        // a key arrived and was stored
    Timeout,    // the time ran out without a key
    Closed,     // the window was closed by a signal (SIGTERM, SIGINT, SIGHUP): the program ends
    CloseAsked, // the user closed the window: the program ends, after a question if it has one
    Exhausted,  // headless: the key script has no keys left
};

struct Host {
    // Asked by the adapter detection: can a screen be shown at all?
    bool (*display_available)();
    // Graphics mode entered (width x height of the emulated card) or left.
    bool (*open_screen)(int width, int height, bool hercules);
    void (*close_screen)();
    // The visible page may have changed: show it (the front end may defer the work).
    void (*present)();
    // Waits for a key up to timeout_ms (negative: without limit). blocking tells a key
    // wait of the program (getch) from a poll (kbhit) or a pause.
    WaitResult (*wait_event)(int timeout_ms, bool blocking, KeyEvent* key);
    // A pause of the program.
    void (*sleep_ms)(int ms);
    // The speaker: a square wave of hz, or silence for 0.
    void (*tone)(int hz);
    // Seconds since the epoch.
    double (*clock_seconds)();
    // The process is about to end with this code.
    void (*shutdown)(int code);
};

// A screen without a window, without keys, sound or pauses, its clock at 0: the pages are
// all there is (the problem checker's pictures, the tests' machine).
Host picture_host();

// Installs the front end; until then a host with no screen and no keys is in place.
void install_host(const Host& host);
const Host& host();

} // namespace platform
