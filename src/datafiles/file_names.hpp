// The name of a student data file, made of the name the student types.
#pragma once

#include <optional>
#include <string>

namespace datafiles {

// The typed name (code page 866) without the extension of its last path part, followed by
// ".dat": "ivanov", "ivanov.txt" and "ivanov.dat" all give "ivanov.dat", "a.b.c" gives
// "a.b.dat". None when nothing is left before the extension ("", ".txt", "work/"), and
// none for a name that leaves the current folder (an absolute path, a ".." part).
std::optional<std::string> data_file_name(const std::string& typed);

// The name under which the host opens a file: the UTF-8 form of a code page 866 name.
std::string host_file_name(const std::string& name);

} // namespace datafiles
