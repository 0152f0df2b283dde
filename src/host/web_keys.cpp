#include "host/web_keys.hpp"

#include "platform/cp866.hpp"
#include "platform/keys.hpp"

#include <array>

namespace platform::web_keys {

namespace {

struct NamedKey {
    std::string_view name; // the keydown event's `key`
    uint8_t scan;          // the PC scan code
    uint8_t ctrl_scan;     // the scan code with Ctrl held
};

// The cursor block; the keypad gives the same names when NumLock is off.
constexpr std::array<NamedKey, 10> CURSOR_KEYS = {{
    {"ArrowUp", SCAN_UP, SCAN_UP},
    {"ArrowDown", SCAN_DOWN, SCAN_DOWN},
    {"ArrowLeft", SCAN_LEFT, 0x73},
    {"ArrowRight", SCAN_RIGHT, 0x74},
    {"Home", SCAN_HOME, 0x77},
    {"End", SCAN_END, 0x75},
    {"PageUp", 0x49, 0x84},
    {"PageDown", 0x51, 0x76},
    {"Insert", 0x52, 0x52},
    {"Delete", SCAN_DELETE, SCAN_DELETE},
}};

// F1..F10 alone and with Shift, Ctrl or Alt: the first of ten scan codes.
constexpr uint8_t SCAN_SHIFT_F1 = 0x54;
constexpr uint8_t SCAN_ALT_F1 = 0x68;

constexpr KeyDown key(uint8_t character, uint8_t scan = 0) {
    return {Action::Key, KeyEvent{character, scan}};
}

// F1..F10: 1..10; anything else 0.
int function_key_number(std::string_view name) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return 0;
    if (name == "F10") return 10;
    if (name.size() == 2 && name[1] >= '1' && name[1] <= '9') return name[1] - '0';
    return 0;
}

// The one character a printable key typed, or 0 when `key` is a name ("Shift", "Dead").
char32_t typed_character(std::string_view key) {
    size_t pos = 0;
    const char32_t u = decode_utf8(key, pos);
    return pos == key.size() && u >= 0x20 && u != 0x7F ? u : 0;
}

bool latin_letter(char32_t u) {
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

} // namespace

KeyDown map_key_down(std::string_view name, std::string_view code, unsigned modifiers) {
    const bool shift = (modifiers & MOD_SHIFT) != 0;
    const bool ctrl = (modifiers & MOD_CTRL) != 0;
    const bool alt = (modifiers & MOD_ALT) != 0;
    if ((modifiers & MOD_META) != 0) return {}; // the system's own shortcuts

    if (name == "Enter") {
        if (alt) return {Action::ToggleFullscreen, KeyEvent{}};
        return key(ctrl ? 10 : 13);
    }
    if (name == "Escape") return key(27);
    if (name == "Tab") {
        if (ctrl || alt) return {}; // the browser's tab switching
        return shift ? key(0, 0x0F) : key(9);
    }
    if (name == "Backspace") {
        if (alt) return {};
        return key(ctrl ? 0x7F : 8);
    }
    if (name == "F11") {
        if (shift || ctrl || alt) return {};
        return {Action::SaveResults, KeyEvent{}};
    }
    if (const int n = function_key_number(name)) {
        const uint8_t base = alt     ? SCAN_ALT_F1
                             : ctrl  ? SCAN_CTRL_F1
                             : shift ? SCAN_SHIFT_F1
                                     : SCAN_F1;
        return key(0, static_cast<uint8_t>(base + n - 1));
    }
    for (const NamedKey& k : CURSOR_KEYS)
        if (name == k.name) return key(0, ctrl ? k.ctrl_scan : k.scan);

    const char32_t typed = typed_character(name);
    if (typed == 0) return {};
    if (ctrl && alt) {
        // AltGr arrives as Ctrl+Alt on some systems; what it typed is an ordinary character.
    } else if (ctrl) {
        // Ctrl+C by the letter of the layout, or by its place when the layout has no Latin
        // letter there; other Ctrl combinations are the browser's.
        if (typed == 'c' || typed == 'C' || (!latin_letter(typed) && code == "KeyC")) return key(3);
        return {};
    } else if (alt) {
        return {};
    }
    const int c = unicode_to_cp866(typed);
    if (c <= 0) return {};
    return key(static_cast<uint8_t>(c));
}

} // namespace platform::web_keys
