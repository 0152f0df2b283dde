// The formula editor's work buffer, allocated once at graphics start.
#pragma once

#include <cstdint>
#include <memory>

namespace formula {

inline constexpr int EDIT_BUFFER_SIZE = 364;
extern std::unique_ptr<char[]> edit_buffer;

void allocate_edit_buffer();

} // namespace formula
