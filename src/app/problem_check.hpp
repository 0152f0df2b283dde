// The teachers' checker of problem files (--check-problems): every mistake of every file as
// "FILE:LINE:COLUMN: message" on standard error, and with a snapshot folder the problem
// page, the starting picture and the final one of each right file on both cards.
#pragma once

#include <string>
#include <vector>

namespace app {

// The exit code: 0 when every file is right, 1 otherwise (2 when a picture cannot be
// written).
int check_problems(const std::vector<std::string>& files, const std::string& snap_dir);

} // namespace app
