// The window program on a virtual X display ends on SIGTERM, SIGINT and SIGHUP as it does
// when its window is closed: at once, with exit code 0, and with its place remembered and
// the record's end written on the way. A record that is a FIFO holds nothing up; closing the
// window with a variant's data changed since they were saved asks the end-of-work question
// first.
#include "host/picture.hpp"
#include "support/problem_seeds.hpp"
#include "support/run_program.hpp"
#include "support/virtual_display.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/stat.h>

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

    // Asks the window to close as a desktop's close button does (WM_DELETE_WINDOW).
    bool ask_to_close() const {
        ::Display* x = XOpenDisplay(display->name().c_str());
        if (x == nullptr) return false;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<::Window>(std::strtoul(window.c_str(), nullptr, 10));
        event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        const bool sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event) != 0;
        XFlush(x);
        XCloseDisplay(x);
        return sent;
    }

    // The last line of the record, which must be its end with the code of the normal end.
    void expect_ended_record(const std::filesystem::path& path) const {
        const std::string record = read_file(path);
        ASSERT_FALSE(record.empty());
        const auto last = record.rfind('\n', record.size() - 2);
        const std::string end_line = record.substr(last == std::string::npos ? 0 : last + 1);
        EXPECT_NE(end_line.find("\"event\":\"end\""), std::string::npos) << record;
        EXPECT_NE(end_line.find("\"code\":0"), std::string::npos) << end_line;
    }

    std::filesystem::path dir, work, config;
    std::string window;
    std::unique_ptr<VirtualDisplay> display;
};

} // namespace

TEST_F(WindowSignals, SighupEndsAsSigtermDoes) {
    const pid_t pid = start({"--record", "session.jsonl"});
    ASSERT_GT(pid, 0);
    display->xdotool("windowmove --sync " + window + " 70 50");
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(::kill(pid, SIGHUP), 0);
    EXPECT_EQ(display->wait_program(1s), 0);
    EXPECT_EQ(read_file(config / "tavro" / "window"), "window 70 50 640 480\n");
    EXPECT_EQ(read_file(work / "err.txt"), "");
    expect_ended_record(work / "session.jsonl");
}

TEST_F(WindowSignals, AFifoAsTheRecordIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo((work / "fifo").c_str(), 0600), 0);
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = start({"--record", "fifo"});
    ASSERT_GT(pid, 0); // the window came: nothing waited for a reader
    EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
    EXPECT_EQ(read_file(work / "err.txt"), "tavro: cannot open the record fifo: it is a FIFO\n");
    ASSERT_EQ(::kill(pid, SIGHUP), 0);
    EXPECT_EQ(display->wait_program(1s), 0);
}

TEST_F(WindowSignals, ClosingTheWindowAsksToSaveAChangedVariant) {
    // At the menu nothing is unsaved: the window closes at once.
    ASSERT_GT(start(), 0);
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(ask_to_close());
    EXPECT_EQ(display->wait_program(1s), 0);

    // Variant 7 through its problem (problem 12, skipped) to the parameter form, r1 changed.
    ASSERT_GT(start({"--seed", std::to_string(seed_for_problem(12)), "--record", "rec.jsonl"}), 0);
    display->xdotool("windowfocus --sync " + window);
    display->xdotool("key --delay 60 Right Return Right Return 7 Return y y "
                     "Return Return Return Return ctrl+F7 Escape Escape Escape Return Return "
                     "Return 1 period 2 Return F10");
    // Until the formula menu stands (the problem's animation runs in real time).
    std::this_thread::sleep_for(8s);
    ASSERT_TRUE(ask_to_close());
    // The question waits for its answer: the program goes on.
    EXPECT_FALSE(display->wait_program(1500ms).has_value());
    std::filesystem::create_directories(TAVRO_REVIEW_DIR);
    platform::write_png(std::string(TAVRO_REVIEW_DIR) + "/window_close_question.png",
                        display->screen());
    display->xdotool("key --delay 100 y a Return y");
    std::this_thread::sleep_for(1s);
    display->xdotool("key Return"); // the "saved" box
    EXPECT_EQ(display->wait_program(3s), 0);
    ASSERT_TRUE(std::filesystem::exists(work / "a.dat")) << read_file(work / "err.txt");
    EXPECT_EQ(std::filesystem::file_size(work / "a.dat"), 160u);
    expect_ended_record(work / "rec.jsonl");
    EXPECT_NE(read_file(work / "rec.jsonl").find("\"action\":\"save\""), std::string::npos);
}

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
