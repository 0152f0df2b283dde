// The optional range of the varied initial coordinate of the moving part D, and the small
// form (Ctrl+F10 on the parameter form) that records it.
#pragma once

#include "ui/panels.hpp"

#include <array>

namespace manipulator {

// A new range's bounds lie this far on either side of the coordinate.
inline constexpr double D_RANGE_REACH = 4;

struct DRange {
    double lower = 0, upper = 0;         // the range as entered
    double lower_min = 0, upper_max = 0; // the coordinate when the range was first opened, -4 / +4
};

// One range for x_D0 and one for y_D0.
extern std::array<DRange, 2> d_ranges;
// Set when the range of the varied coordinate of D was closed with lower < upper; cleared
// whenever a variant is chosen (a new variant label).
extern bool d_range_active;

// The coordinate the layout varies: field 9 (x_D0) when varied_x is set, field 10 (y_D0)
// otherwise, and its range.
int varied_field();
DRange& varied_range();

// The range form at the bottom of the screen, over the parameter form: the calculator
// opens over the form's calculator_item, the value entry over its entry_item. On closing
// the range is active exactly when lower < upper.
void edit_d_range(ui::Panel& form, int calculator_item, int entry_item);

} // namespace manipulator
