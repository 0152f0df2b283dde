// The results file: its name, a name already taken, the results offered only while they
// are on the screen, and a folder that cannot be written told once.
#include "platform/notices.hpp"
#include "platform/results_file.hpp"
#include "platform/scoped_value.hpp"
#include "support/local_time.hpp"
#include "support/run_program.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;

namespace {

// Checks the name of a results file and the two ways results reach the disk: save_results on
// request into a given folder, and offer_results by itself when set_results_dir has named one.
// offer_results keeps the latest run's text, or a function that makes it, together with the
// variant; save_results writes that and returns name and path. The folder and the kept results are
// shared by the whole process, so the tests that write files set the folder first.
TEST(ResultsFile, NameFromTheVariantAndTheLocalTime) {
    const std::tm t = test_support::local_time(2025, 3, 7, 9, 5, 3);
    EXPECT_EQ(results_file_name(7, t, 1), "variant07-20250307-090503.csv");
    EXPECT_EQ(results_file_name(31, t, 1), "variant31-20250307-090503.csv");
    // The last argument counts the tries for a free name: the first adds nothing, later ones add
    // their number.
    EXPECT_EQ(results_file_name(7, t, 2), "variant07-20250307-090503-2.csv");
    EXPECT_EQ(results_file_name(7, t, 12), "variant07-20250307-090503-12.csv");
}

TEST(ResultsFile, EachSaveGetsANameOfItsOwn) {
    const auto dir = test_support::fresh_dir("results_unit");
    set_results_dir("");
    offer_results("t\n0\n", 7);
    const SavedResults first = save_results(dir.string());
    const SavedResults second = save_results(dir.string());
    ASSERT_TRUE(first.saved);
    ASSERT_TRUE(second.saved);
    EXPECT_EQ(first.path, (dir / first.name).string());
    EXPECT_EQ(test_support::read_file(first.path), "t\n0\n");
    EXPECT_NE(first.name, second.name);
    // Within the same second the second name carries "-2" (one second later it has a new time).
    if (first.name.substr(0, 25) == second.name.substr(0, 25)) {
        EXPECT_EQ(second.name, first.name.substr(0, 25) + "-2.csv");
    }
}

TEST(ResultsFile, TheTextIsMadeOnceWhenFirstSavedAndAnotherRunReplacesIt) {
    const auto dir = test_support::fresh_dir("results_lazy_unit");
    set_results_dir("");
    // The offered function refers to this local, so it must not stay on offer after the test; the
    // offer of the next run below replaces it.
    int made = 0;
    offer_results(
        [&made] {
            ++made;
            return std::string("t\n1\n");
        },
        5);
    EXPECT_EQ(made, 0); // a run whose results nobody saves formats nothing
    const SavedResults first = save_results(dir.string());
    const SavedResults second = save_results(dir.string());
    // The second save uses the text made for the first.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(test_support::read_file(second.path), "t\n1\n");
    offer_results("t\n2\n", 5); // the next run's results
    const SavedResults third = save_results(dir.string());
    EXPECT_TRUE(first.saved && third.saved);
    EXPECT_EQ(test_support::read_file(third.path), "t\n2\n");
}

TEST(ResultsFile, ReadyOnlyWhileTheResultsAreOnTheScreen) {
    offer_results("t\n", 1);
    EXPECT_FALSE(results_ready());
    {
        // Offering results is not enough: the flag must be set too, and it falls back when the
        // block ends.
        const ScopedValue shown(results_on_screen, true);
        EXPECT_TRUE(results_ready());
    }
    EXPECT_FALSE(results_ready());
}

TEST(ResultsFile, TheResultsFolderIsWrittenAtEveryRunAndItsFailureToldOnce) {
    const auto dir = test_support::fresh_dir("results_dir_unit");
    set_results_dir((dir / "new" / "folder").string());
    take_title_notice();
    // Nobody calls save_results here: the offer itself writes the file and creates both missing
    // folders.
    offer_results("t\n1\n", 3);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "new" / "folder")) {
        ++files;
        EXPECT_EQ(test_support::read_file(entry.path()), "t\n1\n");
        EXPECT_EQ(take_title_notice(), "Результаты сохранены: " + entry.path().filename().string());
    }
    EXPECT_EQ(files, 1);

    // A plain file stands where a parent folder is needed, so the folder cannot be created,
    // whatever rights the test runs with.
    std::ofstream(dir / "plain") << "a file";
    set_results_dir((dir / "plain" / "csv").string());
    testing::internal::CaptureStderr();
    offer_results("t\n", 3);
    // The second failure adds no line, so the count below stays at 1.
    offer_results("t\n", 3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("tavro: cannot write the results " + (dir / "plain" / "csv").string(), 0),
              0u)
        << err;
    // Only the beginning is compared, since the rest of the name holds the current time.
    EXPECT_EQ(take_title_notice().rfind("Результаты не сохранены: variant03-", 0), 0u);
    // Without this, offers in later tests would still aim at the folder that cannot be made.
    set_results_dir("");
}

} // namespace
