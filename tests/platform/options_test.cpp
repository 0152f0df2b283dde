// The port's options as people type them: "--name value", "--name=value", a unique
// beginning of a name; and what is refused.
#include "platform/options.hpp"

#include <gtest/gtest.h>

#include <sstream>

using platform::parse_options;
using platform::PortOptions;

namespace {

// Splits at whitespace, so "--seed -4" becomes two arguments while "--seed=-4" stays one. No
// argument made here can be empty or hold a space; tests that need such a value, like a student's
// full name, hand parse_options a list of their own instead.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Every field, so that two readings can be compared whole.
std::string describe(const PortOptions& o) {
    std::ostringstream s;
    // An absent seed is written as a dash, which keeps "no seed" apart from "--seed 0" when two
    // descriptions are compared.
    s << "hercules=" << o.hercules << " headless=" << o.headless << " keys=" << o.keys_file
      << " seed=" << (o.seed ? std::to_string(*o.seed) : "-") << " trace=" << o.trace_file
      << " snap_dir=" << o.snap_dir << " exit_snap=" << o.exit_snap << " help=" << o.help
      << " version=" << o.version << " verbose=" << o.verbose << " fullscreen=" << o.fullscreen
      << " data_dir=" << o.data_dir << " documents=" << o.documents;
    return s.str();
}

// Folds both outcomes into one string, so a single comparison covers accepted and refused lines. A
// description begins with "hercules=", so it can't be mistaken for a refusal, which begins with
// "error: ".
std::string read(const std::string& line) {
    const auto r = parse_options(words(line));
    return r.options ? describe(*r.options) : "error: " + r.error;
}

} // namespace

TEST(Options, EqualsFormReadsAsTheSpacedForm) {
    // Each pair holds the equals form and the spaced form of one command line. The two seeds
    // 4294967295 and 0 are the ends of the accepted range. In "--data-dir=a=b" only the first
    // equals sign separates, leaving "a=b" as the folder.
    const std::pair<const char*, const char*> cases[] = {
        {"--headless --keys=k.txt --seed=5", "--headless --keys k.txt --seed 5"},
        {"--headless --keys=- --trace=t.txt --snap-dir=pics --exit-snap=end.png",
         "--headless --keys - --trace t.txt --snap-dir pics --exit-snap end.png"},
        {"--data-dir=/tmp/lab --fullscreen", "--data-dir /tmp/lab --fullscreen"},
        {"--seed=4294967295", "--seed 4294967295"},
        {"--seed=0", "--seed 0"},
        // A value may hold an equals sign of its own.
        {"--data-dir=a=b", "--data-dir a=b"},
    };
    for (const auto& [equals, spaced] : cases) {
        EXPECT_EQ(read(equals), read(spaced)) << equals;
        // Two refusals with the same reason would also compare equal above, so this makes sure the
        // line was accepted. Searching backwards from position 0 matches only at the very start of
        // the string.
        EXPECT_EQ(read(equals).rfind("error", 0), std::string::npos) << read(equals);
    }
}

TEST(Options, ValuesLandInTheirFields) {
    // Mixes the two forms on purpose: "--trace t" is spaced among values joined by equals signs.
    // --headless and --keys have to be present together, and --trace and --exit-snap depend on
    // --headless.
    const auto r =
        parse_options(words("--hercules --verbose --fullscreen --data-dir=lab --headless --keys=k "
                            "--seed=12 --trace t --snap-dir=s --exit-snap=e.png"));
    ASSERT_TRUE(r.options) << r.error;
    const PortOptions& o = *r.options;
    EXPECT_TRUE(o.hercules && o.verbose && o.fullscreen && o.headless);
    EXPECT_EQ(o.data_dir, "lab");
    EXPECT_EQ(o.keys_file, "k");
    // The seed is optional; an empty one compares unequal to 12, so presence needs no check of its
    // own.
    EXPECT_EQ(o.seed, 12u);
    EXPECT_EQ(o.trace_file, "t");
    EXPECT_EQ(o.snap_dir, "s");
    EXPECT_EQ(o.exit_snap, "e.png");
    EXPECT_FALSE(o.documents);

    // No arguments at all is a valid reading and shows the defaults, among them the current folder
    // for snapshots.
    const auto none = parse_options({});
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->fullscreen);
    EXPECT_TRUE(none.options->data_dir.empty());
    EXPECT_FALSE(none.options->documents);
    EXPECT_EQ(none.options->snap_dir, ".");

    // Tested in a call of its own because --documents and --data-dir exclude each other, and the
    // long line above uses --data-dir.
    const auto documents = parse_options({"--documents"});
    ASSERT_TRUE(documents.options);
    EXPECT_TRUE(documents.options->documents);
}

