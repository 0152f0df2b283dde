// The line editor of formulas, expressions, numbers and names, and the two number readers.
#pragma once

#include "text/heap_text.hpp"
#include "video/rect.hpp"

namespace formula {

enum EditOutcome : int { EDIT_ENTER = 0, EDIT_ESC = 1, EDIT_HELP = -1 };

inline constexpr int EDIT_MAX_LENGTH = 363;

// Edits in the field (x1, y1)-(x2, y2), starting from initial_text; result_text receives a
// new copy of the edited text in every outcome.
int edit_formula(const video::Rect& field, const char* initial_text, text::HeapText& result_text);

// 1 and the value for an optional '-' and digits with a magnitude of at most 32767;
// otherwise 0 and value 0.
int text_to_int(const char* text, int& value);
// 1 and the value for an optional '-', digits and optionally '.' and digits; otherwise 0
// and value 0.0.
int text_to_number(const char* text, double& value);

} // namespace formula
