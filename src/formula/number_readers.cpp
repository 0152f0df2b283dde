// The strict number readers of the data forms.
#include "formula/editor.hpp"

#include <cstdlib>

namespace formula {

namespace {
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

int text_to_int(const char* text, int& value) {
    value = 0;
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (!is_digit(*p)) return 0;
    int v = 0;
    for (; is_digit(*p); ++p) {
        v = v * 10 + (*p - '0');
        // Testing after each digit keeps v at 327679 or less, so a long run of digits cannot
        // overflow int. The limit ignores the sign: "-32767" is read, "-32768" is refused.
        if (v > 32767) return 0;
    }
    if (*p != '\0') return 0;
    value = negative ? -v : v;
    return 1;
}

// Takes "-2.50" but refuses "+2", ".5", "2." and "1e3"; value is 0.0 whenever the result is 0.
int text_to_number(const char* text, double& value) {
    value = 0.0;
    const char* p = text;
    if (*p == '-') ++p;
    if (!is_digit(*p)) return 0;
    while (is_digit(*p)) ++p;
    if (*p == '.') {
        ++p;
        if (!is_digit(*p)) return 0;
        while (is_digit(*p)) ++p;
    }
    if (*p != '\0') return 0;
    value = std::strtod(text, nullptr); // the text is exactly what strtod reads
    return 1;
}

} // namespace formula
