// Teachers' problem files through the whole program: the checker's report and pictures, a
// teacher's problem (a disc rolling without slipping) drawn alone with --problems-only and
// answered on both cards, praised for right answers and reproached for wrong ones, and a
// bad file left out of the draw with its errors told.
#include "support/read_png.hpp"
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace test_support;

namespace {

const std::string DISC = std::string(TAVRO_TEST_DATA) + "/e2e/problems/disc.toml";

// The disc's file with the reference of its first question misspelt, and its range reversed.
std::string bad_disc() {
    std::string text = read_file(DISC);
    text.replace(text.find("reference = \"u/R\""), 17, "reference = \"u/(R\"");
    text.replace(text.find("min = 0.1\nmax = 1.1"), 19, "min = 1.1\nmax = 0.1");
    return text;
}

int line_of(const std::string& text, const std::string& piece) {
    const size_t at = text.find(piece);
    int line = 1;
    for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
    return line;
}

// The keys of a run of the disc: each question answered wrong once, then right.
const std::string DISC_KEYS = "Enter Enter Enter Enter\n" // menu, greeting, page, animation
                              "\"u\" Enter Enter \"u/R\" Enter Enter\n"                // omega
                              "\"u\" Enter Enter \"2 \" F3 \"w\" \" R\" Enter Enter\n" // V_D
                              "\"2u\" Enter Enter \"u sqrt 2\" Enter Enter\n"          // V_C
                              "Enter Enter F10 Enter Enter Left Enter";

bool is_praise(const std::string& text) {
    return text.find("^3!^11") != std::string::npos;
}

class TeachersProblem : public ::testing::TestWithParam<bool> {};

} // namespace

TEST(ProblemFiles, TheCheckerPassesARightFileAndDrawsIt) {
    const auto dir = fresh_dir("check_disc");
    const auto r = run_program(dir, "--check-problems '" + DISC + "' --snap-dir pictures");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* card : {"ega", "hercules"})
        for (const char* frame : {"page", "start", "final"}) {
            const auto png =
                dir / "pictures" / (std::string("disc-") + card + "-" + frame + ".png");
            const auto [w, h] = png_size(png);
            EXPECT_EQ(w, std::string(card) == "ega" ? 640u : 720u) << png;
            EXPECT_EQ(h, std::string(card) == "ega" ? 350u : 348u) << png;
        }
    // The problem page carries the statement, the starting picture does not.
    const auto page = read_png((dir / "pictures" / "disc-ega-page.png").string());
    const auto start = read_png((dir / "pictures" / "disc-ega-start.png").string());
    EXPECT_NE(page.pixels, start.pixels);
}

TEST(ProblemFiles, TheCheckerReportsEveryMistakeAndDrawsNothing) {
    const auto dir = fresh_dir("check_bad");
    const std::string text = bad_disc();
    std::ofstream(dir / "bad.toml", std::ios::binary) << text;
    const auto r = run_program(dir, "--check-problems bad.toml '" + DISC + "' --snap-dir pictures");
    EXPECT_EQ(r.exit_code, 1);
    const std::string range = "bad.toml:" + std::to_string(line_of(text, "max = 0.1")) + ":7: ";
    const std::string formula =
        "bad.toml:" + std::to_string(line_of(text, "reference = \"u/(R\"")) + ":18: ";
    EXPECT_NE(r.err.find(range + "диапазон наоборот"), std::string::npos) << r.err;
    // The same mistakes told in English.
    const auto english = run_program(dir, "--lang en --check-problems bad.toml");
    EXPECT_EQ(english.exit_code, 1);
    EXPECT_NE(english.err.find(range + "reversed range: \"max\" is less than \"min\""),
              std::string::npos)
        << english.err;
    EXPECT_NE(r.err.find(formula), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "pictures"));
}

