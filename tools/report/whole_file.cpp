// An output written whole or not at all, by the program's own writer of files: into a new
// file in the same folder, flushed to the disk, then renamed over the file named. A reader
// sees the old file or the new one, never a part of either.
#include "report.hpp"

#include "platform/files.hpp"

#include <cstring>
#include <sys/stat.h>

namespace report {

bool write_whole(const std::string& path, const std::string& text, std::string& error) {
    // A folder, a FIFO or a device of that name is no output of ours to replace.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return false;
    }
    const platform::WriteOutcome written = platform::write_whole_file(path, text);
    if (written) return true;
    error = std::strerror(written.error);
    return false;
}

} // namespace report
