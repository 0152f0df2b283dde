// The names of the files the program saves at a key (the F12 screenshot, the F11 results):
// a prefix, the local date and time, and a number when a name of that second is taken, so
// that one save never writes over another.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

namespace platform {

// "PREFIX-YYYYMMDD-HHMMSS.EXT" for the first attempt, "PREFIX-YYYYMMDD-HHMMSS-N.EXT" for the
// N-th; extension with its dot.
std::string stamped_name(const std::string& prefix, const std::tm& local, int attempt,
                         const char* extension);

// The first of name_for(1), name_for(2), ... name_for(99) that names nothing in folder; the
// 99th when all of them are taken.
std::string first_free_name(const std::filesystem::path& folder,
                            const std::function<std::string(int attempt)>& name_for);

} // namespace platform
