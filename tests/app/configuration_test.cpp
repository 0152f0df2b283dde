// Reading the colour configuration.
#include "app/display_settings.hpp"
#include "app/startup.hpp"
#include "support/child_process.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One reading of a colour file and its expected result. A rejected file sets defaulted, while a
// file with just a colour out of range keeps it false and has that one colour replaced.
struct ConfigCase {
    const char* name;
    std::string content; // empty with missing = true: no file
    bool missing;
    // Changes the expected colours: with it set, the cases below expect panel 6 and accent 4 even
    // from an accepted file.
    bool hercules;
    int panel, accent;
    bool defaulted;
};

// 40 digits with the format digits 6, 2, 6 in place, panel "04" and accent "09".
const std::string ROW = "1161111114"
                        "1121041111"
                        "1161111111"
                        "1111110911";

// Must stay below ROW, since namespace-scope strings are initialised in order of definition.
// Positions count from 0: the format digits are at 2, 12 and 22, the panel at 14-15, the accent at
// 36-37. So substr(0, 14) + "99" + substr(16) swaps the panel alone and still leaves 40 digits.
// Where a stray character is inserted, all 40 digits remain too, so the character itself must
// cause the rejection, not a short count.
const ConfigCase CASES[] = {
    {"missing_file", "", true, false, 6, 14, true},
    {"one_row", ROW, false, false, 4, 9, false},
    {"spread_over_lines_with_comments",
     "// colours\n1161111114\n 1121 04 1111 // panel 04\n//\n\n1161111111\r\n11111 10911   \n",
     false, false, 4, 9, false},
    {"carriage_return_alone", ROW.substr(0, 20) + "\r" + ROW.substr(20), false, false, 6, 14, true},
    {"thirty_nine_digits", ROW.substr(0, 39), false, false, 6, 14, true},
    {"tab_between_digits", ROW.substr(0, 20) + "\t" + ROW.substr(20), false, false, 6, 14, true},
    {"single_slash", ROW.substr(0, 10) + "/1" + ROW.substr(10), false, false, 6, 14, true},
    {"format_digit_wrong", "117" + ROW.substr(3), false, false, 6, 14, true},
    {"panel_99_becomes_6", ROW.substr(0, 14) + "99" + ROW.substr(16), false, false, 6, 9, false},
    {"accent_16_becomes_14", ROW.substr(0, 36) + "16" + ROW.substr(38), false, false, 4, 14, false},
    {"accent_07", ROW.substr(0, 36) + "07" + ROW.substr(38), false, false, 4, 7, false},
    {"text_after_fortieth_digit", ROW + "x/ junk 99\t", false, false, 4, 9, false},
    {"hercules_ignores_colours", ROW.substr(0, 36) + "07" + ROW.substr(38), false, true, 6, 4,
     false},
    {"hercules_missing_file", "", true, true, 6, 4, true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConfigCase. A failing case is then shown by its name instead of its raw bytes.
void PrintTo(const ConfigCase& c, std::ostream* os) {
    *os << c.name;
}

class Configuration : public ::testing::TestWithParam<ConfigCase> {};

} // namespace

TEST_P(Configuration, ReadsColoursOrDefaults) {
    const ConfigCase& c = GetParam();
    // The case name and process id keep test processes running at the same time from sharing a
    // file.
    const auto path =
        std::filesystem::temp_directory_path() /
        ("tavro_cfg_" + std::string(c.name) + "_" + std::to_string(::getpid()) + ".cfg");
    // A file left over from an earlier run would turn a missing-file case into a readable one.
    std::filesystem::remove(path);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read. Binary mode keeps the carriage returns as written.
    if (!c.missing) std::ofstream(path, std::ios::binary) << c.content;
    ui::display = ui::DisplaySettings{};
    ui::display.is_hercules = c.hercules;
    // -1 is no expected colour in any case, so a match below shows that the reading stored the
    // value.
    ui::display.panel_colour = -1;
    ui::display.accent_colour = -1;
    app::read_configuration_file(path.c_str());
    EXPECT_EQ(ui::display.panel_colour, c.panel);
    EXPECT_EQ(ui::display.accent_colour, c.accent);
    EXPECT_EQ(ui::display.config_defaulted, c.defaulted);
    std::filesystem::remove(path);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Configuration, ::testing::ValuesIn(CASES),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The table holds digits as numbers, not characters. Colours take two decimal digits: 0 and 6 at
// positions 14-15 give 6, 1 and 4 at 36-37 give 14.
TEST(ConfigurationTable, BuiltInTablePassesTheCheckWithColours6And14) {
    const auto& d = app::DEFAULT_CONFIG;
    EXPECT_EQ(d[2], 6);
    EXPECT_EQ(d[12], 2);
    EXPECT_EQ(d[22], 6);
    EXPECT_EQ(10 * d[14] + d[15], 6);
    EXPECT_EQ(10 * d[36] + d[37], 14);
}

TEST(ConfigurationDigits, SingleSlashConsumesItsFollower) {
    // "/1" stops reading: the 1 after the slash is consumed, the rest stays unread.
    std::FILE* f = std::tmpfile();
    std::fputs("116/1xyz", f);
    // A stream that was written needs repositioning before it may be read, and the reading must
    // start at the first digit.
    std::rewind(f);
    app::ConfigDigits digits{};
    EXPECT_FALSE(app::read_config_digits(f, digits));
    EXPECT_EQ(std::fgetc(f), 'x');
    std::fclose(f);
}

namespace {

// The reading of a file's text with its fault, described as standard error gets it.
std::string fault_line(const std::string& content) {
    // Each call writes the same file anew and removes it, so calls must not overlap within a
    // process.
    const auto path = std::filesystem::temp_directory_path() /
                      ("tavro_cfg_fault_" + std::to_string(::getpid()) + ".cfg");
    std::ofstream(path, std::ios::binary) << content;
    // The state is left as the reading set it; OneLineNamesTheProblem checks config_defaulted
    // after the call.
    ui::display = ui::DisplaySettings{};
    app::ConfigFault fault;
    app::read_configuration_file(path.c_str(), &fault);
    std::filesystem::remove(path);
    // A fixed name instead of the temporary path keeps the expected text the same on every run.
    return app::describe_config_fault("x.cfg", fault);
}

} // namespace

// Each way a file fails names its problem (and where), in one line.
TEST(ConfigurationFault, OneLineNamesTheProblem) {
    const std::string row = ROW;
    const std::pair<std::string, std::string> cases[] = {
        {row, ""},
        {"// colours\n" + row.substr(0, 20) + "\n" + row.substr(20), ""},
        {row.substr(0, 39), "it ends after 39 digits of the 40"},
        {"// only a comment\n", "it ends after 0 digits of the 40"},
        {row.substr(0, 20) + "\n\n" + row.substr(20, 5) + "\t" + row.substr(25),
         "line 3: a tab where a digit, a blank or // belongs"},
        {"// c\n" + row.substr(0, 5) + "x" + row.substr(5), "line 2: 'x' where a digit"},
        {row.substr(0, 5) + "\xD0\x90" + row.substr(5), "line 1: the byte D0 where a digit"},
        {row.substr(0, 20) + "\r" + row.substr(20), "line 1: a carriage return where"},
        {row.substr(0, 10) + "\n/1" + row.substr(10), "line 2: a single / (a comment begins"},
        {"117" + row.substr(3), "the 3rd, 13th and 23rd digits must be 6, 2 and 6"},
    };
    for (const auto& [content, problem] : cases) {
        const std::string line = fault_line(content);
        if (problem.empty()) {
            EXPECT_EQ(line, "") << content;
            EXPECT_FALSE(ui::display.config_defaulted);
            continue;
        }
        EXPECT_TRUE(ui::display.config_defaulted) << content;
        // rfind with position 0 can match at the start alone, so this tests for a prefix.
        EXPECT_EQ(line.rfind("tavro: the colour file x.cfg is not used, ", 0), 0u) << line;
        EXPECT_NE(line.find(problem), std::string::npos) << line;
        // The first newline must be the last character, which makes the message exactly one line.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_NE(line.find("the built-in colours are used"), std::string::npos) << line;
    }
}

TEST(ConfigurationFault, AFileThatCannotBeOpenedIsNamed) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tavro_cfg_folder_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    app::ConfigFault fault;
    // A folder opens for reading but reads nothing; a path through a file cannot be opened.
    std::ofstream(dir / "file") << "x";
    // A regular file as a folder in the path makes opening fail with "Not a directory" whatever
    // the user's rights, which a file with its permissions removed would not do for root.
    app::read_configuration_file((dir / "file" / "tavro.cfg").c_str(), &fault);
    EXPECT_EQ(fault.kind, app::ConfigFault::Unreadable);
    EXPECT_TRUE(ui::display.config_defaulted);
    const std::string line = app::describe_config_fault("p", fault);
    EXPECT_EQ(line, "tavro: the colour file p is not used, cannot be read (Not a directory); the "
                    "built-in colours are used\n");
    std::filesystem::remove_all(dir);
}

// The working folder's file, else the machine's file under the root, else none.
TEST(ConfigurationSearch, FolderThenMachineThenNone) {
    // The working folder belongs to the whole process, so it is kept here and restored before the
    // temporary tree is removed.
    const auto before = std::filesystem::current_path();
    const auto dir =
        std::filesystem::temp_directory_path() / ("tavro_cfg_search_" + std::to_string(::getpid()));
    // A leftover tavro.cfg would break the first expectation, that nothing is found.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "work");
    std::filesystem::create_directories(dir / "root" / "etc" / "tavro");
    std::filesystem::current_path(dir / "work");
    const std::string root = (dir / "root").string();
    // The search takes the machine's folder as an argument, so a stand-alone root in the temporary
    // folder serves and the real /etc is left alone.
    const std::string machine = root + "/etc/tavro/tavro.cfg";

    EXPECT_EQ(app::find_configuration_file(root + "/etc/tavro"), "");
    std::ofstream(machine) << ROW;
    EXPECT_EQ(app::find_configuration_file(root + "/etc/tavro"), machine);
    std::ofstream(dir / "work" / "tavro.cfg") << ROW;
    // With both files present the working folder's wins, and it is returned as a relative name.
    EXPECT_EQ(app::find_configuration_file(root + "/etc/tavro"), "tavro.cfg");
    std::filesystem::remove(machine);
    EXPECT_EQ(app::find_configuration_file(root + "/etc/tavro"), "tavro.cfg");
    EXPECT_EQ(std::string(app::SYSTEM_CONFIG_FILE), "/etc/tavro/tavro.cfg");

    std::filesystem::current_path(before);
    std::filesystem::remove_all(dir);
}

// A configuration that is not a regular file is no configuration: the built-in colours, at
// once. A FIFO would otherwise keep the start waiting for a writer; a folder opens but
// cannot be read.
TEST(ConfigurationFile, FifoAndFolderGiveTheBuiltInColoursAtOnce) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tavro_cfg_special_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto fifo = dir / "tavro.cfg";
    // Without the FIFO the path would be a missing file, which also gives the built-in colours,
    // and the check would prove nothing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = dir / "folder.cfg";
    std::filesystem::create_directory(folder);
    for (const auto& path : {fifo, folder}) {
        // A blocked open would hang the test itself, so the reading runs in a child with a time
        // limit. The colours are compared inside the lambda and come back as its result code.
        const int code = test_support::run_in_child_within(std::chrono::seconds(1), [&path] {
            ui::display = ui::DisplaySettings{};
            ui::display.panel_colour = ui::display.accent_colour = -1;
            app::read_configuration_file(path.c_str());
            const auto& d = ui::display;
            return d.panel_colour == 6 && d.accent_colour == 14 && d.config_defaulted ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << path << ": -1 still waiting after a second, 1 other colours";
    }
    // Its one line on standard error says what it is.
    app::ConfigFault fault;
    // Read outside the child, because the fault it fills in is needed here.
    app::read_configuration_file(folder.c_str(), &fault);
    EXPECT_NE(app::describe_config_fault("folder.cfg", fault).find("it is not a regular file"),
              std::string::npos);
    std::filesystem::remove_all(dir);
}

// The example of the README and of the manual page gives what its comment says: light grey
// panels (7) and a light red accent (12).
TEST(ConfigurationFile, TheDocumentedExampleGivesItsColours) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tavro_cfg_example_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* document : {"/../README.md", "/../data/tavro.1"}) {
        std::ifstream in(std::string(TAVRO_TEST_DATA) + document);
        std::string example, line;
        bool inside = false;
        while (std::getline(in, line)) {
            // Copying starts with this comment line itself and ends at a blank line or at .EE, the
            // manual page's end of an example.
            if (line.find("// tavro.cfg: light grey panels") != std::string::npos) inside = true;
            if (!inside) continue;
            if (line.find_first_not_of(' ') == std::string::npos || line == ".EE") break;
            example += line + "\n";
        }
        // An unopened document or a changed marker line leaves the example empty; stopping here
        // reports that instead of a misleading colour fault.
        ASSERT_FALSE(example.empty()) << document;
        std::ofstream(dir / "tavro.cfg") << example;
        // The documented colours apply to EGA; a Hercules setting left by another test would give
        // 6 and 4.
        ui::display.is_hercules = false;
        app::ConfigFault fault;
        app::read_configuration_file((dir / "tavro.cfg").c_str(), &fault);
        EXPECT_EQ(fault.kind, app::ConfigFault::None) << document;
        EXPECT_FALSE(ui::display.config_defaulted) << document;
        EXPECT_EQ(ui::display.panel_colour, 7) << document;
        EXPECT_EQ(ui::display.accent_colour, 12) << document;
    }
    std::filesystem::remove_all(dir);
}
