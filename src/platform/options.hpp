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
    bool verbose = false;    // the window says what it does without (no sound)
    bool fullscreen = false; // the window starts in full screen
    // The folder the program works in (its colour file, the students' data files, the
    // screenshots); empty: the current folder. --documents sets the students' folder
    // (documents is true, data_dir stays empty until it is resolved).
    std::string data_dir;
    bool documents = false;
    std::string record_file;  // the session record, appended to; none when empty
    std::string record_dir;   // a folder for one record file per session; none when empty
    std::string student;      // the student's name in the record; none when empty
    bool ask_student = false; // the start asks the student's name (a setting, no option)
    std::string results_dir;  // every finished simulation's samples as CSV; none when empty
    bool hints = false;       // hints for wrong answers and the manipulator's catch measured
    // Teachers' problem files: a folder of them besides the data folder's problems/, the
    // problems the draw takes (empty: all), and the files checked instead of a run.
    std::string problems_dir;
    std::string problems_only;
    bool check_problems = false;
    std::vector<std::string> check_files;
    bool snap_dir_given = false;
    std::string lang; // the screens' language: "ru" or "en"; empty: not given (Russian)
};

struct OptionsResult {
    std::optional<PortOptions> options;
    std::string error;
};

// Reads the options as libc's getopt_long does: "--name value" and "--name=value", a
// unique beginning of a name for the name. Nothing but options may be given.
OptionsResult parse_options(const std::vector<std::string>& args);
extern const char* const USAGE;
// What --version prints.
extern const char* const VERSION_LINE;

} // namespace platform
