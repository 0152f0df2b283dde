// Reads the port's options, sets up the front end and starts the program.
#include "app/problem_check.hpp"
#include "app/startup.hpp"
#include "machine/graphics.hpp"
#include "machine/runtime.hpp"
#include "manipulator/catch_measure.hpp"
#include "platform/files.hpp"
#include "platform/language.hpp"
#include "platform/notices.hpp"
#include "platform/options.hpp"
#include "platform/record.hpp"
#include "platform/results_file.hpp"
#include "platform/settings.hpp"
#include "platform/work_folder.hpp"
#include "problems/hints.hpp"
#include "problems/problem_list.hpp"
#ifdef __EMSCRIPTEN__
#include "host/web_host.hpp"
#else
#include "app/emblem.hpp"
#include "host/headless.hpp"
#include "host/icon.hpp"
#include "host/window.hpp"
#include "platform/trace.hpp"
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

#ifndef __EMSCRIPTEN__
// The largest key script: a script of a whole lesson is a few hundred kilobytes; a device
// that never ends (/dev/zero) is not read without limit.
constexpr size_t MAX_SCRIPT_BYTES = 16u << 20;

// Reads the key script: a regular file or a pipe ('-' is standard input, a pipe of a shell's
// process substitution a name), never a folder or a device. An error text when it cannot be
// read, empty when it was.
std::string read_script_text(const std::string& name, std::string& text) {
    const bool standard_input = name == "-";
    if (!standard_input) {
        struct stat st {};
        if (::stat(name.c_str(), &st) != 0) return std::strerror(errno);
        if (S_ISDIR(st.st_mode)) return "it is a folder";
        if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) return "it is a device";
    }
    // A named pipe waits for its writer here: that is what a script from a pipe is for.
    const int fd = standard_input ? 0 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    std::string reason;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = errno == EISDIR ? "it is a folder" : std::strerror(errno);
            break;
        }
        if (n == 0) break;
        if (text.size() + static_cast<size_t>(n) > MAX_SCRIPT_BYTES) {
            reason = "it is longer than 16 MiB";
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    if (!standard_input) ::close(fd);
    return reason;
}

// The window's icon, made from the system's emblem.
constexpr int WINDOW_ICON_SIZE = 64;

platform::Icon window_icon() {
    return platform::draw_emblem_icon({app::EMBLEM_DX.data(), app::EMBLEM_DY.data(),
                                       app::EMBLEM_BITS.data(),
                                       static_cast<int>(app::EMBLEM_BITS.size())},
                                      WINDOW_ICON_SIZE);
}

// The folder of the snapshots is made when it is missing.
bool make_snap_dir(const std::string& dir) {
    std::error_code error;
    if (std::filesystem::is_directory(dir, error)) return true;
    std::filesystem::create_directories(dir, error);
    return std::filesystem::is_directory(dir, error);
}

// The folder the program works in: --data-dir, --documents (the students' folder), or the
// current folder. Entered after every file named on the command line has been opened or
// made absolute, so that those names keep meaning what they mean where the command was
// given. False (with the reason on standard error) when it cannot be entered.
bool enter_data_folder(const platform::PortOptions& options) {
    std::string dir = options.data_dir;
    if (options.documents) {
        dir = platform::students_folder();
        if (dir.empty()) {
            std::fputs("tavro: --documents: HOME is not set\n", stderr);
            return false;
        }
    }
    if (dir.empty()) return true;
    const std::string error = platform::enter_work_folder(dir);
    if (error.empty()) return true;
    std::fprintf(stderr, "tavro: %s\n", platform::printable(error).c_str());
    return false;
}

#endif

} // namespace

