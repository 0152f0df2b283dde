// The house of the sources: every include runs downward through the layers platform,
// video, text, ui, formula, then the four activities, then the application.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>

namespace {

// The floor of each folder; a file may include its own floor and the floors below.
const std::map<std::string, int> FLOORS = {
    {"platform", 0}, {"video", 1},       {"text", 2},       {"ui", 3},        {"formula", 4},
    {"problems", 5}, {"manipulator", 5}, {"assignment", 5}, {"datafiles", 5}, {"app", 6},
};

} // namespace

TEST(IncludeLayers, EveryIncludeRunsDownward) {
    const std::filesystem::path src = std::filesystem::path(TAVRO_TEST_DATA) / ".." / "src";
    const std::regex include(R"(^\s*#\s*include\s+"([a-z_]+)/)");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const auto rel = std::filesystem::relative(entry.path(), src);
        const auto floor = FLOORS.find(rel.begin()->string());
        if (floor == FLOORS.end()) continue; // main.cpp stands above everything
        ++files;
        std::ifstream in(entry.path());
        int line_number = 0;
        for (std::string line; std::getline(in, line);) {
            ++line_number;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const auto target = FLOORS.find(m[1].str());
            if (target == FLOORS.end()) continue;
            EXPECT_LE(target->second, floor->second)
                << rel.string() << ":" << line_number << " includes " << m[1] << "/";
        }
    }
    EXPECT_GT(files, 50); // the sources were found
}
