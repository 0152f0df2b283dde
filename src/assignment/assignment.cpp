#include "assignment/assignment.hpp"

#include "platform/graphics.hpp"
#include "problems/problem_run.hpp"

namespace assignment {

// The assignment starts with a textbook problem; its own data form comes with its
// subsystem.
void run_individual_assignment() {
    bgi::cleardevice();
    problems::run_textbook_problem();
}

} // namespace assignment
