/*
 * Owns the editor's buffer; allocating again frees the old block, invalidating pointers into it.
 */
#include "formula/edit_buffer.hpp"

namespace formula {

std::unique_ptr<char[]> edit_buffer;

void allocate_edit_buffer() {
    edit_buffer = std::make_unique<char[]>(EDIT_BUFFER_SIZE);
}

} // namespace formula
