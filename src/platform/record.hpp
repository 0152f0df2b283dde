// The session record (--record FILE, --record-dir DIR): one JSON object a line (JSON Lines,
// UTF-8), appended to the file with one write an event, so that whatever ends the process keeps
// everything up to that moment. Each line holds the time and the event's name first, then
// the event's own fields.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A field of an event: its name and its value already written as JSON.
struct RecordField {
    std::string name;
    std::string json;
};

// JSON values. Text is UTF-8; a malformed byte becomes U+FFFD.
std::string json_text(std::string_view utf8);
// The shortest of %.15g, %.16g and %.17g that reads back as the same number; null for a
// value that is not a finite number.
std::string json_number(double value);
std::string json_integer(long long value);
std::string json_bool(bool value);
inline const std::string JSON_NULL = "null";
std::string json_list(const std::vector<std::string>& values);
std::string json_object(const std::vector<RecordField>& fields);

// Opens the record for appending; false when it cannot be opened or is no regular file (a
// FIFO, a device, a folder), which has then been told (once, on standard error and in the
// window's title). A record whose last line was cut off gets its line feed, and the first
// start event of the session then says "previous": "torn".
bool open_record(const std::string& path);
// The record of this session in a file of its own in dir (made when missing), created
// exclusively: USER-HOST-YYYYMMDD-HHMMSS-PID.jsonl (-2, -3, ... before .jsonl when taken).
bool open_record_dir(const std::string& dir);
std::string session_file_name(const std::string& user, const std::string& host,
                              const std::tm& local, long pid, int attempt);
// The file of the record opened last.
const std::string& record_file_path();
void close_record();
bool record_enabled();

// Appends one event line: {"time": ..., "event": name, fields...}, with one write. A write
// that fails is told once; the record then stays silent.
void record_event(std::string_view name, const std::vector<RecordField>& fields);

// A time of the host's clock (seconds since the epoch) in ISO 8601 with milliseconds and
// the local zone's offset: 2025-03-07T09:05:03.250+01:00.
std::string iso_time(double seconds);

} // namespace platform
