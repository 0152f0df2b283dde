// The students' folder: where the desktop's documents folder is, and the fallback to the
// home folder; making and entering the working folder.
#include "platform/work_folder.hpp"
#include "support/run_program.hpp"

#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

using platform::documents_in_user_dirs;
using platform::enter_work_folder;
using platform::students_folder;

namespace {

// Stands in for the process environment. A name absent from the map gives a null pointer, while
// one set to "" gives an empty string, so tests can tell unset from empty. The lookup captures
// this object by pointer, so it must not outlive it.
struct FakeEnvironment {
    std::map<std::string, std::string> values;
    platform::Environment lookup() const {
        return [this](const char* name) -> const char* {
            const auto at = values.find(name);
            return at == values.end() ? nullptr : at->second.c_str();
        };
    }
};

} // namespace

// Each row pairs the file's text with the folder expected when home is /home/s. A later assignment
// wins (A then B gives /home/s/B), a trailing slash and a carriage return are dropped, and $HOME
// counts only as a whole name, so $HOMEWORK/x gives "".
TEST(UserDirs, DocumentsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/s/Documents"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n",
         "/home/s/Документы"},
        {"XDG_DOCUMENTS_DIR=\"/srv/lab/docs/\"\r\n", "/srv/lab/docs"},
        {"  XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", "/home/s/B"},
        // The home folder itself: the desktop has no documents folder.
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", ""},
        // Not the forms the file has.
        {"XDG_DOCUMENTS_DIR=$HOME/Documents\n", ""},
        {"XDG_DOCUMENTS_DIR=\"Documents\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", ""},
        {"#XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", ""},
        {"", ""},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(documents_in_user_dirs(text, "/home/s"), want) << text;
}

// Gives each test a fresh home and an environment holding just HOME. folder() asks for a new
// lookup on each call, so a test can change env.values between calls and see the effect.
class StudentsFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        home = test_support::fresh_dir("students_folder");
        env.values["HOME"] = home.string();
    }
    void TearDown() override { std::filesystem::remove_all(home); }
    std::string folder() const { return students_folder(env.lookup()); }
    // The directories come first because an output stream does not create them. The temporary
    // stream closes at the end of its statement, so the text is on disk before folder() runs.
    void user_dirs(const std::filesystem::path& config, const std::string& text) {
        std::filesystem::create_directories(config);
        std::ofstream(config / "user-dirs.dirs") << text;
    }

    std::filesystem::path home;
    FakeEnvironment env;
};

TEST_F(StudentsFolder, WithoutDocumentsTheHomeFolder) {
    EXPECT_EQ(folder(), (home / "TAVRO").string());
}

TEST_F(StudentsFolder, DocumentsFromTheEnvironment) {
    // The folder has to exist, since a missing one falls back to home.
    std::filesystem::create_directories(home / "Docs");
    env.values["XDG_DOCUMENTS_DIR"] = (home / "Docs").string();
    EXPECT_EQ(folder(), (home / "Docs" / "TAVRO").string());
    // A relative value is not used.
    env.values["XDG_DOCUMENTS_DIR"] = "Docs";
    EXPECT_EQ(folder(), (home / "TAVRO").string());
}

TEST_F(StudentsFolder, DocumentsFromUserDirsInConfigHome) {
    std::filesystem::create_directories(home / "Документы");
    user_dirs(home / ".config", "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n");
    EXPECT_EQ(folder(), (home / "Документы" / "TAVRO").string());
    // XDG_CONFIG_HOME moves the file.
    std::filesystem::create_directories(home / "Other");
    user_dirs(home / "cfg", "XDG_DOCUMENTS_DIR=\"$HOME/Other\"\n");
    // The file under .config is still there, so getting Other shows that this variable takes
    // precedence over it.
    env.values["XDG_CONFIG_HOME"] = (home / "cfg").string();
    EXPECT_EQ(folder(), (home / "Other" / "TAVRO").string());
    // The environment comes before the file.
    std::filesystem::create_directories(home / "Env");
    env.values["XDG_DOCUMENTS_DIR"] = (home / "Env").string();
    EXPECT_EQ(folder(), (home / "Env" / "TAVRO").string());
}

TEST_F(StudentsFolder, AMissingDocumentsFolderFallsBackToHome) {
    env.values["XDG_DOCUMENTS_DIR"] = (home / "Gone").string();
    EXPECT_EQ(folder(), (home / "TAVRO").string());
    // Asking for the folder must not create the missing one.
    EXPECT_FALSE(std::filesystem::exists(home / "Gone"));
}

TEST_F(StudentsFolder, NoHomeNoFolder) {
    env.values.clear();
    EXPECT_EQ(folder(), "");
    env.values["HOME"] = "";
    EXPECT_EQ(folder(), "");
}

TEST(WorkFolder, MadeWhenMissingAndEntered) {
    const auto dir = test_support::fresh_dir("work_folder");
    // Entering a folder changes the directory of the whole process, so the old one is kept to be
    // restored at the end.
    const auto before = std::filesystem::current_path();
    EXPECT_EQ(enter_work_folder((dir / "a" / "b").string()), "");
    EXPECT_EQ(std::filesystem::current_path(), dir / "a" / "b");
    EXPECT_EQ(enter_work_folder(dir.string()), ""); // one that is there
    EXPECT_EQ(std::filesystem::current_path(), dir);
    // A regular file as the parent makes creating x below it fail.
    std::ofstream(dir / "file") << "not a folder";
    const std::string error = enter_work_folder((dir / "file" / "x").string());
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(error.rfind("cannot make the folder " + (dir / "file" / "x").string(), 0), 0u)
        << error;
    // A failed call leaves the process where it was.
    EXPECT_EQ(std::filesystem::current_path(), dir);
    std::filesystem::current_path(before);
    std::filesystem::remove_all(dir);
}
