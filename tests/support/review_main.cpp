// The picture generator's entry: the review folder and the English pictures' folder beside
// it are emptied first, so that every picture in them comes from this run.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv) {
    std::filesystem::remove_all(TAVRO_REVIEW_DIR);
    std::filesystem::remove_all(std::string(TAVRO_REVIEW_DIR) + "_en");
    std::filesystem::create_directories(TAVRO_REVIEW_DIR);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
