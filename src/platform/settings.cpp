/*
 * Collects settings from up to two TOML files into one Settings object and then uses them to fill
 * what the command line left open in PortOptions. read_lab_and_user_settings passes the same
 * object through read_settings_file twice, and each reading goes on to read_settings_text, so a
 * key in the second file replaces that key from the first and the rest survive. Problems become
 * lines in messages and do not stop the reading. apply_settings has to run after the command line
 * has been parsed, since it looks at which options are still empty or false.
 */
#include "platform/settings.hpp"

#include "platform/files.hpp"
#include "platform/toml.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace platform {

namespace {

// One key of the file: its name, and the field it sets (text or true/false).
struct SettingsKey {
    const char* name;
    // Exactly one of text and flag is set in each row. read_settings_text tests flag first and
    // otherwise uses text unchecked, so a row with neither would break it.
    std::optional<std::string> Settings::*text;
    std::optional<bool> Settings::*flag;
    bool is_path; // a file or folder name: "~/" is the home folder
};

// Every key: one row here.
const SettingsKey SETTINGS_KEYS[] = {
    {"record", &Settings::record, nullptr, true},
    {"record_dir", &Settings::record_dir, nullptr, true},
    {"results_dir", &Settings::results_dir, nullptr, true},
    {"hints", nullptr, &Settings::hints, false},
    {"documents", nullptr, &Settings::documents, false},
    {"student", &Settings::student, nullptr, false},
    {"ask_student", nullptr, &Settings::ask_student, false},
    {"problems_dir", &Settings::problems_dir, nullptr, true},
    {"problems_only", &Settings::problems_only, nullptr, false},
    {"lang", &Settings::lang, nullptr, false},
};

// A settings file is a few lines; anything much larger is no settings file.
constexpr size_t MAX_SETTINGS_BYTES = 64 * 1024;

// The match is exact, case included. The result points into the static table, so it stays valid;
// null means an unknown key.
const SettingsKey* key_named(std::string_view name) {
    for (const SettingsKey& key : SETTINGS_KEYS)
        if (name == key.name) return &key;
    return nullptr;
}

std::string place(const std::string& path, const toml::source_region& where) {
    return path + ":" + std::to_string(where.begin.line) + ":" +
           std::to_string(where.begin.column) + ": ";
}

// The library's description on one line: a line feed or another control character it
// quotes from the file is written as an escape.
std::string one_line(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            // A byte 0x1B becomes \x1B, four characters and the terminator. The unsigned cast in
            // the test keeps UTF-8 bytes from 0x80 up out of this branch, where a signed char
            // would count as below 0x20.
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(c & 0xFF));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::string home_folder() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

// "~/name" as a name in the home folder; every other name as it stands.
std::string expand_home(const std::string& name) {
    // Only a leading "~/" counts: "~" alone and "~name/x" stay as they are.
    if (name.rfind("~/", 0) != 0) return name;
    const std::string home = home_folder();
    // substr(1) keeps the slash, so with HOME=/home/a the name "~/r" gives "/home/a/r". Without a
    // home folder the tilde stays.
    return home.empty() ? name : home + name.substr(1);
}

} // namespace

void read_settings_text(std::string_view text, const std::string& path, Settings& settings,
                        SettingsMessages& messages) {
    // The result holds either a table or an error, so it is tested before table() is used. On an
    // error settings is still untouched and keeps what an earlier file gave.
    toml::parse_result parsed = toml::parse(text, path);
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        messages.push_back(place(path, error.source()) + "error: " + one_line(error.description()) +
                           "; no setting of this file is used");
        return;
    }
    // A key of the wrong type is left out; the others are taken.
    for (auto&& [name, node] : parsed.table()) {
        const SettingsKey* key = key_named(name.str());
        if (!key) {
            messages.push_back(place(path, name.source()) + "warning: unknown key \"" +
                               std::string(name.str()) + "\", ignored");
            continue;
        }
        if (key->flag) {
            // value_exact converts nothing: hints = 1 is an error, not true.
            if (const auto value = node.value_exact<bool>()) {
                settings.*(key->flag) = *value;
                continue;
            }
            messages.push_back(place(path, node.source()) + "error: " + key->name +
                               " must be true or false; the key is not used");
            continue;
        }
        if (const auto value = node.value_exact<std::string>()) {
            // A refused language leaves the value of an earlier file in force.
            if (key->text == &Settings::lang && *value != "en" && *value != "ru") {
                messages.push_back(place(path, node.source()) +
                                   "error: lang must be \"en\" or \"ru\"; the key is not used");
                continue;
            }
            // An empty text is still a value: record = "" in the user's file cancels the lab's
            // record.
            settings.*(key->text) = key->is_path ? expand_home(*value) : *value;
            continue;
        }
        messages.push_back(place(path, node.source()) + "error: " + key->name +
                           " must be a text in quotes; the key is not used");
    }
}

