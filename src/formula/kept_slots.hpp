// Value slots First..Last of a table used for the time of one dialogue and put back when the
// scope ends, so that no way out of the dialogue forgets them:
//
//     const KeptSlots<10, 13> results(values); // the manipulator's result variables
#pragma once

#include "formula/tables.hpp"

#include <array>
#include <cstddef>

namespace formula {

template <int First, int Last> class KeptSlots {
    static_assert(0 <= First && First <= Last && Last < VALUE_SLOTS);

  public:
    explicit KeptSlots(ValueTable& values) : values_(values) {
        for (int i = First; i <= Last; ++i)
            kept_[static_cast<size_t>(i - First)] = values[static_cast<size_t>(i)];
    }
    ~KeptSlots() {
        for (int i = First; i <= Last; ++i)
            values_[static_cast<size_t>(i)] = kept_[static_cast<size_t>(i - First)];
    }
    KeptSlots(const KeptSlots&) = delete;
    KeptSlots& operator=(const KeptSlots&) = delete;

  private:
    ValueTable& values_;
    std::array<double, Last - First + 1> kept_{};
};

} // namespace formula
