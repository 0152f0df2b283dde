// Runs the program as its own process, headless, in a fresh folder, and collects what it
// left: exit code, standard output and error, files.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// The folder of the whole-program tests' key scripts, with its closing slash.
inline const std::string SCRIPTS = std::string(TAVRO_TEST_DATA) + "/e2e/scripts/";

struct RunResult {
    int exit_code = -1;
    std::string out;
    std::string err;
    std::filesystem::path dir;
};

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A new empty folder for one run.
inline std::filesystem::path fresh_dir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tavro_e2e_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The configuration roots every run gets, so that no settings or colour file of the machine
// or of its user reaches a test: the lab's folder (TAVRO_SYSTEM_CONFIG_DIR) and the user's
// (XDG_CONFIG_HOME, HOME) inside the run's own folder, where nothing is unless the test puts it
// there.
inline const char* const LAB_CONFIG = ".lab-config"; // dir/.lab-config/tavro.conf
inline const char* const USER_CONFIG = ".config";    // dir/.config/tavro/tavro.conf

inline std::string own_configuration_roots(const std::filesystem::path& dir) {
    return "TAVRO_SYSTEM_CONFIG_DIR='" + (dir / LAB_CONFIG).string() + "' XDG_CONFIG_HOME='" +
           (dir / USER_CONFIG).string() + "' HOME='" + dir.string() + "'";
}

// Runs the program with args in dir (display variables removed from its environment, its
// own configuration roots given, then env, "[-u NAME ...] NAME=value ...", applied); script,
// when not empty, is written to dir/keys.txt first.
inline RunResult run_program(const std::filesystem::path& dir, const std::string& args,
                             const std::string& script = {}, const std::string& env = {}) {
    if (!script.empty()) std::ofstream(dir / "keys.txt", std::ios::binary) << script;
    const std::string command = "cd '" + dir.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                own_configuration_roots(dir) + " env " + env + " '" + TAVRO_BINARY +
                                "' " + args + " >out.txt 2>err.txt </dev/null";
    const int status = std::system(command.c_str());
    RunResult r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = read_file(dir / "out.txt");
    r.err = read_file(dir / "err.txt");
    r.dir = dir;
    return r;
}

// Width and height from a PNG file's header; 0, 0 when it is no PNG.
inline std::pair<uint32_t, uint32_t> png_size(const std::filesystem::path& path) {
    const std::string data = read_file(path);
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(data[at])) << 24) | (uint32_t(uint8_t(data[at + 1])) << 16) |
               (uint32_t(uint8_t(data[at + 2])) << 8) | uint32_t(uint8_t(data[at + 3]));
    };
    return {be32(16), be32(20)};
}

} // namespace test_support
