// The whole program, headless: start-up, snapshots, the trace and the ways it ends.
#include "support/read_png.hpp"
#include "support/run_program.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

using namespace test_support;

// A snapshot has the card's own size: 640 x 350 on EGA, 720 x 348 on Hercules, in the
// snap folder when one is given.
TEST(Startup, SnapshotsHaveTheCardsSize) {
    // args ends in a space when it isn't empty, because the next option is appended to it
    // directly. folder is relative to the directory of the run.
    struct Case {
        const char* args;
        const char* folder;
        std::pair<uint32_t, uint32_t> size;
    };
    for (const Case& c :
         {Case{"", ".", {640u, 350u}}, Case{"--hercules --snap-dir pics ", "pics", {720u, 348u}}}) {
        const auto dir = fresh_dir("snap_size");
        // pics is made for both cases, so the Hercules run finds its snap folder in place.
        // MissingSnapFolderIsMade covers the folder that has to be created.
        std::filesystem::create_directories(dir / "pics");
        const auto r = run_program(dir, std::string(c.args) + "--headless --keys '" + SCRIPTS +
                                            "snap_then_key.keys'");
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(png_size(dir / c.folder / "start.png"), c.size) << c.args;
    }
}

TEST(Startup, ScriptWithoutKeysEndsWithCode3) {
    const auto dir = fresh_dir("no_keys");
    // The script holds only a comment, which is valid but gives no keys, so the run ends with 3
    // and not with the 2 of a malformed script. The exit snapshot must be written on this end too,
    // at the EGA size since --hercules is absent.
    const auto r =
        run_program(dir, "--headless --keys keys.txt --exit-snap end.png", "# nothing to type\n");
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("no more keys"), std::string::npos) << r.err;
    EXPECT_EQ(png_size(dir / "end.png"), std::make_pair(640u, 350u));
}

// The system's line, and the port's line in Russian and English on what to check.
const std::string NO_DISPLAY_LINE =
    "tavro: не удалось открыть экран: проверьте переменную DISPLAY и что программа запущена на "
    "рабочем столе / no display could be opened: check DISPLAY and that the program runs under a "
    "desktop\n";

bool ends_with(const std::string& text, const std::string& tail) {
    // The length test has to come first: the sizes are unsigned, so a text of 3 bytes with a tail
    // of 5 would give a huge start position, and compare would throw std::out_of_range.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Startup, WithoutDisplayTheWindowCannotStart) {
    const auto dir = fresh_dir("no_display");
    // None of these has --headless, so each run needs a window. The expectations hold only where
    // the program finds no display.
    for (const char* args : {"", "--fullscreen", "--data-dir=lab"}) {
        const auto r = run_program(dir, args);
        EXPECT_EQ(r.exit_code, 1) << args;
        EXPECT_EQ(r.out, " Eraro de Grafika Sistemo: Graphics hardware not detected\n") << args;
        // The sound and video libraries may say something of their own before it.
        EXPECT_TRUE(ends_with(r.err, NO_DISPLAY_LINE)) << args << ": " << r.err;
        // NO_DISPLAY_LINE is one line with one newline, its literals being joined, so this leaves
        // room for at most one line from the libraries.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n') <= 2, true) << r.err;
    }
}

// A video driver that shows nothing would leave a program nobody can see or end.
TEST(Startup, AVideoDriverWithoutDisplayCannotStartTheWindow) {
    const auto dir = fresh_dir("dummy_display");
    // These SDL drivers need no display, so SDL can start with them. The program has to turn them
    // down itself and end just as it does without a display.
    for (const char* driver : {"dummy", "offscreen"}) {
        const auto r = run_program(dir, "", "", std::string("SDL_VIDEODRIVER=") + driver);
        EXPECT_EQ(r.exit_code, 1) << driver;
        EXPECT_EQ(r.out, " Eraro de Grafika Sistemo: Graphics hardware not detected\n") << driver;
        EXPECT_TRUE(ends_with(r.err, NO_DISPLAY_LINE)) << driver << ": " << r.err;
    }
}

