// The lab's and the user's settings (tavro.conf, TOML): what each key sets, the user's file
// over the lab's and the command line over both, a damaged file told by its line and column,
// an unknown key warned of; through the whole program as well.
#include "platform/settings.hpp"
#include "support/record_events.hpp"
#include "support/run_program.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace platform;
using namespace test_support;

namespace {

// A field of the settings as text, for comparing: "-" when no file gives it.
std::string shown(const std::optional<std::string>& v) {
    // A key given as an empty string prints as nothing, as in "student=", so it can be told apart
    // from an absent key, which prints "-".
    return v ? *v : "-";
}
// Three states have to stay apart: true, false and not given. Testing v asks only whether a value
// is there, and *v then reads it, so a key set to false prints "false" and not "-".
std::string shown(const std::optional<bool>& v) {
    return v ? (*v ? "true" : "false") : "-";
}
// Seven fields are joined in a fixed order, so one comparison also catches a key that was set when
// it should not be. problems_dir, problems_only and lang are not part of it; their tests compare
// them one by one through shown. A field added here changes every expected string below.
std::string all_of(const Settings& s) {
    return "record=" + shown(s.record) + " record_dir=" + shown(s.record_dir) +
           " results_dir=" + shown(s.results_dir) + " hints=" + shown(s.hints) +
           " documents=" + shown(s.documents) + " student=" + shown(s.student) +
           " ask_student=" + shown(s.ask_student);
}

// One row of the table in EveryKeyAndEveryFault. The messages are compared as a whole list, so
// their order and number count, and an empty list demands that reading was silent.
struct TextCase {
    const char* name;
    const char* text;
    const char* settings; // all_of the result
    std::vector<std::string> messages;
};

// An environment variable set for the time of a test and put back as it was.
class ScopedVariable {
  public:
    // The old value is copied into was_ before setenv runs, because the pointer from getenv may no
    // longer be valid once the environment changes.
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was not set is removed again, not left empty. Nested objects are destroyed
    // in reverse order, so each one puts back the value it found.
    ~ScopedVariable() {
        if (was_)
            ::setenv(name_, was_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time from its own destructor, perhaps in the
    // middle of another test.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests here pass string
    // literals.
    const char* name_;
    // Empty when the variable was not set at all, which differs from being set to an empty string.
    std::optional<std::string> was_;
};

// What all_of gives when no key was taken. The tables point into this string through c_str(), so
// it has to stay unchanged while they are in use.
const std::string NOTHING =
    "record=- record_dir=- results_dir=- hints=- documents=- student=- ask_student=-";

} // namespace

TEST(SettingsText, EveryKeyAndEveryFault) {
    // Fixes the home folder, so that "~/records" in the first case reads as /home/lab/records
    // whoever runs the test. The relative "results" comes back as written.
    const ScopedVariable home("HOME", "/home/lab");
    // Positions are line and column, both counted from 1. In the line hints = "yes" the value's
    // opening quote is the ninth character, hence 1:9; an unknown key is reported where the key
    // itself begins, so [lab] on the third line gives 3:2.
    const TextCase cases[] = {
        {"every key",
         "# the lab's settings\n"
         "record = \"/srv/records/tavro.jsonl\"\n"
         "record_dir = \"~/records\"\n"
         "results_dir = \"results\"\n"
         "hints = true\n"
         "documents = false\n"
         "student = \"Иванов Пётр\"\n"
         "ask_student = true\n",
         "record=/srv/records/tavro.jsonl record_dir=/home/lab/records results_dir=results "
         "hints=true documents=false student=Иванов Пётр ask_student=true",
         {}},
        {"empty file", "", NOTHING.c_str(), {}},
        {"not TOML: nothing is taken",
         "hints = true\nrecord = \"a.jsonl\n",
         NOTHING.c_str(),
         // the line feed that ends the line inside the quotes
         {"lab.conf:2:18: error: Error while parsing string: unescaped control characters other "
          "than TAB (U+0009) are explicitly prohibited; no setting of this file is used"}},
        {"a value without a key",
         "hints = true\n= 5\n",
         NOTHING.c_str(),
         {"lab.conf:2:1: error: Error while parsing root table: expected keys, tables, "
          "whitespace or comments, saw '='; no setting of this file is used"}},
        {"a key of the wrong type is left out alone",
         "hints = \"yes\"\nstudent = 7\ndocuments = true\n",
         "record=- record_dir=- results_dir=- hints=- documents=true student=- ask_student=-",
         {"lab.conf:1:9: error: hints must be true or false; the key is not used",
          "lab.conf:2:11: error: student must be a text in quotes; the key is not used"}},
        {"an unknown key is warned of, the rest taken",
         "hint = true\nhints = true\n[lab]\nroom = 5\n",
         "record=- record_dir=- results_dir=- hints=true documents=- student=- ask_student=-",
         {"lab.conf:1:1: warning: unknown key \"hint\", ignored",
          "lab.conf:3:2: warning: unknown key \"lab\", ignored"}},
    };
    for (const TextCase& c : cases) {
        // Settings and messages are made anew for each case, since reading adds to what they
        // already hold.
        Settings s;
        SettingsMessages messages;
        // The text is passed in directly and no file is opened; "lab.conf" serves as the name at
        // the head of each message.
        read_settings_text(c.text, "lab.conf", s, messages);
        EXPECT_EQ(all_of(s), c.settings) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
    }
}

// A later file goes over an earlier one key by key; a damaged later file changes nothing.
TEST(SettingsText, ALaterFileGoesOverTheEarlier) {
    Settings s;
    SettingsMessages messages;
    read_settings_text("record = \"lab.jsonl\"\nhints = true\nstudent = \"A\"\n", "lab", s,
                       messages);
    // A key given as empty text still counts as given: student changes from "A" to "", while
    // record, which this text does not mention, keeps lab.jsonl.
    read_settings_text("hints = false\nstudent = \"\"\n", "user", s, messages);
    EXPECT_EQ(all_of(s), "record=lab.jsonl record_dir=- results_dir=- hints=false documents=- "
                         "student= ask_student=-");
    // The text ends right after the bracket in column 10, so the error stands at column 11. Only
    // the start of the message is compared, which leaves the parser's wording open.
    read_settings_text("record = [", "broken", s, messages);
    EXPECT_EQ(shown(s.record), "lab.jsonl");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("broken:1:11: error: ", 0), 0u) << messages[0];
}

// The teachers' problems of a lab: a folder (a path, "~/" the home folder) and the list drawn.
TEST(SettingsText, TheProblemsOfALab) {
    const ScopedVariable home("HOME", "/home/lab");
    Settings s;
    SettingsMessages messages;
    read_settings_text("problems_dir = \"~/problems\"\nproblems_only = \"1-5,disc.toml\"\n",
                       "lab.conf", s, messages);
    // The streamed part is evaluated only when the check fails, that is when there is a message,
    // so front() is not called on an empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(shown(s.problems_dir), "/home/lab/problems");
    EXPECT_EQ(shown(s.problems_only), "1-5,disc.toml");
    // An unquoted 27 is a TOML integer, not text. It begins at column 17, and refusing it leaves
    // the value from lab.conf in place.
    read_settings_text("problems_only = 27\n", "user.conf", s, messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "user.conf:1:17: error: problems_only must be a text in quotes; the key is not used");
    EXPECT_EQ(shown(s.problems_only), "1-5,disc.toml");
}

// The language of the screens: "en" or "ru"; anything else is an error and left out.
TEST(SettingsText, TheLanguage) {
    Settings s;
    SettingsMessages messages;
    read_settings_text("lang = \"en\"\n", "lab.conf", s, messages);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(shown(s.lang), "en");
    // The refused value begins at column 8, its opening quote, and the "en" read before it
    // survives.
    read_settings_text("lang = \"english\"\n", "user.conf", s, messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "user.conf:1:8: error: lang must be \"en\" or \"ru\"; the key is not used");
    EXPECT_EQ(shown(s.lang), "en");

    // The language follows the same precedence as the other options: the setting fills lang when
    // the command line left it alone, and "ru" given there stays.
    PortOptions none;
    apply_settings(s, none);
    EXPECT_EQ(none.lang, "en");
    PortOptions given;
    given.lang = "ru";
    apply_settings(s, given);
    EXPECT_EQ(given.lang, "ru");
}

TEST(SettingsOptions, TheCommandLineGoesOverTheSettings) {
    Settings s;
    // Both record and record_dir are set here, so the cases below can show which of the two gets
    // through when the command line names one of them.
    s.record = "settings.jsonl";
    s.record_dir = "records";
    s.results_dir = "results";
    s.hints = true;
    s.documents = true;
    s.student = "Settings";
    s.ask_student = true;
    s.problems_dir = "lab_problems";
    s.problems_only = "1-5,27";

    PortOptions none; // nothing on the command line: the settings
    apply_settings(s, none);
    EXPECT_EQ(none.record_file, "settings.jsonl");
    EXPECT_EQ(none.record_dir, "records");
    EXPECT_EQ(none.results_dir, "results");
    EXPECT_TRUE(none.hints);
    EXPECT_TRUE(none.documents);
    EXPECT_EQ(none.student, "Settings");
    EXPECT_TRUE(none.ask_student);
    EXPECT_EQ(none.problems_dir, "lab_problems");
    EXPECT_EQ(none.problems_only, "1-5,27");

    PortOptions given;
    given.record_file = "given.jsonl";
    given.results_dir = "given";
    given.data_dir = "lab";
    given.student = "Given";
    given.problems_dir = "mine";
    given.problems_only = "12";
    apply_settings(s, given);
    EXPECT_EQ(given.record_file, "given.jsonl");
    // record_dir was not given on the command line, yet the setting "records" is not filled in,
    // because record_file was given.
    EXPECT_EQ(given.record_dir, ""); // the command line's record stands alone
    EXPECT_EQ(given.results_dir, "given");
    EXPECT_FALSE(given.documents); // --data-dir excludes the students' folder
    EXPECT_EQ(given.student, "Given");
    EXPECT_EQ(given.problems_dir, "mine");
    EXPECT_EQ(given.problems_only, "12");

    // The mirror case: a record folder on the command line keeps the setting's record file,
    // settings.jsonl, from being filled in.
    PortOptions folder;
    folder.record_dir = "given_records";
    apply_settings(s, folder);
    EXPECT_EQ(folder.record_file, "");
    EXPECT_EQ(folder.record_dir, "given_records");
}

TEST(SettingsFiles, TheLabsFolderTheUsersAndNoFile) {
    const auto dir = fresh_dir("settings_roots");
    // HOME points into the test's own folder, so the settings of whoever runs the test are not
    // read.
    const ScopedVariable home("HOME", (dir / "home").string());
    {
        // The inner block ends before the next object for the same variable is made, so the two do
        // not overlap.
        const ScopedVariable lab("TAVRO_SYSTEM_CONFIG_DIR", "");
        EXPECT_EQ(system_config_dir(), "/etc/tavro"); // empty: the machine's own folder
    }
    const ScopedVariable lab("TAVRO_SYSTEM_CONFIG_DIR", (dir / "lab").string());
    EXPECT_EQ(system_config_dir(), (dir / "lab").string());
    {
        const ScopedVariable xdg("XDG_CONFIG_HOME", (dir / "xdg").string());
        EXPECT_EQ(user_config_dir(), (dir / "xdg" / "tavro").string());
    }
    // Stays in force to the end of the test, so the reads below look for the user's file under
    // home/.config/tavro.
    const ScopedVariable xdg("XDG_CONFIG_HOME", "relative"); // not absolute: ignored
    EXPECT_EQ(user_config_dir(), (dir / "home" / ".config" / "tavro").string());

    SettingsMessages messages;
    // Neither folder exists yet: a missing file is normal and gives no message.
    Settings none = read_lab_and_user_settings(messages); // no file anywhere
    EXPECT_EQ(all_of(none), NOTHING);
    EXPECT_TRUE(messages.empty());

    std::filesystem::create_directories(dir / "lab");
    std::filesystem::create_directories(dir / "home" / ".config" / "tavro");
    std::ofstream(dir / "lab" / "tavro.conf") << "record = \"lab.jsonl\"\nhints = true\n";
    std::ofstream(dir / "home" / ".config" / "tavro" / "tavro.conf") << "record = \"mine.jsonl\"\n";
    // The two files merge key by key: record comes from the user's file, hints from the lab's,
    // which alone gives it.
    const Settings both = read_lab_and_user_settings(messages);
    EXPECT_EQ(shown(both.record), "mine.jsonl");
    EXPECT_EQ(shown(both.hints), "true");
    EXPECT_TRUE(messages.empty());

    // A folder where the file belongs is told and skipped.
    std::filesystem::remove(dir / "lab" / "tavro.conf");
    std::filesystem::create_directories(dir / "lab" / "tavro.conf");
    const Settings user_only = read_lab_and_user_settings(messages);
    EXPECT_EQ(shown(user_only.hints), "-");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (dir / "lab" / "tavro.conf").string() +
                               ": error: cannot be read (it is not a regular file); no setting "
                               "of this file is used");

