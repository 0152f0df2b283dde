// The textbook's problems as problem files, built into the program (data/problems/).
#pragma once

#include <span>
#include <string_view>

namespace problems {

struct BuiltinFile {
    const char* name;
    std::string_view text;
};

// In name order: the file of problem p is entry p - 1.
std::span<const BuiltinFile> builtin_problem_files();

} // namespace problems
