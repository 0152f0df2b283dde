// The files of the program. Reading: only a regular file is opened, so no open and no read
// can wait for a writer that never comes. Writing a whole file: the bytes go into a new
// file beside it, which takes the name only when all of it is written and on the disk.
// Appending (the record, the trace): one event one write on a descriptor opened for
// appending.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Opens path for reading with the stdio mode given ("r" or "rb") when it names a regular
// file (symbolic links followed); nullptr otherwise and when it cannot be opened (errno
// then tells why; a FIFO, a device or a folder gives EINVAL, EISDIR for a folder).
std::FILE* open_regular_file(const char* path, const char* mode);

// Why a file cannot be used, in a few words: "it is a folder", "it is a FIFO", "it is a
// device", or the system's text of the error.
std::string file_fault(int error, const std::string& path);

// The outcome of writing a whole file.
enum class Placement {
    Written, // the file holds all the bytes under its name
    Taken,   // without replace: an entry of that name was there; nothing changed
    Failed,  // nothing of the name changed; error tells why
};
struct WriteOutcome {
    Placement placement = Placement::Failed;
    int error = 0; // errno of the step that failed
    bool written() const { return placement == Placement::Written; }
    explicit operator bool() const { return written(); }
};

// Writes a file whole or not at all. write fills a new file in the same folder (false when
// it failed); the file is flushed and synced and then renamed to path: over an earlier file
// with replace, else only when no entry of that name is there. On any failure the new file
// is removed and the earlier file of that name, if any, is as it was.
WriteOutcome write_whole_file(const std::string& path, const std::function<bool(std::FILE*)>& write,
                              bool replace = true);
WriteOutcome write_whole_file(const std::string& path, std::span<const uint8_t> bytes,
                              bool replace = true);
WriteOutcome write_whole_file(const std::string& path, std::string_view text, bool replace = true);

// Opens path for appending (made when missing; with truncate emptied first) without
// waiting: a FIFO, a device or a folder is refused (-1, errno EINVAL or EISDIR).
int open_append_file(const std::string& path, bool truncate);
// Makes path for appending, failing when any entry of that name is there (EEXIST).
int create_append_file(const std::string& path);
// One whole line with one write; false when not all of it was written.
bool append_line(int fd, std::string_view line);

// A name or bytes made safe for a terminal: printable UTF-8 as it is, a control character
// or a malformed byte as \xNN, a backslash as \\.
std::string printable(std::string_view bytes);

// Tests only: the writes of whole files and (unless whole_files_only) of appended lines fail
// with ENOSPC once this many more bytes have been written (negative: never).
void fail_writes_after(long long bytes, bool whole_files_only = false);

} // namespace platform
