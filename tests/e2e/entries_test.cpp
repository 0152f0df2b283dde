// Every file the program is given or finds, through the whole program: a FIFO is refused
// at once (the trace, the record, user-dirs.dirs); the key script is read from a file or a
// pipe but not from a folder or a device, and its bytes are shown escaped; a data folder
// that cannot be written says why at the save prompt, and Esc leaves it; twenty programs
// started at once with one record folder write twenty whole files.
#include "support/json_value.hpp"
#include "support/problem_seeds.hpp"
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"
#include "support/variant_keys.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace test_support;
namespace fs = std::filesystem;

namespace {

// A run that would wait for good is killed after 5 s; seconds gives its real time.
RunResult timed_entry_run(const fs::path& dir, const std::string& args, const std::string& keys,
                          double& seconds, const std::string& env = {}) {
    const auto began = std::chrono::steady_clock::now();
    RunResult r = run_program(dir, args, keys, env + " timeout -s KILL 5");
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return r;
}

TEST(Entries, AFifoIsAnsweredAtOnce) {
    const fs::path dir = fresh_dir("entries_fifo");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directories(dir / "home" / ".config");
    ASSERT_EQ(::mkfifo((dir / "home" / ".config" / "user-dirs.dirs").c_str(), 0600), 0);
    const std::string home = "-u XDG_DOCUMENTS_DIR HOME='" + (dir / "home").string() +
                             "' XDG_CONFIG_HOME='" + (dir / "home" / ".config").string() + "'";
    const struct {
        const char* what;
        std::string args, env;
        int exit_code;
        std::string err;
    } cases[] = {
        {"trace", "--headless --keys keys.txt --trace fifo", "", 2,
         "tavro: cannot write the trace fifo: it is a FIFO\n"},
        {"record", "--headless --keys keys.txt --record fifo", "", 3,
         "tavro: cannot open the record fifo: it is a FIFO\n"
         "tavro: the key script has no more keys; the program waits for a key\n"},
        {"user-dirs.dirs", "--headless --keys keys.txt --documents", home, 3,
         "tavro: the key script has no more keys; the program waits for a key\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double seconds = 0;
        const RunResult r = timed_entry_run(dir, c.args, "Enter", seconds, c.env);
        EXPECT_LT(seconds, 1.0);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.err, c.err);
    }
    // Without a documents folder from the FIFO, the students' folder is HOME's TAVRO.
    EXPECT_TRUE(fs::is_directory(dir / "home" / "TAVRO"));
    fs::remove_all(dir);
}

TEST(Entries, KeyScriptsAreReadFromFilesAndPipesOnly) {
    const fs::path dir = fresh_dir("entries_keys");
    fs::create_directory(dir / "folder");
    std::ofstream(dir / "binary.keys", std::ios::binary) << "Enter \x01\x1b[2J\xff\xfe Esc";
    const struct {
        const char* what;
        std::string args;
        int exit_code;
        std::string err;
    } cases[] = {
        {"a device", "--headless --keys /dev/zero", 2,
         "tavro: cannot read the key script /dev/zero: it is a device\n"},
        {"a folder", "--headless --keys folder", 2,
         "tavro: cannot read the key script folder: it is a folder\n"},
        {"a pipe without end", "--headless --keys <(cat /dev/zero)", 2,
         "tavro: cannot read the key script /dev/fd/63: it is longer than 16 MiB\n"},
        {"binary bytes", "--headless --keys binary.keys", 2,
         "tavro: binary.keys, line 1: unknown key: \\x01\\x1b[2J\\xff\\xfe\n"},
        {"a pipe", "--headless --keys <(echo Esc)", 3,
         "tavro: the key script has no more keys; the program waits for a key\n"},
        {"standard input", "--headless --keys - <<<Esc", 3,
         "tavro: the key script has no more keys; the program waits for a key\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // bash for the process substitution.
        const std::string command =
            "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
            own_configuration_roots(dir) +
            " timeout -s KILL 5 "
            "bash -c '\"" +
            std::string(TAVRO_BINARY) + "\" " + c.args + "' >out.txt 2>err.txt </dev/null";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exit_code);
        std::string err = read_file(dir / "err.txt");
        if (c.args.find("<(") != std::string::npos) { // the number of the pipe is bash's
            const size_t at = err.find("/dev/fd/");
            if (at != std::string::npos) err.replace(at, err.find(':', at) - at, "/dev/fd/63");
        }
        EXPECT_EQ(err, c.err);
    }
    fs::remove_all(dir);
}

// A folder name longer than a file system takes is refused with the reason.
TEST(Entries, ATooLongDataFolderNamesItsReason) {
    const fs::path dir = fresh_dir("entries_long_folder");
    const RunResult r =
        run_program(dir, "--headless --keys keys.txt --data-dir " + std::string(256, 'x'), "Esc");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err,
              "tavro: cannot make the folder " + std::string(256, 'x') + ": File name too long\n");
    fs::remove_all(dir);
}

