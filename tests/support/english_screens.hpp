// English screens for the time of a scope, Russian ones again at its end.
#pragma once

#include "platform/language.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

struct EnglishScreens {
    EnglishScreens() { platform::set_language(platform::Language::English); }
    ~EnglishScreens() { platform::set_language(platform::Language::Russian); }
    EnglishScreens(const EnglishScreens&) = delete;
    EnglishScreens& operator=(const EnglishScreens&) = delete;
};

// A card and a language of the screens, for tests drawn on both cards in both languages.
struct CardAndLanguage {
    bool herc;
    bool english;
};

inline std::string card_and_language_name(const CardAndLanguage& c) {
    return std::string(c.herc ? "Hercules" : "Ega") + (c.english ? "InEnglish" : "");
}

// English screens from a test's start when its parameter asks for them (set before the
// fixture's SetUp draws anything), Russian ones again at its end.
struct EnglishWhenAsked {
    explicit EnglishWhenAsked(bool english) {
        if (english) screens.emplace();
    }
    std::optional<EnglishScreens> screens;
};

#ifdef TAVRO_REVIEW_DIR
// The review folder of the screens' language: the English pictures go beside the Russian
// ones (review_en), under the same names.
inline std::filesystem::path review_folder() {
    return std::filesystem::path(std::string(TAVRO_REVIEW_DIR) +
                                 (platform::english() ? "_en" : ""));
}
#endif

// Whether a UTF-8 text holds a Cyrillic letter (U+0400..U+04FF: the lead bytes D0..D3).
inline bool has_cyrillic(std::string_view utf8) {
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0xD0 && b <= 0xD3) return true;
    }
    return false;
}

} // namespace test_support
