#include "platform/files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

long long write_budget = -1; // bytes still to be written before the injected failure
bool budget_of_whole_files_only = false;

// The injected failure: false (errno ENOSPC) when n more bytes would pass the budget.
bool within_budget(long long n) {
    if (write_budget < 0) return true;
    if (n <= write_budget) {
        write_budget -= n;
        return true;
    }
    write_budget = 0;
    errno = ENOSPC;
    return false;
}

// The kind check of every file the program opens: a regular file only (errno EINVAL, or
// EISDIR for a folder, when the descriptor is something else).
bool regular(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if (S_ISREG(st.st_mode)) return true;
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
}

// Reads and writes of a regular file never wait; the flag of the open is dropped.
void drop_nonblock(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

int checked(int fd) {
    if (fd < 0) return -1;
    if (!regular(fd)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    drop_nonblock(fd);
    return fd;
}

// Moves the finished temporary file to its name; without replace, an entry of that name
// that appeared meanwhile is left alone.
Placement move_into_place(const std::string& temp, const std::string& path, bool replace) {
    if (replace)
        return std::rename(temp.c_str(), path.c_str()) == 0 ? Placement::Written
                                                            : Placement::Failed;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return Placement::Written;
    if (errno == EEXIST) return Placement::Taken;
    if (errno != EINVAL && errno != ENOSYS) return Placement::Failed;
#endif
    // A file system without the exclusive rename: a hard link cannot replace either.
    if (::link(temp.c_str(), path.c_str()) == 0) {
        ::unlink(temp.c_str());
        return Placement::Written;
    }
    if (errno == EEXIST) return Placement::Taken;
    // Nor hard links (the browser's storage): look first, then rename.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return Placement::Taken;
    return std::rename(temp.c_str(), path.c_str()) == 0 ? Placement::Written : Placement::Failed;
}

} // namespace

std::FILE* open_regular_file(const char* path, const char* mode) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer; with it the open returns at
    // once and the type is looked at before anything is read.
    const int fd = checked(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, mode);
    if (file == nullptr) ::close(fd);
    return file;
}

std::string file_fault(int error, const std::string& path) {
    struct stat st {};
    if (!path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return "it is a folder";
        if (S_ISFIFO(st.st_mode)) return "it is a FIFO";
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device";
        return "it is not a regular file";
    }
    return std::strerror(error);
}

WriteOutcome write_whole_file(const std::string& path, const std::function<bool(std::FILE*)>& write,
                              bool replace) {
    WriteOutcome out;
    // The temporary name is short and its own, not the final name lengthened: any name
    // the file system takes for the file can be saved.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + ".tavro" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        out.error = errno;
        return out;
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (f == nullptr) {
        out.error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return out;
    }
    errno = 0;
    bool ok = write(f) && std::fflush(f) == 0 && !std::ferror(f);
    if (ok) {
        const long size = std::ftell(f);
        ok = within_budget(size < 0 ? 0 : size);
    }
    ok = ok && ::fsync(fd) == 0;
    int error = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        out.placement = move_into_place(temp, path, replace);
        error = errno;
    }
    if (out.placement != Placement::Written) ::unlink(temp.c_str());
    if (out.placement == Placement::Failed) out.error = error != 0 ? error : EIO;
    return out;
}

WriteOutcome write_whole_file(const std::string& path, std::span<const uint8_t> bytes,
                              bool replace) {
    return write_whole_file(
        path,
        [bytes](std::FILE* f) {
            return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        },
        replace);
}

WriteOutcome write_whole_file(const std::string& path, std::string_view text, bool replace) {
    return write_whole_file(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
        replace);
}

int open_append_file(const std::string& path, bool truncate) {
    // O_NONBLOCK: the open of a FIFO without a reader fails at once instead of waiting.
    return checked(::open(
        path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0666));
}

int create_append_file(const std::string& path) {
    return checked(::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
}

bool append_line(int fd, std::string_view line) {
    size_t n = line.size();
    bool injected = false;
    const long long room = write_budget;
    if (!budget_of_whole_files_only && !within_budget(static_cast<long long>(n))) {
        // The room that was left, as a full disk leaves a line: torn.
        n = std::min(static_cast<size_t>(room), line.size() - 1);
        injected = true;
    }
    ssize_t written = 0;
    do {
        written = ::write(fd, line.data(), n);
    } while (written < 0 && errno == EINTR);
    if (injected) {
        errno = ENOSPC;
        return false;
    }
    if (written >= 0 && static_cast<size_t>(written) != line.size()) errno = ENOSPC;
    return written >= 0 && static_cast<size_t>(written) == line.size();
}

std::string printable(std::string_view bytes) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    auto escape = [&out](unsigned char b) {
        out += "\\x";
        out += HEX[b >> 4];
        out += HEX[b & 0xF];
    };
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\\') {
            out += "\\\\";
            ++i;
        } else if (b < 0x20 || b == 0x7F) {
            escape(b);
            ++i;
        } else if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
        } else {
            // A well-formed UTF-8 sequence (no overlong form, no surrogate, at most U+10FFFF)
            // that is no C1 control character stays as it is.
            const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
            bool ok = len != 0 && b <= 0xF4 && i + len <= bytes.size();
            for (size_t k = 1; ok && k < len; ++k)
                ok = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
            if (ok) {
                const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
                if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0) ||
                    (b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 >= 0x90) ||
                    (b == 0xC2 && b1 < 0xA0))
                    ok = false;
            }
            if (!ok) {
                escape(b);
                ++i;
                continue;
            }
            out.append(bytes.substr(i, len));
            i += len;
        }
    }
    return out;
}

void fail_writes_after(long long bytes, bool whole_files_only) {
    write_budget = bytes;
    budget_of_whole_files_only = whole_files_only;
}

} // namespace platform
