// Key names and the key-script language of headless runs.
#pragma once

#include "platform/host.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// PC scan codes of the extended keys.
inline constexpr uint8_t SCAN_F1 = 0x3B;      // F1..F10 are 0x3B..0x44
inline constexpr uint8_t SCAN_CTRL_F1 = 0x5E; // Ctrl+F1..Ctrl+F10 are 0x5E..0x67
inline constexpr uint8_t SCAN_HOME = 0x47;
inline constexpr uint8_t SCAN_UP = 0x48;
inline constexpr uint8_t SCAN_LEFT = 0x4B;
inline constexpr uint8_t SCAN_RIGHT = 0x4D;
inline constexpr uint8_t SCAN_END = 0x4F;
inline constexpr uint8_t SCAN_DOWN = 0x50;
inline constexpr uint8_t SCAN_DELETE = 0x53;

struct ScriptItem {
    enum class Kind { Key, Snap } kind = Kind::Key;
    KeyEvent key;
    std::string snap_name; // Snap: the picture's file name
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Reads a key script: tokens separated by white space, '#' to the end of the line a
// comment, "text" typing each character (UTF-8, delivered in code page 866; a quote or
// a backslash inside the quotes is written with a backslash before it), named keys, and
// `snap NAME.png`.
std::optional<std::vector<ScriptItem>> parse_key_script(std::string_view text, ScriptError* error);

// A snapshot's name, in a script's `snap` and in --exit-snap: a plain file name (no
// folder, no NUL) ending in .png.
bool valid_snap_name(std::string_view name);

// The key's name as a script writes it; a character as "c" (UTF-8).
std::string key_name(KeyEvent key);

} // namespace platform
