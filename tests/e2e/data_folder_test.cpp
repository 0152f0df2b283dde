// The folder the program works in: the current folder from the command line, the folder
// of --data-dir, the students' folder of the desktop entry (--documents), each made when
// missing; and the colour file found there, or the built-in colours with one line about a
// damaged file.
#include "support/read_png.hpp"
#include "support/run_program.hpp"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

const std::string SNAP_START = "--headless --keys '" + SCRIPTS + "snap_then_key.keys'";

// A valid colour file whose panel colour (digits 15-16) is 01 and accent (37-38) 12.
const char* const BLUE_PANEL = "// lab colours\n"
                               "1161111114 1121011111\n"
                               "1161111111 1111111211\n";

class DataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fresh_dir("data_folder_" + name);
        std::filesystem::create_directories(dir / "start");
        // The main menu with the built-in colours and with the blue panel, started in a
        // folder that holds the file (or none).
        builtin = snapshot(dir / "start", "");
        std::ofstream(dir / "start" / "tavro.cfg") << BLUE_PANEL;
        blue = snapshot(dir / "start", "");
        std::filesystem::remove(dir / "start" / "tavro.cfg");
        ASSERT_EQ(builtin.width, 640);
        ASSERT_FALSE(blue.pixels == builtin.pixels) << "the colour file changes nothing";
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }

    // The main menu as a run in cwd with the options and environment shows it; the run's
    // standard error goes to err.
    platform::Picture snapshot(const std::filesystem::path& cwd, const std::string& args,
                               const std::string& env = {}) {
        std::filesystem::remove(cwd / "start.png");
        last = run_program(cwd, args + " " + SNAP_START, "", env);
        EXPECT_EQ(last.exit_code, 0) << args << ": " << last.err;
        return read_png((cwd / "start.png").string());
    }

    // The environment of a student whose home is dir/home, with no desktop settings of
    // the machine that runs the test.
    std::string student_env(const std::string& more = {}) const {
        return "-u XDG_DOCUMENTS_DIR HOME='" + (dir / "home").string() + "' XDG_CONFIG_HOME='" +
               (dir / "home" / ".config").string() + "' " + more;
    }

    std::filesystem::path dir;
    platform::Picture builtin, blue;
    RunResult last;
};

} // namespace

TEST_F(DataFolder, TheCommandLineWorksInTheCurrentFolder) {
    std::filesystem::create_directories(dir / "here");
    std::ofstream(dir / "here" / "tavro.cfg") << BLUE_PANEL;
    EXPECT_TRUE(snapshot(dir / "here", "").pixels == blue.pixels);
    EXPECT_EQ(last.err, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "here" / "TAVRO"));
}

TEST_F(DataFolder, DataDirIsMadeAndItsColourFileUsed) {
    std::filesystem::create_directories(dir / "cwd");
    // The folder's file, not the current folder's.
    std::ofstream(dir / "cwd" / "tavro.cfg") << "damaged";
    std::filesystem::create_directories(dir / "lab");
    std::ofstream(dir / "lab" / "tavro.cfg") << BLUE_PANEL;
    for (const std::string form : {"--data-dir ", "--data-dir="}) {
        EXPECT_TRUE(snapshot(dir / "cwd", form + "'" + (dir / "lab").string() + "'").pixels ==
                    blue.pixels)
            << form;
        EXPECT_EQ(last.err, "") << form;
    }
    // A relative folder is taken from the current one; a missing one is made, and without
    // a colour file there the colours are the built-in ones, without a word.
    EXPECT_TRUE(snapshot(dir / "cwd", "--data-dir=new/lab").pixels == builtin.pixels);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "cwd" / "new" / "lab"));
    EXPECT_EQ(last.err, "");
}

TEST_F(DataFolder, DataDirThatCannotBeMadeIsRefused) {
    std::ofstream(dir / "taken") << "a file, not a folder";
    const auto r = run_program(dir, "--data-dir taken/lab " + SNAP_START);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("cannot make the folder taken/lab"), std::string::npos) << r.err;
}

// The desktop entry's start: the documents folder's TAVRO, made when missing.
TEST_F(DataFolder, DesktopStartWorksInTheDocumentsFolder) {
    std::filesystem::create_directories(dir / "home" / ".config");
    std::filesystem::create_directories(dir / "home" / "Документы");
    std::ofstream(dir / "home" / ".config" / "user-dirs.dirs")
        << "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n";
    std::filesystem::create_directories(dir / "cwd");
    EXPECT_TRUE(snapshot(dir / "cwd", "--documents", student_env()).pixels == builtin.pixels);
    const auto folder = dir / "home" / "Документы" / "TAVRO";
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    std::ofstream(folder / "tavro.cfg") << BLUE_PANEL;
    EXPECT_TRUE(snapshot(dir / "cwd", "--documents", student_env()).pixels == blue.pixels);
    EXPECT_EQ(last.err, "");

    // XDG_DOCUMENTS_DIR in the environment comes first.
    std::filesystem::create_directories(dir / "home" / "Docs");
    EXPECT_TRUE(
        snapshot(dir / "cwd", "--documents",
                 student_env("XDG_DOCUMENTS_DIR='" + (dir / "home" / "Docs").string() + "'"))
            .pixels == builtin.pixels);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "home" / "Docs" / "TAVRO"));
}

TEST_F(DataFolder, DesktopStartWithoutDocumentsWorksInHomeTavro) {
    std::filesystem::create_directories(dir / "home");
    std::filesystem::create_directories(dir / "cwd");
    EXPECT_TRUE(snapshot(dir / "cwd", "--documents", student_env()).pixels == builtin.pixels);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "home" / "TAVRO"));
    std::ofstream(dir / "home" / "TAVRO" / "tavro.cfg") << BLUE_PANEL;
    EXPECT_TRUE(snapshot(dir / "cwd", "--documents", student_env()).pixels == blue.pixels);
}

// A damaged file leaves the built-in colours, as a missing one does, with one line.
TEST_F(DataFolder, DamagedColourFileGivesOneLineAndTheBuiltInColours) {
    std::filesystem::create_directories(dir / "lab");
    std::ofstream(dir / "lab" / "tavro.cfg") << "1161111114\n11210111x1\n";
    EXPECT_TRUE(snapshot(dir / "lab", "").pixels == builtin.pixels);
    EXPECT_EQ(last.err, "tavro: the colour file tavro.cfg is not used, line 2: 'x' where a "
                        "digit, a blank or // belongs; the built-in colours are used\n");
    std::ofstream(dir / "lab" / "tavro.cfg") << "1161111114 1121011111\n";
    EXPECT_TRUE(snapshot(dir / "lab", "").pixels == builtin.pixels);
    EXPECT_EQ(last.err, "tavro: the colour file tavro.cfg is not used, it ends after 20 digits "
                        "of the 40; the built-in colours are used\n");
}