TEST(Options, AUniqueBeginningNamesTheOption) {
    // The beginning must fit one option only: "--vers" already differs from --verbose at its last
    // letter, while "--ver" would fit both. A shortened name may still carry its value after an
    // equals sign, as "--data=x" does.
    EXPECT_EQ(read("--full"), read("--fullscreen"));
    EXPECT_EQ(read("--vers"), read("--version"));
    EXPECT_EQ(read("--data=x"), read("--data-dir x"));
}

TEST(Options, ReadingTwiceGivesTheSame) {
    // getopt_long keeps its place between calls; every reading starts afresh.
    EXPECT_EQ(read("--seed=3 --fullscreen"), read("--seed=3 --fullscreen"));
    EXPECT_EQ(read("--help"), read("--help"));
}

TEST(Options, WrongFormsAreRefusedWithTheirReason) {
    // Every line is paired with the exact text of its refusal, so rewording a message means
    // changing it here too. A seed that is absent or empty gets the short reason; a sign, trailing
    // letters or 4294967296, one past the top, get the one with the range. In "--seed -4" the
    // second word is taken as the seed's value, not as another option. "--fullscreen lab" shows
    // the opposite: a switch takes no following word, so "lab" is left over and refused.
    const std::pair<const char*, const char*> cases[] = {
        {"--seed", "--seed needs a number"},
        {"--seed=", "--seed needs a number"},
        {"--seed=-4", "--seed needs a number from 0 to 4294967295"},
        {"--seed -4", "--seed needs a number from 0 to 4294967295"},
        {"--seed=+4", "--seed needs a number from 0 to 4294967295"},
        {"--seed=12x", "--seed needs a number from 0 to 4294967295"},
        {"--seed=4294967296", "--seed needs a number from 0 to 4294967295"},
        {"--keys", "--keys needs a file"},
        {"--data-dir", "--data-dir needs a folder"},
        {"--data-dir=", "--data-dir needs a folder"},
        {"--fullscreen=yes", "--fullscreen takes no value"},
        {"--hercules=1", "--hercules takes no value"},
        {"--colour", "unknown or ambiguous option: --colour"},
        {"--he", "unknown or ambiguous option: --he"}, // --headless, --help, --hercules
        {"-x", "unknown or ambiguous option: -x"},
        {"lab", "not an option: lab"},
        {"--fullscreen lab", "not an option: lab"},
        {"--headless --exit-snap=a/b.png --keys k",
         "--exit-snap needs a plain file name ending in .png"},
        {"--headless", "--headless needs --keys FILE"},
        {"--keys=k", "--keys needs --headless"},
        {"--trace=t", "--trace and --exit-snap need --headless"},
        {"--documents --data-dir=x", "--data-dir and --documents exclude each other"},
    };
    // The explicit string is needed because two plain character pointers can't be added.
    for (const auto& [line, error] : cases) EXPECT_EQ(read(line), std::string("error: ") + error);
}

TEST(Options, HelpAndVersionStandAlone) {
    // Help and version lift the rules between options: --trace without --headless, and --headless
    // without --keys, are refused elsewhere but accepted beside them.
    EXPECT_TRUE(parse_options({"-h"}).options->help);
    EXPECT_TRUE(parse_options({"--help", "--trace=t"}).options->help);
    EXPECT_TRUE(parse_options({"--version", "--headless"}).options->version);
}

