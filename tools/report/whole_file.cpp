// An output written whole or not at all: into a new file in the same folder, flushed to the
// disk, then renamed over the file named. A reader sees the old file or the new one, never
// a part of either.
#include "report.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace report {

bool write_whole(const std::string& path, const std::string& text, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return false;
    }
    // A name of its own beside the file: the process's id and a count, created exclusively.
    static unsigned count = 0;
    std::string temporary;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(count++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    int fault = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fault = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (!fault && ::fsync(fd) != 0 && errno != EINVAL) fault = errno;
    if (::close(fd) != 0 && !fault) fault = errno;
    if (!fault && ::rename(temporary.c_str(), path.c_str()) != 0) fault = errno;
    if (fault) {
        ::unlink(temporary.c_str());
        error = std::strerror(fault);
        return false;
    }
    return true;
}

} // namespace report
