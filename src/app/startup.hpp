// The program's entry: graphics start, configuration, the random seed, the main loop.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

namespace app {

[[noreturn]] void start_program();
void start_graphics();
void read_configuration();

inline constexpr const char* CONFIG_FILE_NAME = "tavro.cfg";
inline constexpr int CONFIG_DIGITS = 40;
using ConfigDigits = std::array<uint8_t, CONFIG_DIGITS>;

// The digits used when the file is missing or invalid.
inline constexpr ConfigDigits DEFAULT_CONFIG = {1, 1, 6, 1, 1, 1, 1, 1, 1, 4, //
                                                1, 1, 2, 1, 0, 6, 1, 1, 1, 1, //
                                                1, 1, 6, 1, 1, 1, 1, 1, 1, 1, //
                                                1, 1, 1, 1, 1, 1, 1, 4, 1, 1};

// Reads the 40 digits of an open configuration file; false when the file is invalid
// (too short, a character that is neither a digit, a blank, a line feed nor a comment,
// or the format check fails).
bool read_config_digits(std::FILE* file, ConfigDigits& digits);
// The configuration reading over a named file (read_configuration uses "tavro.cfg").
void read_configuration_file(const char* path);

} // namespace app
