// The folder the program works in: where its colour file, the students' data files and
// the screenshots are. The command line keeps the current folder unless told otherwise;
// the desktop entry asks for the students' folder in their documents.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Looks up an environment variable; nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;
// The process's own environment.
const char* process_environment(const char* name);

// The name of the students' folder, inside the documents folder.
inline constexpr const char* STUDENTS_FOLDER = "TAVRO";

// The documents folder as the desktop's user-dirs.dirs gives it: the value of its
// XDG_DOCUMENTS_DIR line, "$HOME/..." or an absolute path; empty when the file has no such
// line, or names the home folder itself (the desktop's way of saying there is none).
std::string documents_in_user_dirs(const std::string& text, const std::string& home);

// The students' folder: XDG_DOCUMENTS_DIR/TAVRO (from the environment, else from
// user-dirs.dirs in XDG_CONFIG_HOME or ~/.config) when that documents folder exists,
// else HOME/TAVRO; empty when HOME is not set.
std::string students_folder(const Environment& env = process_environment);

// Makes the folder when it is missing and makes it the current folder; empty when done,
// else what went wrong.
std::string enter_work_folder(const std::string& dir);

} // namespace platform
