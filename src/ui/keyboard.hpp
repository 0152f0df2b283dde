// The keyboard of the system: the queue of pending synthetic keys served before the
// keyboard itself.
#pragma once

#include <cstdint>
#include <memory>

namespace ui {

struct PendingKeys {
    std::unique_ptr<uint8_t[]> bytes; // consecutive (character, scan code) pairs
    int count = 0;                    // bytes in use, always even
    int capacity = 0;
};

extern PendingKeys pending_keys;

// The 16-byte queue, empty, allocated at graphics start.
void allocate_pending_keys();

} // namespace ui