    // Nor is a file of more than 64 KiB read.
    std::filesystem::remove(dir / "lab" / "tavro.conf");
    // The text is 13 bytes of a valid setting and 70000 of a TOML comment, 70013 against a limit
    // of 65536, so size is the only reason to refuse it.
    std::ofstream(dir / "lab" / "tavro.conf") << "hints = true\n" << std::string(70000, '#');
    // The list still holds the message about the folder; without clearing, the count below would
    // be 2.
    messages.clear();
    EXPECT_EQ(shown(read_lab_and_user_settings(messages).hints), "-");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (dir / "lab" / "tavro.conf").string() +
                               ": error: cannot be read (larger than 64 KiB); no setting of this "
                               "file is used");
    std::filesystem::remove_all(dir);
}

// Through the whole program: the lab's file, the user's over it, the command line over both;
// a damaged lab file and an unknown key told on standard error while the sound settings work.
TEST(SettingsProgram, LabUserCommandLineDamagedAndUnknown) {
    // A null user means that no user file is written. LAB in err stands for the lab's folder,
    // whose path is known only when the case runs.
    struct Case {
        const char* name;
        const char* lab;
        const char* user;
        const char* args;
        const char* record; // where the record went
        bool hints;         // in its start
        const char* err;    // standard error, whole
    };
    const Case cases[] = {
        {"lab", "record = \"lab.jsonl\"\nhints = true\n", nullptr, "", "lab.jsonl", true, ""},
        {"user over lab", "record = \"lab.jsonl\"\nhints = true\n", "record = \"user.jsonl\"\n", "",
         "user.jsonl", true, ""},
        {"command line over both", "record = \"lab.jsonl\"\n", "record = \"user.jsonl\"\n",
         "--record cmd.jsonl --hints", "cmd.jsonl", true, ""},
        {"damaged lab file", "record = \"lab.jsonl\"\nhints = tru\n", "record = \"user.jsonl\"\n",
         "", "user.jsonl", false,
         // where the reading stopped: the line feed after "tru", quoted as \n
         "LAB/tavro.conf:2:12: error: Error while parsing boolean: expected 'true', saw "
         "'tru\\n'; no setting of this file is used\n"},
        {"unknown key", "record = \"lab.jsonl\"\nrecords = \"x\"\n", nullptr, "", "lab.jsonl",
         false, "LAB/tavro.conf:2:1: warning: unknown key \"records\", ignored\n"},
    };
    for (const Case& c : cases) {
        // The distance of c from the start of the array is its index, which gives each case a
        // folder of its own; this works because c is a reference into the array and not a copy.
        const auto dir = fresh_dir("settings_program_" + std::to_string(&c - cases));
        std::filesystem::create_directories(dir / LAB_CONFIG);
        std::ofstream(dir / LAB_CONFIG / "tavro.conf") << c.lab;
        if (c.user) {
            std::filesystem::create_directories(dir / USER_CONFIG / "tavro");
            std::ofstream(dir / USER_CONFIG / "tavro" / "tavro.conf") << c.user;
        }
        const auto r =
            run_program(dir, std::string("--headless --keys keys.txt ") + c.args, "Left Enter");
        EXPECT_EQ(r.exit_code, 0) << c.name << ": " << r.err;
        std::string err = c.err;
        // An expected text without LAB, such as the empty one, is left as it is.
        if (const size_t at = err.find("LAB"); at != std::string::npos)
            err.replace(at, 3, (dir / LAB_CONFIG).string());
        EXPECT_EQ(r.err, err) << c.name;
        ASSERT_TRUE(std::filesystem::is_regular_file(dir / c.record)) << c.name;
        const auto events = read_record_events(dir / c.record);
        ASSERT_EQ(events.size(), 2u) << c.name;
        EXPECT_EQ(events[0]["hints"], c.hints) << c.name;
        // The record must be in one place only: a file under either of the other names would mean
        // that an overridden setting was still acted on.
        for (const char* other : {"lab.jsonl", "user.jsonl", "cmd.jsonl"})
            if (std::string(other) != c.record) {
                EXPECT_FALSE(std::filesystem::exists(dir / other)) << c.name << ": " << other;
            }
    }
}

