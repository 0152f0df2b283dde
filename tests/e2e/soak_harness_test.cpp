// The soak's harness on one script of its own: a run that saves a.dat (a name the harness
// once took for its own files) passes, and a second program that leaves a different student
// file fails it; --keep keeps every run of the seed and the peak memory is the program's.
#include "support/run_program.hpp"
#include "support/variant_keys.hpp"

#include <gtest/gtest.h>
#include <string>

using namespace test_support;
namespace fs = std::filesystem;

namespace {

struct SoakResult {
    int exit_code = -1;
    std::string out;
};

SoakResult soak(const fs::path& dir, const std::string& args) {
    const std::string command = "cd '" + dir.string() + "' && '" + std::string(TAVRO_SOAK) + "' '" +
                                TAVRO_BINARY + "' --seeds 1 --jobs 1 --bound 60 " + args +
                                " >soak.txt 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir / "soak.txt")};
}

// Variant 7 through its problem and the parameter form, saved as a.dat at the end of work.
std::string saving_script() {
    return std::string(TO_OWN_VARIANT) + "\"7\" Enter \"y\" \"y\"\n" + SKIPPED_PROBLEM +
           "Enter \"1.2\" Enter F10\n" + FORMULAS_LEFT_EMPTY +
           "Right Enter \"y\" \"a\" Enter \"y\" Enter\n" + END_OF_WORK;
}

TEST(SoakHarness, AStudentFileNamedLikeTheHarnessIsComparedAndKept) {
    const fs::path dir = fresh_dir("soak_harness");
    std::ofstream(dir / "save.keys") << saving_script();
    const SoakResult passed =
        soak(dir, "--script save.keys --work '" + (dir / "work").string() + "'");
    EXPECT_EQ(passed.exit_code, 0) << passed.out;
    EXPECT_NE(passed.out.find("exit codes: 0 x1"), std::string::npos) << passed.out;
    // Kept: the run's script, trace and the files it left, a.dat among them.
    const fs::path kept = dir / "work" / "seed1" / "run1";
    EXPECT_TRUE(fs::exists(kept / "keys.txt"));
    EXPECT_TRUE(fs::exists(kept / "a.trace"));
    ASSERT_TRUE(fs::exists(kept / "files" / "a.dat")) << passed.out;
    EXPECT_EQ(fs::file_size(kept / "files" / "a.dat"), 160u);
    // The peak memory is the program's own, some MiB, not the harness's.
    const size_t at = passed.out.find("peak RSS ");
    ASSERT_NE(at, std::string::npos);
    const double mib = std::atof(passed.out.c_str() + at + 9);
    EXPECT_GT(mib, 1.0);
    EXPECT_LT(mib, 100.0);

    // A second program whose a.dat differs by one byte: the two runs' files differ.
    std::ofstream(dir / "second.sh") << "#!/bin/sh\n'" << TAVRO_BINARY
                                     << "' \"$@\"; code=$?\n"
                                        "[ -f a.dat ] && printf x >>a.dat\nexit $code\n";
    fs::permissions(dir / "second.sh", fs::perms::owner_all);
    fs::remove_all(dir / "work");
    const SoakResult failed =
        soak(dir, "--script save.keys --second '" + (dir / "second.sh").string() + "' --work '" +
                      (dir / "work").string() + "'");
    EXPECT_EQ(failed.exit_code, 1) << failed.out;
    EXPECT_NE(failed.out.find("two sets of saved files for one script"), std::string::npos)
        << failed.out;
    fs::remove_all(dir);
}

} // namespace
