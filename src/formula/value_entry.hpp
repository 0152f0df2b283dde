// The value entry of the data forms: an entry box over the form's entry area, the line
// editor, the number reader and the two messages across the top of the screen. The
// manipulator's parameter form, its range form and the individual assignment's data form
// all read their numbers this way.
#pragma once

#include "video/rect.hpp"

namespace formula {

enum class NumberKind {
    Real,    // text_to_number: "Ошибка в записи вещественного числа"
    Integer, // text_to_int: "Ошибка в записи целого числа"
};

// Half the width of a message box fitted to its own text (x from centre x - w/2 - 20).
inline constexpr int MESSAGES_FITTED = 0;

struct ValueEntry {
    video::Rect area;       // the form's entry area on the screen
    double lower, upper;    // the accepted values, bounds included
    NumberKind kind;        //
    int message_half_width; // MESSAGES_FITTED, or a fixed half width about centre x
};

// Reads one number: the box "Вводите значение^2:" with its field over the entry area, the
// editor (F1 shows help and keeps the text; Enter and Esc both end the typing), then the
// test. A malformed or out-of-range text shows its message and is edited again; the entry
// ends only with an accepted value, which it returns. The entry area is left covered by
// the box: the caller draws the form's item there again.
double enter_value(const ValueEntry& entry);

} // namespace formula
