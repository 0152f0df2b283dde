// Keys for unit tests: a host that serves a list of keys and records the pauses and tones;
// running out of keys throws, so that the test fails instead of waiting.
#pragma once

#include "machine/runtime.hpp"
#include "platform/keys.hpp"
#include "support/test_text.hpp"
#include "ui/keyboard.hpp"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace test_support {

inline std::deque<platform::KeyEvent> keys_to_type;
inline std::vector<int> tones_played;
// Called whenever the program waits for a key, before the key is served: a test can look
// at the screen as the student would see it then.
inline std::function<void()> on_key_wait;

// Keys in the key-script language.
inline void type_keys(std::string_view script) {
    platform::ScriptError error;
    const auto items = platform::parse_key_script(script, &error);
    if (!items) throw std::invalid_argument(error.message);
    for (const auto& item : *items)
        if (item.kind == platform::ScriptItem::Kind::Key) keys_to_type.push_back(item.key);
}

inline void install_key_host() {
    platform::Host h = platform::host();
    h.wait_event = [](int, bool blocking, platform::KeyEvent* key) {
        if (blocking && on_key_wait) on_key_wait();
        if (keys_to_type.empty()) {
            if (blocking) throw std::runtime_error("the test has no more keys to type");
            return platform::WaitResult::Timeout;
        }
        *key = keys_to_type.front();
        keys_to_type.pop_front();
        return platform::WaitResult::Key;
    };
    h.tone = [](int hz) { tones_played.push_back(hz); };
    platform::install_host(h);
    keys_to_type.clear();
    tones_played.clear();
    on_key_wait = nullptr;
    platform::reset_keyboard();
}

// The text layer, the key queue and a keyboard of listed keys.
inline void start_test_ui(bool hercules) {
    start_test_text(hercules);
    install_key_host();
    ui::allocate_pending_keys();
    ui::help_key_enabled = true;
    ui::esc_means_no = true;
}

} // namespace test_support
