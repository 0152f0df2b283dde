// What the student names, through the whole program, headless: a FIFO where a data file or
// the configuration is looked for is refused at once, and names with the markup's signs in
// them are shown as they were typed.
#include "support/data_files.hpp"
#include "support/problem_seeds.hpp"
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"
#include "support/variant_keys.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

using namespace test_support;

namespace {

// A run that would wait for good is killed after 5 s; seconds gives its real time.
RunResult timed_run(const std::filesystem::path& dir, const std::string& args,
                    const std::string& keys, double& seconds) {
    const auto began = std::chrono::steady_clock::now();
    RunResult r = run_program(dir, args, keys, "timeout -s KILL 5");
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return r;
}

} // namespace

TEST(FileEntries, FifoAsDataFileCannotBeOpened) {
    const auto dir = fresh_dir("fifo_data");
    ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
    const std::string keys = std::string(TO_OWN_VARIANT) +
                             "\"7\" Enter \"y\" \"n\" \"y\" \"pipe\" Enter \"y\"\n"
                             "C-C"; // at the prompt for another name
    double seconds = 0;
    const auto r = timed_run(dir, seed_args(), keys, seconds);
    EXPECT_EQ(r.exit_code, 5) << r.err;
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(count_texts(r, "Не могу открыть файл. Исправьте его имя^2:"), 1);
}

TEST(FileEntries, FifoAsConfigurationGivesTheBuiltInColours) {
    // The first screen of a run without a configuration, of one with a FIFO in its place,
    // and of one with a valid configuration of other colours (panel 4, accent 9).
    const std::string args = "--headless --seed 1 --keys keys.txt --exit-snap first.png";
    const auto none = fresh_dir("cfg_none");
    const auto fifo = fresh_dir("cfg_fifo");
    const auto other = fresh_dir("cfg_other");
    ASSERT_EQ(::mkfifo((fifo / "tavro.cfg").c_str(), 0600), 0);
    std::ofstream(other / "tavro.cfg") << "1161111114112104111111611111111111110911\n";
    double seconds = 0;
    EXPECT_EQ(timed_run(none, args, "snap x.png", seconds).exit_code, 3);
    const auto r = timed_run(fifo, args, "snap x.png", seconds);
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(timed_run(other, args, "snap x.png", seconds).exit_code, 3);
    const std::string built_in = read_file(none / "first.png");
    ASSERT_FALSE(built_in.empty());
    EXPECT_EQ(read_file(fifo / "first.png"), built_in);
    EXPECT_NE(read_file(other / "first.png"), built_in); // the pictures tell colours apart
}

TEST(FileEntries, NamesWithMarkupSignsAreShownAsTyped) {
    const std::string keys = std::string(TO_OWN_VARIANT) + "\"7^b#w\" Enter \"y\" \"y\"\n" +
                             SKIPPED_PROBLEM + "F10\n" + FORMULAS_LEFT_EMPTY +
                             "Right Enter Esc \"y\" \"a^b#c\" Enter \"y\" snap saved.png Enter\n" +
                             END_OF_WORK;
    const auto r = run_program(fresh_dir("markup_names"), seed_args(), keys);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // "##" prints '#' and "#^" prints '^': the typed signs, not a colour or a Greek letter.
    EXPECT_EQ(count_texts(r, "Вариант 7#^b##w"), 1);
    EXPECT_EQ(count_texts(r, "с именем ^b\"a#^b##c.dat\"^D."), 1);
    EXPECT_TRUE(std::filesystem::exists(r.dir / "a^b#c.dat"));
}
