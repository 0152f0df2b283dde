// How the browser's key presses become keys of the machine. A keydown event carries both
// the key's name or typed character (`key`, after the keyboard layout) and the key's place
// (`code`); there is no separate text event. Compiled everywhere so that it can be tested
// without a browser.
#pragma once

#include "platform/host.hpp"

#include <string_view>

namespace platform::web_keys {

// The modifier bits the page passes with a key press.
inline constexpr unsigned MOD_SHIFT = 1;
inline constexpr unsigned MOD_CTRL = 2;
inline constexpr unsigned MOD_ALT = 4;
inline constexpr unsigned MOD_META = 8;

enum class Action {
    None,             // not a key of the machine: the browser may act on it (Ctrl+R, F5, F12)
    Key,              // a key of the machine: the page keeps the browser from acting on it
    ToggleFullscreen, // Alt+Enter
    SaveResults,      // F11: the results' download on the results screens, else the browser's
};

struct KeyDown {
    Action action = Action::None;
    KeyEvent key{};
};

// A keydown event by its `key` and `code` values and the modifier bits.
KeyDown map_key_down(std::string_view key, std::string_view code, unsigned modifiers);

} // namespace platform::web_keys
