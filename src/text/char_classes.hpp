// The character classes of the markup: which bytes a code may follow '#' or '^' with. The
// interpreter reads texts by them and the formula editor's prefix keys insert codes by them.
#pragma once

#include <cstdint>
#include <string_view>

namespace text {

// Latin letters (and '@') that give a Greek letter after '#' and stand for themselves after '^'.
inline constexpr std::string_view GREEK_ANALOGUES = "@EIKLMQWXYZeiklmqwxyz";
// Greek analogues with a form of their own after '^' (Ĉ Ĝ Ĥ Ĵ Ø Ŝ Ŭ ĉ ĝ ĥ ĵ ° ŝ ŭ).
inline constexpr std::string_view HAT_FORMS = "CGHJOSUcghjosu";
// Letters that give a Greek letter after '#' and a text colour after '^'.
inline constexpr std::string_view COLOUR_LETTERS = "ABDFNPRTabdfnprtv";
// After '#' the root sign, after '^' colour 10.
inline constexpr char ROOT_LETTER = 'V';
inline constexpr std::string_view RULE_TOGGLES = "-_~";
inline constexpr std::string_view LEVEL_CODES = "<=>";
inline constexpr std::string_view SIGNS = "!/";
// Г Е И Й К Н О У Х Ъ Ы Ь Э and their small forms, in code page 866: letters of other
// Cyrillic alphabets after '^'.
inline constexpr std::string_view NATIONAL_FORMS =
    "\x83\x85\x88\x89\x8A\x8D\x8E\x93\x95\x9A\x9B\x9C\x9D"
    "\xA3\xA5\xA8\xA9\xAA\xAD\xAE\xE3\xE5\xEA\xEB\xEC\xED";

constexpr bool in_class(std::string_view set, uint8_t b) {
    return b != 0 && set.find(static_cast<char>(b)) != std::string_view::npos;
}

} // namespace text
