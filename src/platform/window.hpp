// The window front end: the screen of the machine in a desktop window (SDL2), the keyboard
// from the window's key and text events, the speaker as a square wave on the sound card.
#pragma once

#include "platform/host.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// The host record of the window front end, ready for install_host.
Host window_host();

// How the window's keyboard events become keys of the machine (no display needed).
namespace window_keys {

enum class Action {
    None,             // no key: an ordinary character comes with the text event
    Key,              // a key of the machine
    ToggleFullscreen, // Alt+Enter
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
