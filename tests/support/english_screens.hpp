// English screens for the time of a scope, Russian ones again at its end.
#pragma once

#include "platform/language.hpp"

#include <string_view>

namespace test_support {

struct EnglishScreens {
    EnglishScreens() { platform::set_language(platform::Language::English); }
    ~EnglishScreens() { platform::set_language(platform::Language::Russian); }
    EnglishScreens(const EnglishScreens&) = delete;
    EnglishScreens& operator=(const EnglishScreens&) = delete;
};

// Whether a UTF-8 text holds a Cyrillic letter (U+0400..U+04FF: the lead bytes D0..D3).
inline bool has_cyrillic(std::string_view utf8) {
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0xD0 && b <= 0xD3) return true;
    }
    return false;
}

} // namespace test_support