void read_settings_file(const std::string& path, Settings& settings, SettingsMessages& messages) {
    struct stat status {};
    // Only a missing file returns silently; any other stat failure goes on to the open below.
    if (::stat(path.c_str(), &status) != 0 && errno == ENOENT) return;
    std::FILE* file = open_regular_file(path.c_str(), "rb");
    if (!file) {
        // Saved first, because the stat on the next line may change errno.
        const int error = errno;
        const bool regular = ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
        messages.push_back(path + ": error: cannot be read (" +
                           (regular ? std::string(std::strerror(error))
                                    : std::string("it is not a regular file")) +
                           "); no setting of this file is used");
        return;
    }
    std::string text;
    char buffer[4096];
    // Reading stops once the limit is passed, so text never exceeds 64 KiB plus one buffer. A file
    // of exactly 64 KiB is accepted.
    for (size_t n;
         text.size() <= MAX_SETTINGS_BYTES && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    // Must be asked before fclose, after which the stream is gone.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || text.size() > MAX_SETTINGS_BYTES) {
        messages.push_back(path + ": error: cannot be read" +
                           (failed ? std::string() : " (larger than 64 KiB)") +
                           "; no setting of this file is used");
        return;
    }
    read_settings_text(text, path, settings, messages);
}

std::string system_config_dir() {
    const char* dir = std::getenv(SYSTEM_CONFIG_DIR_VARIABLE);
    // A variable set to nothing counts as unset.
    return dir && dir[0] != '\0' ? dir : SYSTEM_CONFIG_DIR;
}

std::string user_config_dir() {
    // The base directory specification ignores a relative XDG_CONFIG_HOME.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tavro";
    const std::string home = home_folder();
    if (!home.empty()) return home + "/.config/tavro";
    return {};
}

Settings read_lab_and_user_settings(SettingsMessages& messages) {
    Settings settings;
    read_settings_file(system_config_dir() + "/" + SETTINGS_FILE_NAME, settings, messages);
    const std::string user = user_config_dir();
    // With an empty folder the name would become "/tavro.conf" in the root, so the reading is
    // skipped.
    if (!user.empty()) read_settings_file(user + "/" + SETTINGS_FILE_NAME, settings, messages);
    return settings;
}

void apply_settings(const Settings& settings, PortOptions& options) {
    // Both fields are tested before either is filled: with --record-dir given, a record from the
    // settings must not come in beside it.
    if (options.record_file.empty() && options.record_dir.empty()) {
        options.record_file = settings.record.value_or("");
        options.record_dir = settings.record_dir.value_or("");
    }
    if (options.results_dir.empty()) options.results_dir = settings.results_dir.value_or("");
    // False cannot be told from not given, so settings can turn hints on but never off.
    if (!options.hints) options.hints = settings.hints.value_or(false);
    if (!options.documents && options.data_dir.empty())
        options.documents = settings.documents.value_or(false);
    if (options.student.empty()) options.student = settings.student.value_or("");
    // Unlike the others, this is overwritten whatever options held before.
    options.ask_student = settings.ask_student.value_or(false);
    if (options.problems_dir.empty()) options.problems_dir = settings.problems_dir.value_or("");
    if (options.problems_only.empty()) options.problems_only = settings.problems_only.value_or("");
    if (options.lang.empty()) options.lang = settings.lang.value_or("");
}

} // namespace platform
