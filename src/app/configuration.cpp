// The colour configuration: 40 digits with "//" comments, or the built-in table.
#include "app/display_settings.hpp"
#include "app/startup.hpp"
#include "platform/files.hpp"
#include "platform/settings.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace app {

std::string configuration_path;

namespace {
// The file is read as DOS text: a carriage return before a line feed is dropped.
int read_char(std::FILE* file) {
    int c = std::fgetc(file);
    if (c == '\r') {
        // One character of lookahead tells a line end from a lone carriage return: the follower is
        // pushed back to be read next, and the return itself reaches the caller, where it counts
        // as a bad character outside a comment.
        const int next = std::fgetc(file);
        if (next == '\n') return next;
        if (next != EOF) std::ungetc(next, file);
    }
    return c;
}
// How a character that stops the reading is named: as itself when it is printable ASCII.
std::string character_name(int c) {
    if (c == '\t') return "a tab";
    if (c == '\r') return "a carriage return";
    // The space is left out of the range, but the digit reader skips spaces and so never reports
    // one.
    if (c > ' ' && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
    char code[8];
    std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(c & 0xFF));
    return std::string("the byte ") + code;
}

void note_unreadable(ConfigFault* fault, const char* path) {
    if (!fault) return;
    // errno is saved before the status call below, which may overwrite it; the text from strerror
    // would then describe the wrong failure.
    const int error = errno;
    fault->kind = ConfigFault::Unreadable;
    std::error_code type_error;
    const auto type = std::filesystem::status(path, type_error).type();
    fault->reason = !type_error && type != std::filesystem::file_type::regular
                        ? "it is not a regular file"
                        : std::strerror(error);
}

} // namespace

// Stores 40 digits, skipping spaces, line ends and comments, so digits may be run together or
// spread over lines. Whatever follows the 40th digit is not read. On failure the array may be
// partly filled, and the fault is written only if the caller passed one; on success the fault is
// left untouched.
bool read_config_digits(std::FILE* file, ConfigDigits& digits, ConfigFault* fault) {
    ConfigFault seen;
    auto invalid = [&](ConfigFault::Kind kind, int character) {
        seen.kind = kind;
        seen.character = character;
        if (fault) *fault = seen;
        return false;
    };
    for (int place = 0; place < CONFIG_DIGITS; ++place) {
        for (;;) {
            int c = read_char(file);
            if (c == '\n') ++seen.line;
            if (c == ' ' || c == '\n') continue;
            if (c == '/') {
                c = read_char(file);
                // a single slash; its follower is consumed
                if (c != '/') return invalid(ConfigFault::SingleSlash, c);
                while (c != '\n' && c != EOF) c = read_char(file);
                // The comment loop has consumed the line end, so it is counted here. If the file
                // ends inside the comment, the next read meets the end again and reports TooShort.
                if (c == '\n') ++seen.line;
                continue;
            }
            // Place equals the number of digits already stored, so a file ending after 12 digits
            // reports 12.
            seen.digits = place;
            if (c == EOF) return invalid(ConfigFault::TooShort, c);
            if (c < '0' || c > '9') return invalid(ConfigFault::BadCharacter, c); // a tab, ...
            digits[place] = static_cast<uint8_t>(c - '0');
            break;
        }
    }
    // Indexes count from 0, so these are the 3rd, 13th and 23rd digits; they mark the layout and
    // reject a file of 40 unrelated digits.
    if (digits[2] == 6 && digits[12] == 2 && digits[22] == 6) return true;
    seen.digits = CONFIG_DIGITS;
    return invalid(ConfigFault::FormatCheck, 0);
}

void read_configuration_file(const char* path, ConfigFault* fault) {
    ConfigDigits digits{};
    bool valid = false;
    // Only a regular file is read; anything else of the name is no configuration.
    if (std::FILE* file = platform::open_regular_file(path, "r")) {
        valid = read_config_digits(file, digits, fault);
        std::fclose(file);
    } else {
        note_unreadable(fault, path);
    }
    if (!valid) digits = DEFAULT_CONFIG;
    ui::display.config_defaulted = !valid;
    if (ui::display.is_hercules) {
        ui::display.panel_colour = 6;
        ui::display.accent_colour = 4;
        return;
    }
    const int panel = 10 * digits[14] + digits[15];
    const int accent = 10 * digits[36] + digits[37];
    ui::display.panel_colour = static_cast<int16_t>(panel > 15 ? 6 : panel);
    ui::display.accent_colour = static_cast<int16_t>(accent > 15 ? 14 : accent);
}

namespace {
// An entry of that name, a symbolic link that dangles or loops included: such a link is a
// file that cannot be used and gets its fault line, not silence.
bool entry_exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}
} // namespace

std::string find_configuration_file(const std::string& system_dir) {
    if (entry_exists(CONFIG_FILE_NAME)) return CONFIG_FILE_NAME;
    const std::string system_file = system_dir + "/" + CONFIG_FILE_NAME;
    if (entry_exists(system_file)) return system_file;
    return {};
}

std::string describe_config_fault(const std::string& path, const ConfigFault& fault) {
    std::string what;
    const std::string line = "line " + std::to_string(fault.line) + ": ";
    switch (fault.kind) {
    case ConfigFault::None:
        return {};
    case ConfigFault::TooShort:
        what = "it ends after " + std::to_string(fault.digits) + " digits of the 40";
        break;
    case ConfigFault::BadCharacter:
        what = line + character_name(fault.character) + " where a digit, a blank or // belongs";
        break;
    case ConfigFault::SingleSlash:
        what = line + "a single / (a comment begins with //)";
        break;
    case ConfigFault::FormatCheck:
        what = "the 3rd, 13th and 23rd digits must be 6, 2 and 6";
        break;
    case ConfigFault::Unreadable:
        what = "cannot be read (" + fault.reason + ")";
        break;
    }
    return "tavro: the colour file " + path + " is not used, " + what +
           "; the built-in colours are used\n";
}

// The working folder's tavro.cfg, else the machine's, else the built-in colours; a file
// that is there but cannot be used is named on standard error in one line.
void read_configuration() {
    const std::string path = find_configuration_file(platform::system_config_dir());
    ConfigFault fault;
    read_configuration_file(path.empty() ? CONFIG_FILE_NAME : path.c_str(),
                            path.empty() ? nullptr : &fault);
    configuration_path = ui::display.config_defaulted ? std::string() : path;
    if (fault.kind != ConfigFault::None)
        std::fputs(describe_config_fault(path, fault).c_str(), stderr);
}

} // namespace app
