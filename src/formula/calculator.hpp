// The calculator of the data forms: evaluates expressions over the manipulator's inputs.
#pragma once

#include "formula/parser.hpp"

#include <string>

namespace formula {

// Runs the calculator in the rectangle of the calling form until the student closes it.
// Its expressions read the first ten variables of the task's table with their values;
// the values of slots 10 to 13 are put back when it closes.
void run_calculator(const video::Rect& item, const VariableTable& task_variables,
                    ValueTable& values);

// The calculator's message for a parser result code (codes above 12 as 3), in code page
// 866 with markup; name is the reported name or none.
std::string calculator_error_text(int code, const char* name);

// How the calculator writes a result: "%6.5lf" for a number; infinities and values that
// are not numbers in words a student can read.
std::string format_calculator_result(double value);

} // namespace formula
