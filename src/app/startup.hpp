// The program's entry: graphics start, configuration, the random seed, the main loop.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace app {

[[noreturn]] void start_program();
void start_graphics();
void read_configuration();

// The student's name (UTF-8) for the session record, empty for none; with ask_student and
// no name the start asks for it.
extern std::string student_name;
extern bool ask_student;

inline constexpr const char* CONFIG_FILE_NAME = "tavro.cfg";
// The colour file of all users of the machine, read when the working folder has none (in
// the machine's settings folder, platform::system_config_dir()).
inline constexpr const char* SYSTEM_CONFIG_FILE = "/etc/tavro/tavro.cfg";
// The colour file read_configuration used, as it was named; empty for the built-in colours.
extern std::string configuration_path;
inline constexpr int CONFIG_DIGITS = 40;
using ConfigDigits = std::array<uint8_t, CONFIG_DIGITS>;

// The digits used when the file is missing or invalid.
inline constexpr ConfigDigits DEFAULT_CONFIG = {1, 1, 6, 1, 1, 1, 1, 1, 1, 4, //
                                                1, 1, 2, 1, 0, 6, 1, 1, 1, 1, //
                                                1, 1, 6, 1, 1, 1, 1, 1, 1, 1, //
                                                1, 1, 1, 1, 1, 1, 1, 4, 1, 1};

// Why a configuration file is invalid.
struct ConfigFault {
    enum Kind { None, TooShort, BadCharacter, SingleSlash, FormatCheck, Unreadable };
    Kind kind = None;
    int line = 1;       // where reading stopped (BadCharacter, SingleSlash)
    int character = 0;  // the character read there (BadCharacter, SingleSlash's follower)
    int digits = 0;     // digits read (TooShort)
    std::string reason; // Unreadable: why the file cannot be opened
};

// Reads the 40 digits of an open configuration file; false when the file is invalid
// (too short, a character that is neither a digit, a blank, a line feed nor a comment,
// or the format check fails), and then, with fault, why.
bool read_config_digits(std::FILE* file, ConfigDigits& digits, ConfigFault* fault = nullptr);
// The configuration reading over a named file (read_configuration uses "tavro.cfg"). A
// file that is there but invalid, or cannot be opened, fills fault when it is given.
void read_configuration_file(const char* path, ConfigFault* fault = nullptr);

// The colour file to read: "tavro.cfg" when the working folder has one, else the machine's
// file (tavro.cfg in system_dir, platform::system_config_dir() in use) when it exists;
// empty for neither.
std::string find_configuration_file(const std::string& system_dir);
// The one line on standard error that says why a colour file is not used.
std::string describe_config_fault(const std::string& path, const ConfigFault& fault);

} // namespace app