int main(int argc, char** argv) {
    const auto parsed = platform::parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "tavro: %s\n%s", parsed.error.c_str(), platform::USAGE);
        return 2;
    }
    platform::PortOptions options = *parsed.options;
    if (options.help) {
        std::fputs(platform::USAGE, stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(platform::VERSION_LINE, stdout);
        return 0;
    }
    // The lab's and the user's settings under the command line; a fault in them is told in
    // one line each, and what was sound is used.
    platform::SettingsMessages settings_messages;
    platform::apply_settings(platform::read_lab_and_user_settings(settings_messages), options);
    for (const std::string& message : settings_messages)
        std::fprintf(stderr, "%s\n", message.c_str());
    if (!settings_messages.empty()) platform::post_title_notice(settings_messages.front());
    platform::set_language(options.lang == "en" ? platform::Language::English
                                                : platform::Language::Russian);
#ifndef __EMSCRIPTEN__
    if (options.check_problems)
        return app::check_problems(options.check_files,
                                   options.snap_dir_given ? options.snap_dir : std::string());
#endif
    if (options.seed) platform::set_seed_override(*options.seed);
    // For the tests of full disks where no small file system can be mounted: the writes of
    // whole files and of the record and the trace fail once this many bytes are written.
    if (const char* budget = std::getenv("TAVRO_TEST_WRITE_BUDGET"))
        platform::fail_writes_after(std::strtoll(budget, nullptr, 10));
    bgi::set_detected_adapter(options.hercules);
    problems::hints_enabled = options.hints;
    app::student_name = options.student;
    app::ask_student = options.ask_student;
    manipulator::catch_box_enabled = options.hints;

#ifdef __EMSCRIPTEN__
    // In the browser the page is the one front end; the page passes --hercules, --hints,
    // --lang and --seed.
    platform::install_host(platform::web_host());
#else
    // The record and the results' folder, like every name on the command line, are taken
    // from the folder the command is given in, not from the folder the program works in.
    if (!options.data_dir.empty() || options.documents) {
        for (std::string* name : {&options.record_file, &options.record_dir, &options.results_dir,
                                  &options.problems_dir}) {
            std::error_code absolute_error;
            if (!name->empty()) *name = std::filesystem::absolute(*name, absolute_error).string();
        }
    }
    if (options.headless) {
        std::string text;
        if (const std::string reason = read_script_text(options.keys_file, text); !reason.empty()) {
            std::fprintf(stderr, "tavro: cannot read the key script %s: %s\n",
                         platform::printable(options.keys_file).c_str(), reason.c_str());
            return 2;
        }
        platform::ScriptError error;
        auto script = platform::parse_key_script(text, &error);
        if (!script) {
            std::fprintf(stderr, "tavro: %s, line %d: %s\n",
                         platform::printable(options.keys_file).c_str(), error.line,
                         platform::printable(error.message).c_str());
            return 2;
        }
        if (!make_snap_dir(options.snap_dir)) {
            std::fprintf(stderr, "tavro: cannot make the snapshot folder %s\n",
                         platform::printable(options.snap_dir).c_str());
            return 2;
        }
        if (!options.trace_file.empty() && !platform::open_trace(options.trace_file)) {
            std::fprintf(stderr, "tavro: cannot write the trace %s: %s\n",
                         platform::printable(options.trace_file).c_str(),
                         platform::file_fault(errno, options.trace_file).c_str());
            return 2;
        }
        std::error_code absolute_error;
        const std::string snap_dir =
            std::filesystem::absolute(options.snap_dir, absolute_error).string();
        if (!enter_data_folder(options)) return 2;
        platform::install_host(
            platform::headless_host({std::move(*script), snap_dir, options.exit_snap}));
    } else {
        if (!enter_data_folder(options)) return 2;
        platform::install_host(
            platform::window_host({options.verbose, window_icon(), options.fullscreen}));
    }
#endif
    // The teachers' problems: the working folder's problems/ and the folder given (in the
    // browser, the page's folder of the site's problems).
    problems::load_problem_files({"problems", options.problems_dir});
    if (!options.problems_only.empty()) {
        if (const std::string error = problems::choose_problems(options.problems_only);
            !error.empty()) {
            std::fprintf(stderr, "tavro: %s\n", error.c_str());
            return 2;
        }
    }
    // Neither stops the program when its file cannot be written: that is told once.
    if (!options.record_file.empty()) platform::open_record(options.record_file);
    if (!options.record_dir.empty()) platform::open_record_dir(options.record_dir);
    platform::set_results_dir(options.results_dir);
    app::start_program();
}
