// The demonstration entry of the sub-menu through the whole program: the parameters are
// reset, the run and its animation pass, and the student comes back to the sub-menu.
#include "support/run_program.hpp"

#include <gtest/gtest.h>
#include <sstream>

using namespace test_support;

TEST(TaskDemonstration, BackToTheSubMenu) {
    const auto r = run_program(
        fresh_dir("task_demo"), "--headless --trace t.txt --keys keys.txt",
        "Right Enter Enter \"x\" \"n\" \"n\" snap back.png Right Right Enter Right Enter");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    int welcomes = 0;
    std::istringstream in(read_file(r.dir / "t.txt"));
    for (std::string line; std::getline(in, line);)
        welcomes +=
            line.rfind("text ", 0) == 0 && line.find("Уважаемый коллега") != std::string::npos;
    EXPECT_EQ(welcomes, 2); // the sub-menu before and after the demonstration
    EXPECT_EQ(png_size(r.dir / "back.png"), (std::pair<uint32_t, uint32_t>{640, 350}));
}
