#include "ui/keyboard.hpp"

namespace ui {

PendingKeys pending_keys;

void allocate_pending_keys() {
    pending_keys.bytes = std::make_unique<uint8_t[]>(16);
    pending_keys.count = 0;
    pending_keys.capacity = 16;
}

} // namespace ui
