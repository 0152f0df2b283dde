// Files written whole or not at all, and the files opened for appending: each output that is
// written whole (the results' CSV, a PNG picture, the window's place file, the writer itself)
// under a write that fails midway leaves its final name absent or unchanged and no temporary
// file; appended files refuse what is no regular file; names and bytes in messages are safe.
#include "host/picture.hpp"
#include "host/window_layout.hpp"
#include "platform/files.hpp"
#include "platform/results_file.hpp"
#include "support/run_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The names in a folder.
std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One output: how it is written into a folder, and the name it writes.
struct Output {
    const char* what;
    std::function<bool(const fs::path& dir)> write;
    std::function<fs::path(const fs::path& dir)> name; // empty path: a name of its own
};

const Picture& small_picture() {
    static const Picture picture{4, 2, std::vector<uint32_t>(8, 0x336699u)};
    return picture;
}

std::vector<Output> outputs() {
    return {
        {"writer",
         [](const fs::path& dir) {
             return write_whole_file((dir / "text.txt").string(), std::string(5000, 'x')).written();
         },
         [](const fs::path& dir) { return dir / "text.txt"; }},
        {"png",
         [](const fs::path& dir) {
             return write_png((dir / "snap.png").string(), small_picture()).written();
         },
         [](const fs::path& dir) { return dir / "snap.png"; }},
        {"csv",
         [](const fs::path& dir) {
             set_results_dir("");
             offer_results(std::string(5000, '1'), 7);
             return save_results(dir.string()).saved;
         },
         [](const fs::path&) { return fs::path(); }},
        {"place file",
         [](const fs::path& dir) {
             ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
             const bool saved = window_layout::save_place({10, 20, 1280, 960});
             ::unsetenv("XDG_CONFIG_HOME");
             return saved;
         },
         [](const fs::path& dir) { return dir / "tavro" / "window"; }},
    };
}

TEST(WholeFiles, AWriteThatFailsLeavesTheNameAsItWasAndNoTemporaryFile) {
    for (const Output& out : outputs()) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(std::string(out.what) + (earlier ? ", over an earlier file" : ""));
            const fs::path dir = test_support::fresh_dir("whole_files");
            fs::create_directories(dir / "tavro");
            const fs::path name = out.name(dir);
            if (earlier && !name.empty()) std::ofstream(name) << "earlier";
            const auto before = entries(dir);
            // The disk runs full after 3 bytes: nothing of the name changes.
            fail_writes_after(3);
            EXPECT_FALSE(out.write(dir));
            fail_writes_after(-1);
            EXPECT_EQ(entries(dir), before);
            if (!name.empty()) {
                EXPECT_EQ(fs::exists(name), earlier);
                if (earlier) {
                    EXPECT_EQ(test_support::read_file(name), "earlier");
                }
            }
            for (const auto& e : fs::recursive_directory_iterator(dir))
                EXPECT_EQ(e.path().filename().string().rfind(".tavro", 0), std::string::npos)
                    << e.path();
            // With room, the same write succeeds and replaces the earlier file.
            EXPECT_TRUE(out.write(dir));
            if (!name.empty()) {
                EXPECT_NE(test_support::read_file(name), "earlier");
            }
            fs::remove_all(dir);
        }
    }
}

TEST(WholeFiles, WithoutReplaceATakenNameIsLeftAlone) {
    const fs::path dir = test_support::fresh_dir("whole_files_taken");
    std::ofstream(dir / "a.txt") << "first";
    const WriteOutcome taken = write_whole_file((dir / "a.txt").string(), "second", false);
    EXPECT_EQ(taken.placement, Placement::Taken);
    EXPECT_EQ(test_support::read_file(dir / "a.txt"), "first");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"a.txt"});
    const WriteOutcome missing = write_whole_file((dir / "no/a.txt").string(), "x");
    EXPECT_EQ(missing.placement, Placement::Failed);
    EXPECT_EQ(missing.error, ENOENT);
    fs::remove_all(dir);
}

TEST(AppendedFiles, OnlyARegularFileIsOpenedAndNothingWaits) {
    const fs::path dir = test_support::fresh_dir("appended_kinds");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    const struct {
        std::string path;
        int error;
        const char* fault;
    } refused[] = {{(dir / "fifo").string(), ENXIO, "it is a FIFO"}, // no reader: at once
                   {(dir / "folder").string(), EISDIR, "it is a folder"},
                   {"/dev/null", EINVAL, "it is a device"}};
    for (const auto& c : refused) {
        errno = 0;
        EXPECT_LT(open_append_file(c.path, false), 0) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
        EXPECT_EQ(file_fault(errno, c.path), c.fault);
    }
    const int fd = open_append_file((dir / "log").string(), true);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(append_line(fd, "one\n"));
    EXPECT_TRUE(append_line(fd, "two\n"));
    ::close(fd);
    EXPECT_EQ(test_support::read_file(dir / "log"), "one\ntwo\n");
    EXPECT_LT(create_append_file((dir / "log").string()), 0); // exclusively: it is taken
    EXPECT_EQ(errno, EEXIST);
    fs::remove_all(dir);
}

TEST(Printable, ControlCharactersAndMalformedBytesAreEscaped) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"keys.txt", "keys.txt"},
        {"ключи.txt", "ключи.txt"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\tnl\n", "tab\\x09nl\\x0a"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xd0", "\\xd0"},          // cut off
        {"\xc2\x9b", "\\xc2\\x9b"}, // a C1 control character
        {"\xc0\xaf", "\\xc0\\xaf"}, // overlong
        {"back\\slash", "back\\\\slash"},
    };
    for (const auto& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.in;
}

} // namespace
