// All keyboard input of the system: the queue of pending synthetic keys served before the
// keyboard, the yes/no reader, the reader that opens help on F1, and the emergency exit on
// Ctrl+C at any key wait.
#pragma once

#include "platform/host.hpp"

#include <cstdint>
#include <memory>

namespace ui {

using platform::KeyEvent;

inline constexpr uint8_t KEY_ENTER = 13;
inline constexpr uint8_t KEY_ESC = 27;
inline constexpr uint8_t KEY_TAB = 9;
inline constexpr uint8_t KEY_CTRL_C = 3;

struct PendingKeys {
    std::unique_ptr<uint8_t[]> bytes; // consecutive (character, scan code) pairs, next first
    int count = 0;                    // bytes in use, always even
    int capacity = 0;
};

extern PendingKeys pending_keys;
// Whether F1 in a yes/no question opens help.
extern bool help_key_enabled;
// Whether Esc answers No.
extern bool esc_means_no;

// The 16-byte queue, empty, allocated at graphics start.
void allocate_pending_keys();

// The next key: from the queue, or from the keyboard; Ctrl+C ends the program.
KeyEvent read_key_event();
// Waits for one key the same way and drops it.
void wait_key();
// Reads keys, opening help on every F1, and returns at the first other key.
void read_key_with_help();
// Reads keys until one answers: true for yes, false for no.
bool ask_yes_no();
// Puts a key at the front of the queue; a character's scan code is stored as 0.
void push_pending_key(uint8_t character, uint8_t scan);

// Three rounds of 2000, 1000, 500, 1000 Hz, 200 ms each, and 400 ms of silence; then a
// further second.
void play_alarm();
// The alarm, the face on a cleared screen, text mode and exit code 5.
[[noreturn]] void emergency_exit();

} // namespace ui