// The lab's example of the README and of the manual page reads without a message and sets
// what it says.
TEST(SettingsText, TheDocumentedLabExampleReads) {
    const ScopedVariable home("HOME", "/home/student");
    for (const char* document : {"/../README.md", "/../data/tavro.1"}) {
        // A document that cannot be opened yields no lines, so example stays empty and the
        // assertion after the loop reports it.
        std::ifstream in(std::string(TAVRO_TEST_DATA) + document);
        std::string example, line;
        bool inside = false;
        while (std::getline(in, line)) {
            // The marker line itself goes into the example too, being a comment in TOML.
            if (line.find("# /etc/tavro/tavro.conf") != std::string::npos) inside = true;
            if (!inside) continue;
            // The example ends at the first blank line or at .EE, the manual page's macro that
            // closes an example.
            if (line.find_first_not_of(' ') == std::string::npos || line == ".EE") break;
            // The manual page writes the tilde as the four characters \(ti, which are turned back
            // before parsing. Each replacement removes one, so the loop ends.
            for (size_t at; (at = line.find("\\(ti")) != std::string::npos;)
                line.replace(at, 4, "~");
            example += line + "\n";
        }
        ASSERT_FALSE(example.empty()) << document;
        Settings s;
        SettingsMessages messages;
        read_settings_text(example, "example", s, messages);
        EXPECT_TRUE(messages.empty()) << document << ": " << messages.front();
        // Both documents are held to the same string, so the two examples have to be changed
        // together.
        EXPECT_EQ(all_of(s), "record=- record_dir=/srv/lab/records "
                             "results_dir=/home/student/TAVRO/results hints=true documents=true "
                             "student=- ask_student=true")
            << document;
    }
}