// A data folder on a file system mounted read-only: the save prompt says so and how to
// leave, Esc leaves it, and the program ends as usual.
TEST(Entries, AReadOnlyFolderIsToldAtTheSavePromptAndEscLeaves) {
    const fs::path dir = fresh_dir("entries_read_only");
    fs::create_directories(dir / "disk");
    const std::string keys = std::string(TO_OWN_VARIANT) + "\"7\" Enter \"y\" \"y\"\n" +
                             SKIPPED_PROBLEM + "Enter \"1.2\" Enter F10\n" + FORMULAS_LEFT_EMPTY +
                             "Right Enter \"y\" \"ivanov\" Enter \"y\"\n" // not written
                             "Esc\n" +                                    // leaves
                             END_OF_WORK;
    std::ofstream(dir / "keys.txt") << keys;
    std::ofstream(dir / "run.sh") << "mount -t tmpfs -o size=64k,ro tmpfs disk || exit 99\n"
                                  << "env -u DISPLAY -u WAYLAND_DISPLAY "
                                  << own_configuration_roots(dir) << " '" << TAVRO_BINARY << "' "
                                  << seed_args()
                                  << " --data-dir disk >out.txt 2>err.txt </dev/null\n";
    const std::string command = "cd '" + dir.string() + "' && unshare -m sh run.sh";
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 99) GTEST_SKIP() << "no file system can be mounted here";
    RunResult r;
    r.exit_code = code;
    r.dir = dir;
    r.err = read_file(dir / "err.txt");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count_texts(r, "Хотите ли Вы сохранить свои данные^3?"), 1);
    EXPECT_EQ(count_texts(r, "Папка закрыта для записи, файл не записан.\\nДругое имя, или "
                             "^b*^D (^1Esc^1): не сохранять^2:"),
              1);
    EXPECT_EQ(count_texts(r, "Ваши данные сохранены"), 0);
    EXPECT_EQ(count_texts(r, "Вы уверены^3?"), 2); // the variant, the name; none after Esc
    fs::remove_all(dir);
}

// A lab's record folder: twenty programs started at once, each with a file of its own,
// created exclusively, every line of every file whole.
TEST(Entries, TwentyProgramsAtOnceWriteTwentyRecordFiles) {
    const fs::path dir = fresh_dir("entries_record_dir");
    std::ofstream(dir / "keys.txt")
        << "Right Enter Enter \"x\" \"n\" \"n\" Right Right Enter Right "
           "Enter";
    const std::string command = "cd '" + dir.string() +
                                "' && for i in $(seq 20); do env -u DISPLAY -u WAYLAND_DISPLAY " +
                                own_configuration_roots(dir) + " '" + TAVRO_BINARY +
                                "' --headless --keys keys.txt --record-dir lab/records "
                                ">/dev/null 2>>err.txt </dev/null & done; wait";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file(dir / "err.txt"), "");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "lab" / "records")) {
        const std::string name = e.path().filename().string();
        names.insert(name);
        SCOPED_TRACE(name);
        EXPECT_EQ(name.substr(name.size() - 6), ".jsonl");
        std::istringstream lines(read_file(e.path()));
        std::vector<std::string> events;
        for (std::string line; std::getline(lines, line);) {
            const auto v = parse_json(line);
            ASSERT_TRUE(v) << line;
            events.push_back(v->at("event").get<std::string>());
        }
        EXPECT_EQ(events, (std::vector<std::string>{"start", "simulation", "end"}));
    }
    EXPECT_EQ(names.size(), 20u);
    fs::remove_all(dir);
}

} // namespace
