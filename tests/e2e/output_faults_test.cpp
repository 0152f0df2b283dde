// Outputs on a disk that runs full, through the whole program: a small file system of the
// test's own (a tmpfs mounted in a private mount namespace) filled up before the program
// runs. A file written whole is there whole or not at all, with no temporary file left; a
// record's torn line does not spoil the next session's lines; a failed trace or snapshot
// gives the exit code of its own. Where no file system can be mounted (no root, no
// namespaces) the cases are skipped with a note; the same faults are then tested with an
// injected write failure, in the program (TAVRO_TEST_WRITE_BUDGET) and in the unit tests.
#include "support/json_value.hpp"
#include "support/run_program.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace test_support;
namespace fs = std::filesystem;

namespace {

// Main menu: the standard calculation; the demonstration, its animation, no graphs, no
// table; then the end of work in both menus (exit code 0).
constexpr const char* DEMONSTRATION =
    "Right Enter Enter \"x\" \"n\" \"n\" Right Right Enter Right Enter";

bool can_mount() {
    static const bool possible = [] {
        const fs::path dir = fresh_dir("mount_probe");
        const std::string command = "unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs \"" +
                                    dir.string() + "\"' >/dev/null 2>&1";
        const bool ok = std::system(command.c_str()) == 0;
        fs::remove_all(dir);
        return ok;
    }();
    return possible;
}

// Runs the program in dir, in a private mount namespace where dir/disk is a tmpfs of 64 KiB
// that prepare (shell commands, run in dir) fills; what the disk holds afterwards is copied
// to dir/after.
RunResult run_on_small_disk(const fs::path& dir, const std::string& prepare,
                            const std::string& args, const std::string& keys,
                            const std::string& between = {}, const std::string& again = {}) {
    std::ofstream(dir / "keys.txt", std::ios::binary) << keys;
    fs::create_directories(dir / "disk");
    fs::create_directories(dir / "after");
    const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY " + own_configuration_roots(dir) +
                            " '" + std::string(TAVRO_BINARY) + "' ";
    std::ofstream(dir / "run.sh")
        << "mount -t tmpfs -o size=64k tmpfs disk || exit 99\n"
        << prepare << "\n"
        << "dd if=/dev/zero of=disk/fill bs=4096 2>/dev/null\n" // the rest: the disk is full
        << run << args << " >out.txt 2>err.txt </dev/null\n"
        << "echo $? >rc.txt\n"
        << between << "\n"
        << (again.empty() ? "" : run + again + " >out2.txt 2>err2.txt </dev/null\n")
        << "rm -f disk/fill\n"
        << "cp -a disk/. after/\n";
    const std::string command = "cd '" + dir.string() + "' && unshare -m sh run.sh";
    RunResult r;
    const int status = std::system(command.c_str());
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r.exit_code == 0) r.exit_code = std::atoi(read_file(dir / "rc.txt").c_str());
    r.err = read_file(dir / "err.txt");
    r.dir = dir;
    return r;
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputFaults, AFullDiskLeavesNoPartOfAWholeFileAndTellsTheRun) {
    if (!can_mount())
        GTEST_SKIP() << "no tmpfs can be mounted here: the injected failures stand in";
    const struct {
        const char* what;
        const char* prepare; // before the disk is filled
        std::string args;
        const char* keys;
        int exit_code;
        const char* message;           // the beginning of standard error
        std::vector<std::string> left; // what the disk holds afterwards
    } cases[] = {
        {"results CSV",
         "",
         "--headless --keys keys.txt --results-csv disk",
         DEMONSTRATION,
         0,
         "tavro: cannot write the results disk/variant31-",
         {}},
        {"snapshot",
         "",
         "--headless --keys keys.txt --snap-dir disk",
         "snap x.png Enter",
         4,
         "tavro: cannot write the snapshot ",
         {}},
        {"snapshot over an earlier one",
         "echo earlier >disk/x.png",
         "--headless --keys keys.txt --snap-dir disk",
         "snap x.png Enter",
         4,
         "tavro: cannot write the snapshot ",
         {"x.png"}},
        {"exit snapshot",
         "",
         "--headless --keys keys.txt --snap-dir disk --exit-snap end.png",
         DEMONSTRATION,
         4,
         "tavro: cannot write the snapshot ",
         {}},
        {"trace",
         "",
         "--headless --keys keys.txt --trace disk/t.txt",
         DEMONSTRATION,
         4,
         "tavro: cannot write the trace disk/t.txt: No space left on device",
         {"t.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = fresh_dir("output_faults");
        const RunResult r = run_on_small_disk(dir, c.prepare, c.args, c.keys);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_EQ(r.err.find(c.message, 1), std::string::npos) << r.err; // told once
        EXPECT_EQ(names_in(dir / "after"), c.left);
        if (!c.left.empty() && c.left[0] == "x.png") {
            EXPECT_EQ(read_file(dir / "after" / "x.png"), "earlier\n");
        }
        fs::remove_all(dir);
    }
}

TEST(OutputFaults, ARecordTornByAFullDiskSpoilsNoLineOfTheNextSession) {
    if (!can_mount())
        GTEST_SKIP() << "no tmpfs can be mounted here: the injected failures stand in";
    const fs::path dir = fresh_dir("output_faults_record");
    // Earlier sessions' lines fill the record's first page but for 100 bytes: the next
    // session's first line is cut there when the disk is full.
    std::string earlier;
    const std::string line = "{\"time\":\"2025-03-07T09:05:03.250+01:00\",\"event\":\"pad\"}\n";
    while (earlier.size() + line.size() <= 4096 - 100) earlier += line;
    earlier += std::string(4096 - 100 - earlier.size() - 1, ' ') + "\n";
    std::ofstream(dir / "earlier.jsonl", std::ios::binary) << earlier;
    const RunResult r = run_on_small_disk(
        dir, "cp earlier.jsonl disk/r.jsonl", "--headless --keys keys.txt --record disk/r.jsonl",
        DEMONSTRATION, "rm -f disk/fill", "--headless --keys keys.txt --record disk/r.jsonl");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(
        r.err.rfind("tavro: cannot write the record disk/r.jsonl: No space left on device", 0), 0u)
        << r.err;
    const std::string text = read_file(dir / "after" / "r.jsonl");
    ASSERT_EQ(text.compare(0, earlier.size(), earlier), 0);
    std::istringstream lines(text.substr(earlier.size()));
    std::vector<std::string> events;
    int unparsed = 0;
    bool torn_told = false;
    for (std::string l; std::getline(lines, l);) {
        const auto v = parse_json(l);
        if (!v) {
            ++unparsed;
            EXPECT_EQ(l.size(), 100u) << l; // the torn piece, alone on its line
            continue;
        }
        events.push_back(v->at("event").get<std::string>());
        if (v->at("event").get<std::string>() == "start")
            torn_told = v->value("previous", "") == "torn";
    }
    EXPECT_EQ(unparsed, 1);
    EXPECT_TRUE(torn_told);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "start"); // the second session, whole
    EXPECT_EQ(events.back(), "end");
    fs::remove_all(dir);
}

// The injected failure of the program itself, wherever mounting is possible or not.
TEST(OutputFaults, AnInjectedWriteFailureGivesTheSameAnswers) {
    const fs::path dir = fresh_dir("output_faults_injected");
    const RunResult trace = run_program(dir, "--headless --keys keys.txt --trace t.txt",
                                        DEMONSTRATION, "TAVRO_TEST_WRITE_BUDGET=200");
    EXPECT_EQ(trace.exit_code, 4) << trace.err;
    EXPECT_EQ(trace.err, "tavro: cannot write the trace t.txt: No space left on device\n");
    const RunResult csv = run_program(dir, "--headless --keys keys.txt --results-csv csv",
                                      DEMONSTRATION, "TAVRO_TEST_WRITE_BUDGET=200");
    EXPECT_EQ(csv.exit_code, 0) << csv.err;
    EXPECT_TRUE(fs::is_empty(dir / "csv"));
    const RunResult snap = run_program(dir, "--headless --keys keys.txt --exit-snap end.png",
                                       DEMONSTRATION, "TAVRO_TEST_WRITE_BUDGET=200");
    EXPECT_EQ(snap.exit_code, 4) << snap.err;
    EXPECT_FALSE(fs::exists(dir / "end.png"));
    for (const auto& e : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().rfind(".tavro", 0), std::string::npos) << e.path();
    fs::remove_all(dir);
}

} // namespace
