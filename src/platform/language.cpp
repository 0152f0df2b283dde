/*
 * Holds the screens' language in one variable for the whole process, Russian until set_language
 * changes it.
 */
#include "platform/language.hpp"

namespace platform {

namespace {
Language screens_language = Language::Russian;
} // namespace

Language language() {
    return screens_language;
}

void set_language(Language chosen) {
    screens_language = chosen;
}

} // namespace platform
