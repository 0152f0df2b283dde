/*
 * Sorts a double by the standard NaN and infinity tests into a constant text or nullptr.
 */
#include "formula/number_signs.hpp"

#include "text/strings.hpp"

#include <cmath>

namespace formula {

using namespace text::literals;

const char* non_finite_sign(double value) {
    if (std::isnan(value)) return "не определен"_cp;
    if (std::isinf(value)) return value > 0 ? "#@" : "-#@"; // the infinity sign
    return nullptr;
}

} // namespace formula
