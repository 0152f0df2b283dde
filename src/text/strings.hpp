// Texts of the system: written as UTF-8 in the sources, held in code page 866 in the
// program. "Вы уверены^2?"_cp is the code page 866 form of the literal, converted at
// compile time, as a NUL-terminated string with static storage.
#pragma once

#include "platform/cp866.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace text {

template <size_t N> struct Utf8Literal {
    char bytes[N]{};
    constexpr Utf8Literal(const char (&s)[N]) {
        for (size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
    constexpr std::string_view view() const { return {bytes, N - 1}; }
};

// Number of characters of a UTF-8 text.
constexpr size_t utf8_length(std::string_view s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); ++n) platform::decode_utf8(s, pos);
    return n;
}

template <Utf8Literal S> constexpr auto to_cp866() {
    constexpr std::string_view in = S.view();
    std::array<char, utf8_length(in) + 1> out{};
    size_t pos = 0, i = 0;
    while (pos < in.size()) {
        const int c = platform::unicode_to_cp866(platform::decode_utf8(in, pos));
        if (c < 0) throw "a character outside code page 866"; // stops the compilation
        out[i++] = static_cast<char>(c);
    }
    return out;
}

template <Utf8Literal S> struct Cp866Text { static constexpr auto value = to_cp866<S>(); };

namespace literals {
template <Utf8Literal S> constexpr const char* operator""_cp() {
    return Cp866Text<S>::value.data();
}
} // namespace literals

} // namespace text
