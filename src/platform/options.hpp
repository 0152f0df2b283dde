// The port's command-line options (the system itself has none).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct PortOptions {
    bool hercules = false;
    bool headless = false;
    std::string keys_file; // headless: the key script, "-" for standard input
    std::optional<unsigned> seed;
    std::string trace_file; // headless
    std::string snap_dir = ".";
    std::string exit_snap;
    bool help = false;
    bool version = false;
    bool verbose = false; // the window says what it does without (no sound)
    bool hints = false;   // hints for wrong answers and the manipulator's catch measured
};

struct OptionsResult {
    std::optional<PortOptions> options;
    std::string error;
};

OptionsResult parse_options(const std::vector<std::string>& args);
extern const char* const USAGE;
// What --version prints.
extern const char* const VERSION_LINE;

} // namespace platform
