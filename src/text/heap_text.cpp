/*
 * Each new string gets one byte more than its characters, left zero as the terminator.
 */
#include "text/heap_text.hpp"

#include <cstring>

namespace text {

HeapText dup_text(const char* text) {
    const size_t n = std::strlen(text);
    HeapText copy = std::make_unique<char[]>(n + 1); // zero-filled
    std::memcpy(copy.get(), text, n);
    return copy;
}

void append_text(HeapText& text, const char* tail) {
    const size_t a = text ? std::strlen(text.get()) : 0, b = std::strlen(tail);
    // The old string lives until both parts are copied, so tail may point into it.
    HeapText joined = std::make_unique<char[]>(a + b + 1);
    if (a) std::memcpy(joined.get(), text.get(), a);
    std::memcpy(joined.get() + a, tail, b);
    text = std::move(joined); // the old string is released
}

} // namespace text
