// The optional range of the varied initial coordinate of the moving part D.
#pragma once

#include <array>

namespace manipulator {

struct DRange {
    double lower = 0, upper = 0;         // the range as entered
    double lower_min = 0, upper_max = 0; // the coordinate when the range was first opened, -4 / +4
};

// One range for x_D0 and one for y_D0.
extern std::array<DRange, 2> d_ranges;
// Set when a range was closed with lower < upper; cleared whenever a variant is chosen.
extern bool d_range_active;

} // namespace manipulator
