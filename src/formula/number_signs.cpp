/*
 * Tests for NaN first, then takes the infinity's sign from a comparison with zero; a finite value
 * gives nullptr.
 */
#include "formula/number_signs.hpp"

#include "text/catalogue.hpp"
#include "text/strings.hpp"

#include <cmath>

namespace formula {

using namespace text::literals;

const char* non_finite_sign(double value) {
    if (std::isnan(value)) return text::tr("не определен"_cp);
    if (std::isinf(value)) return value > 0 ? "#@" : "-#@"; // the infinity sign
    return nullptr;
}

} // namespace formula
