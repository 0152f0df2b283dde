// The texts the screens keep on the heap: a menu's or a form's line, an edited formula, the
// name the parser reports.
#pragma once

#include <memory>

namespace text {

using HeapText = std::unique_ptr<char[]>;
// A new heap copy of text.
HeapText dup_text(const char* text);
// Replaces the heap string by the old text followed by tail.
void append_text(HeapText& text, const char* tail);

} // namespace text