TEST_P(TeachersProblem, IsTheOnlyOneDrawnAndItsAnswersAreJudged) {
    const bool hercules = GetParam();
    const auto dir = fresh_dir(std::string("disc_run") + (hercules ? "h" : "e"));
    std::filesystem::create_directories(dir / "problems");
    std::filesystem::copy_file(DISC, dir / "problems" / "disc.toml");
    std::ofstream(dir / "problems" / "broken.toml", std::ios::binary) << bad_disc();
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const auto r = run_program(dir,
                                   std::string(hercules ? "--hercules " : "") +
                                       "--headless --seed " + std::to_string(seed) +
                                       " --problems-only 27 --trace t.txt --keys keys.txt",
                                   DISC_KEYS);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        // The broken file is told and left out: the disc is problem 27.
        EXPECT_NE(r.err.find("problems/broken.toml:"), std::string::npos) << r.err;
        int statement = 0, praised = 0, reproached = 0, farewell = 0;
        std::vector<int> results;
        const int max_y = hercules ? 347 : 349;
        for (const TracedText& t : traced_texts(r)) {
            statement += t.text.find("Однородный диск радиуса R") != std::string::npos && t.x > 320;
            farewell += t.text.find("Успехов Вам!") != std::string::npos;
            if (t.y == 242 && farewell == 0) { // the feedback row; the assignment follows
                praised += is_praise(t.text);
                reproached += !is_praise(t.text);
            }
            if (t.y == max_y - 35) results.push_back(t.x);
        }
        EXPECT_EQ(statement, 1);
        EXPECT_EQ(praised, 3);
        EXPECT_EQ(reproached, 3);
        EXPECT_EQ(results, (std::vector<int>{20, 200, 380}));
        EXPECT_EQ(farewell, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(BothCards, TeachersProblem, ::testing::Bool(),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });

TEST(ProblemFiles, TheChoiceNamesTheFileAndRefusesWhatIsNotThere) {
    const auto dir = fresh_dir("disc_choice");
    std::filesystem::create_directories(dir / "lab");
    std::filesystem::copy_file(DISC, dir / "lab" / "disc.toml");
    const auto named = run_program(dir,
                                   "--headless --problems lab --problems-only disc "
                                   "--seed 5 --trace t.txt --keys keys.txt",
                                   DISC_KEYS);
    ASSERT_EQ(named.exit_code, 0) << named.err;
    bool disc = false;
    for (const TracedText& t : traced_texts(named))
        disc = disc || t.text.find("Однородный диск радиуса R") != std::string::npos;
    EXPECT_TRUE(disc);
    const auto missing =
        run_program(dir, "--headless --problems-only 28 --keys keys.txt", "Left Enter");
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_NE(missing.err.find("--problems-only: no problem 28 (there are 26)"), std::string::npos)
        << missing.err;
}

// The teacher's problem above is the worked example of the documentation, word for word, in
// both languages.
TEST(ProblemFiles, TheDocumentationsExampleIsTheFileTried) {
    const std::string disc = read_file(DISC);
    for (const char* doc : {"/../docs/problem-files.md", "/../docs/problem-files.ru.md"}) {
        const std::string text = read_file(std::string(TAVRO_TEST_DATA) + doc);
        const size_t start = text.find("```toml\n");
        ASSERT_NE(start, std::string::npos) << doc;
        const size_t end = text.find("```\n", start + 8);
        EXPECT_EQ(text.substr(start + 8, end - start - 8), disc) << doc;
    }
}

// The documentation's English texts of the example, the same in both languages: with them at
// the end of the teacher's file the checker finds nothing and the English screens show them.
TEST(ProblemFiles, TheDocumentationsEnglishTextsShowTheExampleInEnglish) {
    std::vector<std::string> blocks;
    for (const char* doc : {"/../docs/problem-files.md", "/../docs/problem-files.ru.md"}) {
        const std::string text = read_file(std::string(TAVRO_TEST_DATA) + doc);
        const size_t first = text.find("```toml\n");
        const size_t start = text.find("```toml\n", first + 8);
        ASSERT_NE(start, std::string::npos) << doc;
        const size_t end = text.find("```\n", start + 8);
        blocks.push_back(text.substr(start + 8, end - start - 8));
    }
    EXPECT_EQ(blocks[0], blocks[1]);
    const auto dir = fresh_dir("problem_files_english");
    std::filesystem::create_directories(dir / "problems");
    std::ofstream(dir / "problems" / "disc.toml", std::ios::binary) << read_file(DISC) << "\n"
                                                                    << blocks[0];
    const auto checked = run_program(dir, "--lang en --check-problems problems/disc.toml", "");
    EXPECT_EQ(checked.exit_code, 0) << checked.err;
    EXPECT_EQ(checked.err, "");
    const auto shown =
        run_program(dir,
                    "--headless --lang en --problems problems --problems-only disc --seed 1"
                    " --trace t.txt --keys keys.txt",
                    "Enter Enter Enter Enter C-F7 Esc Esc Esc Enter Enter\n"
                    "F10 Enter Enter Right Right Enter");
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_EQ(shown.err.find("no English texts"), std::string::npos) << shown.err;
    EXPECT_EQ(count_texts(shown, "    A uniform disc of radius R"), 1);
    EXPECT_GT(count_texts(shown, "Given: R, V#<O#= = u."), 0);
    EXPECT_EQ(count_texts(shown, "Однородный диск"), 0);
}