TEST(Startup, VersionAndHelp) {
    const auto dir = fresh_dir("version");
    const auto version = run_program(dir, "--version");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, "tavro 1.4\n");
    const auto help = run_program(dir, "--help");
    EXPECT_EQ(help.exit_code, 0);
    // Each name is only looked for somewhere in the text, so the order and wording of the help are
    // free. A new option is not checked until it is added here.
    for (const char* option :
         {"--hercules", "--headless", "--keys", "--seed", "--trace", "--snap-dir", "--exit-snap",
          "--verbose", "--fullscreen", "--data-dir", "--documents", "--record", "--results-csv",
          "--hints", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST(Startup, MissingSnapFolderIsMade) {
    const auto dir = fresh_dir("snap_dir_made");
    // Neither new nor pics is made beforehand, so the program has to create both levels.
    const auto r = run_program(dir, "--headless --snap-dir new/pics --keys '" + SCRIPTS +
                                        "snap_then_key.keys'");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(png_size(dir / "new" / "pics" / "start.png"), std::make_pair(640u, 350u));
}

TEST(Startup, SnapFolderThatCannotBeMadeIsRefused) {
    const auto dir = fresh_dir("snap_dir_refused");
    // A regular file stands where the parent folder would be, so creating taken/pics fails
    // whatever rights the user has. The temporary stream is closed at the end of this statement,
    // before the program starts.
    std::ofstream(dir / "taken") << "a file, not a folder";
    const auto r = run_program(dir, "--headless --snap-dir taken/pics --keys '" + SCRIPTS +
                                        "snap_then_key.keys'");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("taken/pics"), std::string::npos) << r.err;
}

TEST(Startup, TraceRecordsKeysAndExit) {
    const auto dir = fresh_dir("trace");
    const auto r = run_program(dir, "--headless --seed 7 --trace t.txt --keys keys.txt",
                               "\"ж\" Right Right Enter");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::string keys;
    std::istringstream trace(read_file(dir / "t.txt"));
    std::string last;
    // last is set in the loop's step, after the body, so it keeps the final line read. line itself
    // can't serve for that: the getline that fails at the end may have emptied it.
    for (std::string line; std::getline(trace, line); last = line)
        if (line.rfind("key ", 0) == 0) keys += line + "\n";
    EXPECT_EQ(keys, "key \"ж\"\nkey Right\nkey Right\nkey Enter\n");
    EXPECT_EQ(last, "exit 0");
}

TEST(Startup, BadOptionsAreRefused) {
    const auto dir = fresh_dir("bad_options");
    // The script passed with these is valid, so the refusal comes from the options. Code 2 instead
    // of 1 for those without --headless shows that they are refused before a window is tried.
    for (const char* args : {"--colour", "--headless", "--keys keys.txt", "--seed -4",
                             "--headless --keys missing.txt"}) {
        const auto r = run_program(dir, args, "Enter");
        EXPECT_EQ(r.exit_code, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
    // The first key name is good and the second is not. One bad name refuses the script, and the
    // message gives its line, counted from 1.
    const auto bad_script = run_program(dir, "--headless --keys keys.txt", "Enter Enterr");
    EXPECT_EQ(bad_script.exit_code, 2);
    EXPECT_NE(bad_script.err.find("line 1"), std::string::npos) << bad_script.err;
}

TEST(EmergencyExit, CtrlCAtTheFirstKeyWait) {
    const auto dir = fresh_dir("ctrl_c");
    const auto r =
        run_program(dir, "--headless --trace t.txt --exit-snap face.png --keys keys.txt", "C-C");
    EXPECT_EQ(r.exit_code, 5) << r.err;
    std::string expected = "key C-C\n";
    // Three rounds of five tones make 15 lines, which stand between the single key line and the
    // exit line.
    for (int round = 0; round < 3; ++round)
        expected += "tone 2000\ntone 1000\ntone 500\ntone 1000\ntone 0\n";
    std::string events; // the trace without the texts of the main menu
    std::istringstream trace(read_file(dir / "t.txt"));
    // Only text lines are dropped. Any other kind of event stays in, so an unexpected one makes
    // the exact comparison below fail.
    for (std::string line; std::getline(trace, line);)
        if (line.rfind("text ", 0) != 0) events += line + "\n";
    EXPECT_EQ(events, expected + "exit 5\n");
    // The face: ears in colour 3 (cyan) with inner ears in colour 0, on a cleared screen.
    const auto pic = read_png((dir / "face.png").string());
    // This must stop the test on failure, because the lookup below has the width 640 built in and
    // does not check its index.
    ASSERT_EQ(pic.width, 640);
    // Pixels are stored row by row as 0xRRGGBB: at(220, 116) reads index 116 * 640 + 220 = 74460.
    auto at = [&](int x, int y) { return pic.pixels[static_cast<size_t>(y) * 640 + x]; };
    EXPECT_EQ(at(0, 0), 0x000000u);
    EXPECT_EQ(at(220 - 30, 110), 0x5555FFu); // the left ear is filled in colour 9
    EXPECT_EQ(at(220, 116), 0x000000u);      // its inner ear in colour 0
    EXPECT_EQ(at(220 - 42, 110), 0x00AAAAu); // the ear's outline in colour 3
    EXPECT_EQ(at(320, 260), 0x5555FFu);      // the muzzle
}

// The whole command line: what each form of it ends with, as the README gives the codes
// (0 normal end, 2 bad options, 3 no keys left in the script).
TEST(Startup, CommandLine) {
    struct Case {
        const char* args;
        const char* script;
        int exit_code;
        bool usage_on_stdout;
    };
    // The large numbers sit just past 32 bits: 4294967296 is 2^32 and would wrap to seed 0, and
    // F4294967297 would wrap to F1, a real key, so both must be refused and not cut down. Flags
    // such as --hints and --fullscreen take no value, hence the 2 for "--hints=yes" and
    // "--fullscreen=1".
    const Case cases[] = {
        {"--help", "", 0, true},
        {"-h", "", 0, true},
        {"--headless --keys keys.txt", "Left Enter", 0, false},
        {"--headless --keys keys.txt --seed 7 --trace t.txt", "Left Enter", 0, false},
        {"--hercules --headless --keys keys.txt --exit-snap end.png", "Left Enter", 0, false},
        {"--hints --headless --keys keys.txt", "Left Enter", 0, false},
        {"--hints=yes --headless --keys keys.txt", "Left Enter", 2, false},
        {"--headless --keys keys.txt", "# nothing but a comment", 3, false},
        {"--colour", "", 2, false},
        {"--seed", "", 2, false},
        {"--seed 12x --headless --keys keys.txt", "Left Enter", 2, false},
        {"--seed 4294967296 --headless --keys keys.txt", "Left Enter", 2, false},
        {"--trace t.txt", "", 2, false},
        {"--headless --keys keys.txt --exit-snap a/b.png", "Left Enter", 2, false},
        {"--headless --keys keys.txt --exit-snap x.txt", "Left Enter", 2, false},
        {"--headless --keys keys.txt --exit-snap .png", "Left Enter", 2, false},
        {"--headless --keys keys.txt", "F4294967297 Left Enter", 2, false},
        {"--headless --keys keys.txt", "C-F4294967297 Left Enter", 2, false},
        {"--keys", "", 2, false},
        // The same with the value after "=".
        {"--headless --keys=keys.txt --seed=7 --trace=t.txt", "Left Enter", 0, false},
        {"--hercules --headless --keys=keys.txt --exit-snap=end.png", "Left Enter", 0, false},
        {"--seed=12x --headless --keys=keys.txt", "Left Enter", 2, false},
        {"--headless --keys=keys.txt --exit-snap=a/b.png", "Left Enter", 2, false},
        {"--headless --keys=keys.txt --data-dir=. --fullscreen", "Left Enter", 0, false},
        {"--fullscreen=1", "", 2, false},
        {"keys.txt", "", 2, false},
        {"--headless --keys keys.txt --record r.jsonl --results-csv csv", "Left Enter", 0, false},
        {"--record", "", 2, false},
        {"--headless --keys keys.txt --results-csv", "Left Enter", 2, false},
        {"--headless --keys=keys.txt --record=r.jsonl --results-csv=csv", "Left Enter", 0, false},
    };
    // One folder serves all the rows, so later rows meet the files of earlier ones: t.txt, end.png
    // and r.jsonl are each named by two successful rows, and the second must accept what is
    // already there.
    const auto dir = fresh_dir("command_line");
    for (const Case& c : cases) {
        const auto r = run_program(dir, c.args, c.script);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args;
        // This is checked both ways: help must print the usage on stdout, and a refused or normal
        // run must not.
        EXPECT_EQ(r.out.find("usage: tavro") != std::string::npos, c.usage_on_stdout) << c.args;
        if (c.exit_code == 2) {
            EXPECT_FALSE(r.err.empty()) << c.args;
        }
    }
}
