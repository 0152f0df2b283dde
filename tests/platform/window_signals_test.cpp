// The window program on a virtual X display ends on SIGTERM and SIGINT as it does when its
// window is closed: at once, with exit code 0, and with its place remembered on the way.
#include "support/run_program.hpp"
#include "support/virtual_display.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;

namespace {

class WindowSignals : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = virtual_display_missing(); !missing.empty())
            GTEST_SKIP() << missing;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fresh_dir("window_signal_" + name);
        work = dir / "work";
        config = dir / "config";
        std::filesystem::create_directories(work);
        std::filesystem::create_directories(config / "tavro");
        display = std::make_unique<VirtualDisplay>(1024, 768, dir / "x");
        ASSERT_TRUE(display->ready()) << "Xvfb did not start";
        std::ofstream(config / "tavro" / "window") << "window 30 20 640 480\n";
    }
    void TearDown() override {
        display.reset();
        if (!HasFailure() && !dir.empty()) std::filesystem::remove_all(dir);
    }

    // Starts the program and gives its process id, from its window; 0 when none came.
    pid_t start(const std::vector<std::string>& args = {}) {
        if (!display->start_program(work, config, args)) return 0;
        window = display->find_window();
        if (window.empty()) return 0;
        return static_cast<pid_t>(std::atoi(display->xdotool("getwindowpid " + window).c_str()));
    }

    std::filesystem::path dir, work, config;
    std::string window;
    std::unique_ptr<VirtualDisplay> display;
};

} // namespace

TEST_F(WindowSignals, SigtermAtTheMenuEndsWithinASecond) {
    const pid_t pid = start({"--record", "session.jsonl"});
    ASSERT_GT(pid, 0);
    display->xdotool("windowmove --sync " + window + " 70 50");
    std::this_thread::sleep_for(300ms); // waiting for a key at the main menu
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(display->wait_program(1s), 0);
    // Closing the window keeps its place: the same way out was taken.
    EXPECT_EQ(read_file(config / "tavro" / "window"), "window 70 50 640 480\n");
    EXPECT_EQ(read_file(work / "err.txt"), "");
    // The session record is closed with its end event, the code of the normal end.
    const std::string record = read_file(work / "session.jsonl");
    const auto last = record.rfind('\n', record.size() - 2);
    const std::string end_line = record.substr(last == std::string::npos ? 0 : last + 1);
    EXPECT_NE(end_line.find("\"event\":\"end\""), std::string::npos) << record;
    EXPECT_NE(end_line.find("\"code\":0"), std::string::npos) << end_line;
}

TEST_F(WindowSignals, SigintDuringAPauseEndsWithinASecond) {
    const pid_t pid = start();
    ASSERT_GT(pid, 0);
    // Ctrl-C starts the emergency exit's alarm, seconds of pauses without a key wait.
    display->xdotool("key ctrl+c");
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    EXPECT_EQ(display->wait_program(1s), 0);
}
