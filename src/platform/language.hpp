// The language of the screens: Russian, the program's own, or English.
#pragma once

namespace platform {

enum class Language { Russian, English };

Language language();
void set_language(Language chosen);

inline bool english() {
    return language() == Language::English;
}

} // namespace platform
