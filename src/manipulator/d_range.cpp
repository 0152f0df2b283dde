#include "manipulator/d_range.hpp"

namespace manipulator {

std::array<DRange, 2> d_ranges{};
bool d_range_active = false;

} // namespace manipulator
