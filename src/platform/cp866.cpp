/*
 * Converts whole strings between UTF-8 and code page 866 with the one-character functions of the
 * header. Both directions build a new string one character at a time and keep no state.
 */
#include "platform/cp866.hpp"

namespace platform {

// The size of u picks one to four bytes, top bits first: U+0416 gives 0xD0 0x96.
void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string utf8_to_cp866(std::string_view utf8) {
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size()) {
        // A malformed byte decodes to U+FFFD, which has no code page byte and so becomes '?'.
        const int c = unicode_to_cp866(decode_utf8(utf8, pos));
        out += static_cast<char>(c < 0 ? '?' : c);
    }
    return out;
}

std::string cp866_to_utf8(std::string_view cp866) {
    std::string out;
    for (char c : cp866) append_utf8(out, cp866_to_unicode(static_cast<uint8_t>(c)));
    return out;
}

} // namespace platform