TEST(Options, UsageNamesEveryOption) {
    const std::string usage = platform::USAGE;
    // The list is kept by hand, so a new option is checked only once it is added here. It also
    // holds words that are not options, such as tavro.conf and ask_student.
    for (const char* option :
         {"--hercules",   "--verbose",     "--fullscreen", "--data-dir",   "--documents",
          "--headless",   "--keys",        "--seed",       "--trace",      "--snap-dir",
          "--exit-snap",  "--help",        "--version",    "--name=value", "--record",
          "--record-dir", "--results-csv", "--student",    "tavro.conf",   "ask_student",
          "--lang",       "lang = "})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(Options, TheStudentAndTheRecordFolder) {
    // Given as a list because the name contains a space, at which words() would cut it in two.
    const auto o = parse_options({"--student=Иванов Пётр", "--record-dir", "records"});
    ASSERT_TRUE(o.options) << o.error;
    EXPECT_EQ(o.options->student, "Иванов Пётр");
    EXPECT_EQ(o.options->record_dir, "records");
    EXPECT_FALSE(o.options->ask_student); // a setting only
    EXPECT_EQ(parse_options({"--student"}).error, "--student needs a name");
    EXPECT_EQ(parse_options({"--record-dir="}).error, "--record-dir needs a folder");
}

TEST(Options, TheLanguageOfTheScreens) {
    EXPECT_EQ(parse_options({}).options->lang, ""); // Russian
    EXPECT_EQ(parse_options({"--lang", "en"}).options->lang, "en");
    EXPECT_EQ(parse_options({"--lang=ru"}).options->lang, "ru");
    for (const char* wrong : {"--lang=EN", "--lang=de", "--lang="})
        EXPECT_EQ(parse_options({wrong}).error, "--lang needs en or ru") << wrong;
    EXPECT_EQ(parse_options({"--lang"}).error, "--lang needs en or ru");
}

TEST(Options, TheStudentsNameIsKeptWhole) {
    // The page passes the name as one argument: spaces, commas and Cyrillic stay in it.
    for (const char* name : {"Петрова, Анна", "Ivanov", " a  b "}) {
        // The third name has outer spaces and a doubled inner one, so trimming or collapsing
        // blanks would show up here.
        const auto r = parse_options({"--student", name});
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->student, name);
        EXPECT_EQ(parse_options({std::string("--student=") + name}).options->student, name);
    }
    EXPECT_TRUE(parse_options({}).options->student.empty());
    EXPECT_EQ(parse_options({"--student"}).error, "--student needs a name");
    EXPECT_EQ(parse_options({"--student="}).error, "--student needs a name");
}

TEST(Options, ProblemFilesAndTheirChecker) {
    // The list of problems is kept as typed; the range 1-5 is not expanded at this stage.
    auto r = parse_options(words("--problems lab --problems-only 1-5,disc"));
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->problems_dir, "lab");
    EXPECT_EQ(r.options->problems_only, "1-5,disc");
    EXPECT_FALSE(r.options->check_problems);

    // The checker's files may stand before and after its options.
    r = parse_options(words("--check-problems a.toml --snap-dir pics b.toml"));
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->check_problems);
    // The files keep their order, and "pics" is not among them because --snap-dir has taken it as
    // its value.
    EXPECT_EQ(r.options->check_files, (std::vector<std::string>{"a.toml", "b.toml"}));
    // The folder has a default, so its text alone can't tell whether it was named on the command
    // line; this flag does.
    EXPECT_TRUE(r.options->snap_dir_given);
    EXPECT_EQ(r.options->snap_dir, "pics");
    r = parse_options(words("--check-problems a.toml"));
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_FALSE(r.options->snap_dir_given);

    // The last line shows that bare file names are accepted for --check-problems but not for
    // --problems, which takes just the one folder.
    const std::pair<const char*, const char*> refused[] = {
        {"--check-problems", "--check-problems needs the problem files"},
        {"--check-problems --headless --keys k a.toml",
         "--check-problems runs no program: no --headless"},
        {"--problems", "--problems needs a folder"},
        {"--problems-only=", "--problems-only needs a list of problems"},
        {"--problems lab disc.toml", "not an option: disc.toml"},
    };
    for (const auto& [line, error] : refused) EXPECT_EQ(read(line), std::string("error: ") + error);
    const std::string usage = platform::USAGE;
    // The placeholders matter: a bare "--problems" would also be found inside "--problems-only".
    for (const char* option : {"--problems DIR", "--problems-only LIST", "--check-problems"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}
