// F2 of the data forms (the parameter form, its range form and the assignment's form): the
// calculator over the task's variables.
#pragma once

#include "ui/panels.hpp"

namespace manipulator {

// The calculator over the form's item, then the item drawn again. The task's variables are
// filled first when they are not yet.
void run_form_calculator(ui::Panel& form, int calculator_item);

} // namespace manipulator
