// The window front end: the screen of the machine in a desktop window (SDL2), the keyboard
// from the window's key and text events, the speaker as a square wave on the sound card.
#pragma once

#include "host/icon.hpp"
#include "platform/host.hpp"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct WindowSettings {
    // Say on standard error, in one line, what the window does without (the sound).
    bool verbose = false;
    // The window's icon; none when empty.
    Icon icon;
    // The window opens in full screen (Alt+Enter gives the window its first size).
    bool fullscreen = false;
};

// The line added to the system's own when graphics cannot be started because no window
// could be opened: in Russian and English, what to check.
extern const char* const NO_DISPLAY_LINE;

// The host record of the window front end, ready for install_host.
Host window_host(WindowSettings settings = {});

// The file name of a screenshot taken at a local time: tavro-YYYYMMDD-HHMMSS.png, with
// "-2", "-3", ... before ".png" for the second and later tries of the same second.
std::string screenshot_name(const std::tm& local, int attempt);

// How the window's keyboard events become keys of the machine (no display needed).
namespace window_keys {

enum class Action {
    None,             // no key: an ordinary character comes with the text event
    Key,              // a key of the machine
    ToggleFullscreen, // Alt+Enter
    Screenshot,       // F12: the port's own key, never passed to the program
    SaveResults,      // F11: the port's own key too, the samples of the results on screen
};

struct KeyDown {
    Action action = Action::None;
    KeyEvent key{};
    // The text event that may follow this key press belongs to it and must be dropped
    // (control combinations, keys already delivered here).
    bool swallow_text = false;
};

// A key press given by its SDL scancode, SDL keycode and SDL modifier bits.
KeyDown map_key_down(int scancode, int32_t keycode, uint16_t modifiers);

// Typed text (UTF-8): one key per character that code page 866 has, others skipped.
std::vector<KeyEvent> map_text(std::string_view utf8);

} // namespace window_keys

} // namespace platform
