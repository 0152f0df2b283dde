#include "platform/record.hpp"

#include "platform/cp866.hpp"
#include "platform/host.hpp"
#include "platform/notices.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::FILE* record_file = nullptr;
std::string record_path;

// The one message of a record that cannot be written, in the terminal and the title.
void tell_record_failure(const char* what, int error) {
    tell_failure(std::string("cannot ") + what + " the record " + record_path + ": " +
                     std::strerror(error),
                 "Протокол не ведётся: " + record_path);
}

void append_escaped(std::string& out, char32_t u) {
    static constexpr char HEX[] = "0123456789abcdef";
    switch (u) {
    case U'"':
        out += "\\\"";
        return;
    case U'\\':
        out += "\\\\";
        return;
    case U'\n':
        out += "\\n";
        return;
    case U'\r':
        out += "\\r";
        return;
    case U'\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (u < 0x20) {
        out += "\\u00";
        out += HEX[u >> 4];
        out += HEX[u & 0xF];
        return;
    }
    append_utf8(out, u);
}

} // namespace

std::string json_text(std::string_view utf8) {
    std::string out = "\"";
    for (size_t pos = 0; pos < utf8.size();) append_escaped(out, decode_utf8(utf8, pos));
    return out + "\"";
}

std::string json_number(double value) {
    if (!std::isfinite(value)) return JSON_NULL;
    // The shortest form that reads back as the same number (0.1, not 0.10000000000000001).
    char buffer[40];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

std::string json_integer(long long value) {
    return std::to_string(value);
}

std::string json_bool(bool value) {
    return value ? "true" : "false";
}

std::string json_list(const std::vector<std::string>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        out += values[i];
    }
    return out + "]";
}

std::string json_object(const std::vector<RecordField>& fields) {
    // Appended piece by piece: a short text put before a longer one (`"," + text`) makes
    // gcc 12 warn of an overlapping copy that cannot happen.
    std::string out = "{";
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ',';
        out += json_text(fields[i].name);
        out += ':';
        out += fields[i].json;
    }
    return out + "}";
}

std::string iso_time(double seconds) {
    const double whole = std::floor(seconds);
    const auto t = static_cast<std::time_t>(whole);
    int ms = static_cast<int>(std::lround((seconds - whole) * 1000));
    if (ms > 999) ms = 999;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    const long offset = local.tm_gmtoff / 60; // minutes east of UTC
    const long a = offset < 0 ? -offset : offset;
    char out[80];
    std::snprintf(out, sizeof out, "%s.%03d%c%02ld:%02ld", stamp, ms, offset < 0 ? '-' : '+',
                  (a / 60) % 100, a % 60);
    return out;
}

bool open_record(const std::string& path) {
    close_record();
    record_path = path;
    record_file = std::fopen(path.c_str(), "a");
    if (!record_file) tell_record_failure("open", errno);
    return record_file != nullptr;
}

void close_record() {
    if (record_file) std::fclose(record_file);
    record_file = nullptr;
}

bool record_enabled() {
    return record_file != nullptr;
}

void record_event(std::string_view name, const std::vector<RecordField>& fields) {
    if (!record_file) return;
    std::string line = "{\"time\":";
    line += json_text(iso_time(host().clock_seconds()));
    line += ",\"event\":";
    line += json_text(name);
    for (const RecordField& f : fields) {
        line += ',';
        line += json_text(f.name);
        line += ':';
        line += f.json;
    }
    line += "}\n";
    errno = 0;
    const bool written = std::fputs(line.c_str(), record_file) >= 0;
    if (!written || std::fflush(record_file) != 0) {
        tell_record_failure("write", errno != 0 ? errno : EIO);
        std::fclose(record_file);
        record_file = nullptr;
    }
}

} // namespace platform
