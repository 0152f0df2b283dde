// Runs a piece of a test in a child process that must end within a time bound: for what
// could otherwise block the test for good (an open or a read that waits).
#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace test_support {

// The child's exit code (body's result), or -1 when it was still running at the bound
// (it is then killed) or did not end by exit.
inline int run_in_child_within(std::chrono::milliseconds bound, const std::function<int()>& body) {
    const auto began = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - began < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace test_support
