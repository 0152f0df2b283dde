// The individual assignment: a textbook problem, then the student's own data and the
// computed answers beside them.
#pragma once

namespace assignment {

void run_individual_assignment();

} // namespace assignment
