#include "platform/record.hpp"
#include "platform/language.hpp"

#include "platform/cp866.hpp"
#include "platform/files.hpp"
#include "platform/host.hpp"
#include "platform/notices.hpp"
#include "platform/session_identity.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int record_fd = -1;
std::string record_path;
bool previous_torn = false; // the file ended inside a line: the next start says so

// The one message of a record that cannot be written, in the terminal and the title.
void tell_record_failure(const char* what, const std::string& reason) {
    tell_failure(std::string("cannot ") + what + " the record " + printable(record_path) + ": " +
                     reason,
                 (english() ? "No record is kept: " : "Протокол не ведётся: ") + record_path);
}

// A record that does not end in a line feed (a line cut off when a disk ran full) gets one
// before this session's first event, so that the torn line never merges with it.
void end_torn_line(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size == 0) return;
    std::FILE* in = open_regular_file(path.c_str(), "rb");
    if (in == nullptr) return;
    int last = '\n';
    if (std::fseek(in, -1, SEEK_END) == 0) last = std::fgetc(in);
    std::fclose(in);
    if (last == '\n' || last == EOF) return;
    previous_torn = true;
    append_line(fd, "\n");
}

bool start_record(int fd, const std::string& path) {
    record_path = path;
    if (fd < 0) {
        tell_record_failure("open", file_fault(errno, path));
        return false;
    }
    record_fd = fd;
    end_torn_line(fd, path);
    return true;
}

// A user's or a machine's name as a part of a file name: letters, digits, '.', '_', '-'
// and the bytes of non-ASCII letters stay, anything else becomes '_'.
std::string name_part(std::string text) {
    if (text.empty()) text = "unknown";
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool keep = u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!keep) c = '_';
    }
    if (text[0] == '.') text[0] = '_';
    return text.substr(0, 64);
}

} // namespace

std::string session_file_name(const std::string& user, const std::string& host,
                              const std::tm& local, long pid, int attempt) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name =
        name_part(user) + "-" + name_part(host) + "-" + stamp + "-" + std::to_string(pid);
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + ".jsonl";
}

namespace {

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
    // The loop has no step of its own: decode_utf8 moves pos past what it has read.
    for (size_t pos = 0; pos < utf8.size();) append_escaped(out, decode_utf8(utf8, pos));
    return out + "\"";
}

std::string json_number(double value) {
    if (!std::isfinite(value)) return JSON_NULL;
    // The shortest form that reads back as the same number (0.1, not 0.10000000000000001).
    char buffer[40];
    // 17 significant digits are enough to restore any double, so the last try needs no check. 0.1
    // passes at 15 digits, while 0.1 + 0.2 needs all 17: 0.30000000000000004.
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
    // Rounding down, not towards zero, keeps the fraction positive for times before 1970 too.
    const double whole = std::floor(seconds);
    const auto t = static_cast<std::time_t>(whole);
    int ms = static_cast<int>(std::lround((seconds - whole) * 1000));
    // A fraction such as 0.9996 rounds to 1000, which would need four digits; it is held at 999
    // instead of being carried into the seconds.
    if (ms > 999) ms = 999;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    const long offset = local.tm_gmtoff / 60; // minutes east of UTC
    // The sign is printed apart from the digits, so the division works on a positive number: -210
    // minutes gives 210 / 60 = 3 and 210 % 60 = 30, written -03:30.
    const long a = offset < 0 ? -offset : offset;
    char out[80];
    std::snprintf(out, sizeof out, "%s.%03d%c%02ld:%02ld", stamp, ms, offset < 0 ? '-' : '+',
                  (a / 60) % 100, a % 60);
    return out;
}

bool open_record(const std::string& path) {
    close_record();
    return start_record(open_append_file(path, false), path);
}

bool open_record_dir(const std::string& dir) {
    close_record();
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const auto now = static_cast<std::time_t>(host().clock_seconds());
    std::tm local{};
    localtime_r(&now, &local);
    const std::string user = login_name(), machine = host_name();
    const std::filesystem::path folder(dir);
    // Created exclusively: two programs never write into one file.
    int fd = -1;
    std::string path;
    for (int attempt = 1; attempt <= 99 && fd < 0; ++attempt) {
        path = (folder / session_file_name(user, machine, local, ::getpid(), attempt)).string();
        fd = create_append_file(path);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0 && errno == ENOENT) path = dir; // the folder itself is missing
    return start_record(fd, path);
}

void close_record() {
    if (record_fd >= 0) ::close(record_fd);
    record_fd = -1;
    previous_torn = false;
}

bool record_enabled() {
    return record_fd >= 0;
}

const std::string& record_file_path() {
    return record_path;
}

void record_event(std::string_view name, const std::vector<RecordField>& fields) {
    if (record_fd < 0) return;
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
    if (name == "start" && previous_torn) {
        line += ",\"previous\":\"torn\"";
        previous_torn = false;
    }
    line += "}\n";
    // One event, one write: the line is whole in the file or, when the disk runs full, cut
    // off at its end, where the next session's first event does not join it.
    if (!append_line(record_fd, line)) {
        tell_record_failure("write", std::strerror(errno != 0 ? errno : EIO));
        ::close(record_fd);
        record_fd = -1;
    }
}

} // namespace platform
