// How the system shows a computed value that is no finite number: the calculator's result
// and the answers of the individual assignment.
#pragma once

namespace formula {

// The infinity sign "#@" (with its minus for minus infinity) or "не определен" for a value
// that is not a number, in code page 866; nullptr for a finite value.
const char* non_finite_sign(double value);

} // namespace formula
