// The picture generator's entry: the review folder is emptied first, so that every picture
// in it comes from this run.
#include <filesystem>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    std::filesystem::remove_all(TAVRO_REVIEW_DIR);
    std::filesystem::create_directories(TAVRO_REVIEW_DIR);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
