#include "assignment/assignment.hpp"

namespace assignment {

// The assignment's screens come with their own subsystem; until then it returns at once.
void run_individual_assignment() {}

} // namespace assignment
