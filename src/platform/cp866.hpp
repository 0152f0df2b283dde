// Code page 866, the code page of every text inside the program, and its conversion from
// and to UTF-8 (sources, key scripts, typed text and traces are UTF-8).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Unicode code point of each code page 866 byte; 0x00-0x7F are ASCII.
inline constexpr std::array<char32_t, 128> CP866_HIGH = {
    // 0x80-0x9F: Cyrillic capitals
    U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З', U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О', U'П',
    U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч', U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э', U'Ю', U'Я',
    // 0xA0-0xAF: small а..п
    U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з', U'и', U'й', U'к', U'л', U'м', U'н', U'о', U'п',
    // 0xB0-0xDF: shades, box drawing and blocks
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0-0xEF: small р..я
    U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш', U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я',
    // 0xF0-0xFF
    U'Ё', U'ё', U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў', U'°', U'∙', U'·', U'√', U'№', U'¤', U'■',
    U'\u00A0'};

constexpr char32_t cp866_to_unicode(uint8_t c) {
    return c < 0x80 ? static_cast<char32_t>(c) : CP866_HIGH[c - 0x80];
}

// The code page byte of a code point; -1 when the code page has no such character.
constexpr int unicode_to_cp866(char32_t u) {
    if (u < 0x80) return static_cast<int>(u);
    for (int i = 0; i < 128; ++i)
        if (CP866_HIGH[i] == u) return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence starting at s[pos]; advances pos. A malformed byte gives
// U+FFFD and advances by one.
constexpr char32_t decode_utf8(std::string_view s, size_t& pos) {
    const auto b0 = static_cast<uint8_t>(s[pos]);
    int extra = 0;
    char32_t u = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        u = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        u = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        u = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + extra >= s.size()) { // truncated sequence
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<uint8_t>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        u = (u << 6) | (b & 0x3F);
    }
    pos += static_cast<size_t>(extra) + 1;
    return u;
}

// UTF-8 text to code page 866; characters outside the code page become '?'.
std::string utf8_to_cp866(std::string_view utf8);
// Code page 866 text to UTF-8.
std::string cp866_to_utf8(std::string_view cp866);
void append_utf8(std::string& out, char32_t u);

} // namespace platform
