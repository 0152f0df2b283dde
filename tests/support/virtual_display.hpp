// A virtual X display for the tests of the window: an Xvfb server without a window manager
// whose screen is kept in a file (XWD), the program started on it as its own process, and
// keys and window sizes given through xdotool. Tests skip when Xvfb or xdotool is missing.
#pragma once

#include "host/picture.hpp"
#include "support/run_program.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace test_support {

inline bool on_path(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Why window tests cannot run here, or empty.
inline std::string virtual_display_missing() {
    if (!on_path("Xvfb")) return "Xvfb is not installed (package xvfb)";
    if (!on_path("xdotool")) return "xdotool is not installed (package xdotool)";
    return {};
}

// Waits up to limit for check() to hold, looking every 50 ms.
template <class F> bool eventually(F check, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (check()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

struct WindowGeometry {
    int x = 0, y = 0, w = 0, h = 0;
};

class VirtualDisplay {
  public:
    // A screen of width x height, 24-bit colour.
    VirtualDisplay(int width, int height, const std::filesystem::path& dir) : dir_(dir) {
        std::filesystem::create_directories(dir_ / "fb");
        int fds[2];
        if (::pipe(fds) != 0) return;
        server_ = ::fork();
        if (server_ == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            const std::string fb = (dir_ / "fb").string();
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                     "-nolisten", "tcp", "-fbdir", fb.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        stop_program();
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ready() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

    // Starts the program on this display in folder cwd with the configuration folder
    // config_home; its output goes to cwd/out.txt and cwd/err.txt.
    bool start_program(const std::filesystem::path& cwd, const std::filesystem::path& config_home,
                       const std::vector<std::string>& args = {}) {
        program_ = ::fork();
        if (program_ == 0) {
            if (::chdir(cwd.c_str()) != 0) ::_exit(126);
            ::setenv("DISPLAY", name_.c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", config_home.c_str(), 1);
            // Neither the machine's settings nor its colour file reach the test.
            ::setenv("TAVRO_SYSTEM_CONFIG_DIR", (config_home / "lab").c_str(), 1);
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("SDL_VIDEODRIVER");
            ::unsetenv("SDL_AUDIODRIVER");
            ::freopen("out.txt", "w", stdout);
            ::freopen("err.txt", "w", stderr);
            ::freopen("/dev/null", "r", stdin);
            std::vector<char*> argv{const_cast<char*>(TAVRO_BINARY)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(TAVRO_BINARY, argv.data());
            ::_exit(127);
        }
        return program_ > 0;
    }

    // The exit code of the program once it has ended within limit; nothing otherwise.
    std::optional<int> wait_program(std::chrono::milliseconds limit) {
        std::optional<int> code;
        eventually(
            [&] {
                int status = 0;
                if (program_ <= 0 || ::waitpid(program_, &status, WNOHANG) != program_)
                    return false;
                program_ = -1;
                code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return true;
            },
            limit);
        return code;
    }

    void stop_program() {
        if (program_ <= 0) return;
        ::kill(program_, SIGKILL);
        ::waitpid(program_, nullptr, 0);
        program_ = -1;
    }

    // Runs xdotool with the arguments on this display; its standard output.
    std::string xdotool(const std::string& args) const {
        const std::string out = (dir_ / "xdotool.txt").string();
        const std::string command =
            "DISPLAY=" + name_ + " timeout 10 xdotool " + args + " >'" + out + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return {};
        std::string text = read_file(out);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    }

    // The program's window, waiting for it to appear; empty when it does not.
    std::string find_window() const { return xdotool("search --sync --name '^TAVRO$'"); }

    WindowGeometry geometry(const std::string& window) const {
        WindowGeometry g;
        const std::string text = xdotool("getwindowgeometry --shell " + window);
        auto field = [&](const char* key) {
            const auto at = text.find(std::string(key) + "=");
            return at == std::string::npos ? 0
                                           : std::atoi(text.c_str() + at + std::strlen(key) + 1);
        };
        g.x = field("X");
        g.y = field("Y");
        g.w = field("WIDTH");
        g.h = field("HEIGHT");
        return g;
    }

    // The whole screen as the server shows it.
    platform::Picture screen() const {
        platform::Picture pic;
        const std::string data = read_file(dir_ / "fb" / "Xvfb_screen0");
        if (data.size() < 100) return pic;
        auto field = [&](size_t i) {
            const auto* b = reinterpret_cast<const unsigned char*>(data.data() + 4 * i);
            return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
        };
        const uint32_t header = field(0), width = field(4), height = field(5),
                       byte_order = field(7), bits = field(11), line = field(12),
                       colours = field(19);
        const size_t start = header + colours * 12;
        if (bits != 32 || data.size() < start + size_t(line) * height) return pic;
        pic.width = static_cast<int>(width);
        pic.height = static_cast<int>(height);
        pic.pixels.resize(size_t(width) * height);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const auto* p =
                    reinterpret_cast<const unsigned char*>(data.data() + start + y * line + 4 * x);
                pic.pixels[size_t(y) * width + x] =
                    byte_order == 0 ? (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]
                                    : (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
            }
        return pic;
    }

  private:
    std::filesystem::path dir_;
    std::string name_;
    pid_t server_ = -1;
    pid_t program_ = -1;
};

// A part of a picture.
inline platform::Picture crop(const platform::Picture& pic, int x0, int y0, int w, int h) {
    platform::Picture out;
    out.width = w;
    out.height = h;
    out.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = x0 + x, sy = y0 + y;
            out.pixels[size_t(y) * w + x] = sx >= 0 && sy >= 0 && sx < pic.width && sy < pic.height
                                                ? pic.pixels[size_t(sy) * pic.width + sx]
                                                : 0;
        }
    return out;
}

} // namespace test_support
