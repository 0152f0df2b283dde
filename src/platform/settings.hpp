// The settings a lab or a user sets once instead of giving options at every start: a TOML
// file, the lab's /etc/tavro/tavro.conf and the user's $XDG_CONFIG_HOME/tavro/tavro.conf
// (else ~/.config/tavro/tavro.conf). The user's file goes over the lab's, the command line
// over both. Keys:
//
//   record      = "FILE"    the session record (--record)
//   record_dir  = "DIR"     a folder for one record file per session (--record-dir)
//   results_dir = "DIR"     every finished simulation's samples as CSV (--results-csv)
//   hints       = true      hints under a reproach, the catch measured (--hints)
//   documents   = true      work in the students' folder (--documents)
//   student     = "NAME"    the student's name in the record (--student)
//   ask_student = true      ask the student's name at the start
//   lang        = "en"      the screens' language, "en" or "ru" (--lang)
//
// A name of a file or folder may start with "~/" for the home folder.
#pragma once

#include "platform/options.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr const char* SETTINGS_FILE_NAME = "tavro.conf";
// The lab's folder, unless the environment variable of this name gives another (which only
// the tests do, so that a machine's own settings never reach them).
inline constexpr const char* SYSTEM_CONFIG_DIR = "/etc/tavro";
inline constexpr const char* SYSTEM_CONFIG_DIR_VARIABLE = "TAVRO_SYSTEM_CONFIG_DIR";

// What settings files say; a key no file gives stays empty.
struct Settings {
    std::optional<std::string> record;
    std::optional<std::string> record_dir;
    std::optional<std::string> results_dir;
    std::optional<bool> hints;
    std::optional<bool> documents;
    std::optional<std::string> student;
    std::optional<bool> ask_student;
    std::optional<std::string> problems_dir;
    std::optional<std::string> problems_only;
    std::optional<std::string> lang;
};

// One line each: "PATH:LINE:COLUMN: error: ..." or "PATH:LINE:COLUMN: warning: ...".
using SettingsMessages = std::vector<std::string>;

// Reads the TOML text of the settings file path over settings. A text that is no TOML
// changes nothing (one error, where its reading stopped); a key of the wrong type is an
// error and left out, an unknown key a warning; the other keys are taken.
void read_settings_text(std::string_view text, const std::string& path, Settings& settings,
                        SettingsMessages& messages);
// The same for a file; a missing file says nothing, one that cannot be read is an error.
void read_settings_file(const std::string& path, Settings& settings, SettingsMessages& messages);

// The lab's folder: $TAVRO_SYSTEM_CONFIG_DIR when it is set, else /etc/tavro.
std::string system_config_dir();
// The user's: $XDG_CONFIG_HOME/tavro (an absolute XDG_CONFIG_HOME), else $HOME/.config/tavro;
// empty without either.
std::string user_config_dir();

// The lab's file and the user's over it.
Settings read_lab_and_user_settings(SettingsMessages& messages);

// The settings under the options of the command line: a value the command line gives stays,
// the settings fill the rest. A record named on the command line (--record or --record-dir)
// leaves both record keys out, and --data-dir the key documents.
void apply_settings(const Settings& settings, PortOptions& options);

} // namespace platform
