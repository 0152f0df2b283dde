// Runs compiled programs over a value table; every intermediate result goes into the next
// free slot, the operand stack holds slot numbers.
#pragma once

#include <cstdint>

namespace formula {

// The slot of the result, or -1 when the slots from first_free_slot to limit - 1 run out.
int evaluate_expression(int16_t stack[], const int16_t code[], int code_length, double values[],
                        int first_free_slot, int limit);

// The atomic function up(x): a smooth bump on [-1, 1] with up(0) = 1.
double up(double x);

} // namespace formula
