// libFuzzer target: the input is the configuration file, written to a file and read by
// the program's own configuration reading on both cards. Its verdict and the colours it
// gives are compared with a plain reading of the file's rules written out below (40
// digits, blanks and line feeds between them, "//" comments to the end of the line, a
// carriage return dropped before a line feed, the 3rd, 13th and 23rd digits 6, 2 and 6;
// the built-in table for an invalid file). A broken rule prints the input and aborts.
// How to run it: scripts/fuzz.sh config SECONDS.
#include "app/display_settings.hpp"
#include "app/startup.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// The rules of the file over its bytes: the digits when the file is valid.
std::optional<app::ConfigDigits> reference_reading(std::string_view file) {
    std::string text; // the file as a DOS text file reads: CR LF becomes LF
    for (size_t i = 0; i < file.size(); ++i)
        if (!(file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n')) text += file[i];
    app::ConfigDigits digits{};
    size_t at = 0;
    for (int place = 0; place < app::CONFIG_DIGITS;) {
        if (at >= text.size()) return std::nullopt;
        const char c = text[at++];
        if (c == ' ' || c == '\n') continue;
        if (c == '/') {
            if (at >= text.size() || text[at] != '/') return std::nullopt;
            const size_t end = text.find('\n', at);
            at = end == std::string::npos ? text.size() : end + 1;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        digits[static_cast<size_t>(place++)] = static_cast<uint8_t>(c - '0');
    }
    if (digits[2] != 6 || digits[12] != 2 || digits[22] != 6) return std::nullopt;
    return digits;
}

[[noreturn]] void broken(const char* rule, std::string_view file) {
    std::fprintf(stderr, "config_fuzzer: %s\nfile (%zu bytes): %.*s\n", rule, file.size(),
                 static_cast<int>(file.size()), file.data());
    std::abort();
}

// The file the input is written to: in memory when the machine has a folder for that.
const std::string& file_name() {
    static const std::string name = [] {
        const char* dir = std::getenv("TMPDIR");
        if (std::FILE* probe = std::fopen("/dev/shm/.tavro_probe", "w")) {
            std::fclose(probe);
            std::remove("/dev/shm/.tavro_probe");
            dir = "/dev/shm";
        }
        return std::string(dir ? dir : "/tmp") + "/tavro_config_fuzzer_" +
               std::to_string(getpid()) + ".cfg";
    }();
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    std::FILE* out = std::fopen(file_name().c_str(), "wb");
    if (!out) broken("the input cannot be written to a file", file);
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    for (const bool hercules : {false, true}) {
        ui::display.is_hercules = hercules;
        app::read_configuration_file(file_name().c_str());
        const auto expected = reference_reading(file);
        const app::ConfigDigits& d = expected ? *expected : app::DEFAULT_CONFIG;
        const int panel = 10 * d[14] + d[15], accent = 10 * d[36] + d[37];
        const int want_panel = hercules ? 6 : panel > 15 ? 6 : panel;
        const int want_accent = hercules ? 4 : accent > 15 ? 14 : accent;
        if (ui::display.config_defaulted == expected.has_value())
            broken("the verdict differs from the file's rules", file);
        if (ui::display.panel_colour != want_panel || ui::display.accent_colour != want_accent)
            broken("the colours differ from the file's digits", file);
    }
    return 0;
}
