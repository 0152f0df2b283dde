// Panels for tests: the navigation of a row of buttons.
#pragma once

#include "ui/panels.hpp"

namespace test_support {

// Left and Right go to the neighbour in the row, wrapping; Up and Down stay.
inline void wrap_row_navigation(ui::Panel& p) {
    const int n = p.entry_count;
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        p.nav_left[i] = static_cast<int8_t>(k == 1 ? n : k - 1);
        p.nav_right[i] = static_cast<int8_t>(k == n ? 1 : k + 1);
        p.nav_up[i] = p.nav_down[i] = static_cast<int8_t>(k);
    }
}

} // namespace test_support
