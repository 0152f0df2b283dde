// The colour configuration: 40 digits with "//" comments, or the built-in table.
#include "app/display_settings.hpp"
#include "app/startup.hpp"
#include "platform/files.hpp"

namespace app {

namespace {
// The file is read as DOS text: a carriage return before a line feed is dropped.
int read_char(std::FILE* file) {
    int c = std::fgetc(file);
    if (c == '\r') {
        const int next = std::fgetc(file);
        if (next == '\n') return next;
        if (next != EOF) std::ungetc(next, file);
    }
    return c;
}
} // namespace

bool read_config_digits(std::FILE* file, ConfigDigits& digits) {
    for (int place = 0; place < CONFIG_DIGITS; ++place) {
        for (;;) {
            int c = read_char(file);
            if (c == ' ' || c == '\n') continue;
            if (c == '/') {
                c = read_char(file);
                if (c != '/') return false; // a single slash; its follower is consumed
                while (c != '\n' && c != EOF) c = read_char(file);
                continue;
            }
            if (c < '0' || c > '9') return false; // a tab, another character or the end
            digits[place] = static_cast<uint8_t>(c - '0');
            break;
        }
    }
    return digits[2] == 6 && digits[12] == 2 && digits[22] == 6;
}

void read_configuration_file(const char* path) {
    ConfigDigits digits{};
    bool valid = false;
    // Only a regular file is read; anything else of the name is no configuration.
    if (std::FILE* file = platform::open_regular_file(path, "r")) {
        valid = read_config_digits(file, digits);
        std::fclose(file);
    }
    if (!valid) digits = DEFAULT_CONFIG;
    display.config_defaulted = !valid;
    if (display.is_hercules) {
        display.panel_colour = 6;
        display.accent_colour = 4;
        return;
    }
    const int panel = 10 * digits[14] + digits[15];
    const int accent = 10 * digits[36] + digits[37];
    display.panel_colour = static_cast<int16_t>(panel > 15 ? 6 : panel);
    display.accent_colour = static_cast<int16_t>(accent > 15 ? 14 : accent);
}

void read_configuration() {
    read_configuration_file(CONFIG_FILE_NAME);
}

} // namespace app
