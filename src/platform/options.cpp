/*
 * Turns the command line into a PortOptions record or an error text, with getopt_long doing the
 * splitting. One table drives the work: its rows become the long options, supply the codes that
 * apply_option switches on and word the message for a missing value. parse_options applies the
 * options in order, gathers the other words as files for the checker, and tests the rules between
 * options last, so those do not depend on the order given. The first error ends the reading and no
 * partly filled record is returned. The reading goes through getopt's global variables, so two
 * calls must not overlap.
 */
#include "platform/options.hpp"

#include "platform/keys.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <getopt.h>

namespace platform {

// Nothing ties this text to OPTION_TABLE: an option added there appears here only when its line is
// written by hand, and the same goes for changed defaults.
const char* const USAGE =
    "usage: tavro [--hercules] [--hints] [--verbose] [--fullscreen] [--lang en|ru]\n"
    "             [--data-dir DIR | --documents] [--headless --keys FILE] [--seed N]\n"
    "             [--trace FILE] [--snap-dir DIR] [--exit-snap NAME.png]\n"
    "             [--record FILE | --record-dir DIR] [--results-csv DIR] [--student NAME]\n"
    "             [--problems DIR] [--problems-only LIST] [--help] [--version]\n"
    "       tavro --check-problems [--snap-dir DIR] FILE...\n"
    "  --hercules            the adapter detection finds a Hercules card\n"
    "  --hints               a wrong answer gets a hint line under the reproach, and the\n"
    "                        manipulator's catch is measured after the animation\n"
    "  --verbose             the window says on standard error when it has no sound\n"
    "  --fullscreen          the window starts in full screen (Alt+Enter: back)\n"
    "  --lang en|ru          the language of the screens: English, or Russian (default)\n"
    "  --data-dir DIR        work in the folder DIR, made when missing: its tavro.cfg,\n"
    "                        the students' .dat files and the screenshots (default: .)\n"
    "  --documents           work in the students' folder: $XDG_DOCUMENTS_DIR/TAVRO,\n"
    "                        else ~/TAVRO, made when missing (the desktop entry's start)\n"
    "  --headless --keys F   no window; keys from the key script F ('-': standard input;\n"
    "                        a file or a pipe of at most 16 MiB)\n"
    "  --seed N              seed the random generator with N instead of the clock\n"
    "  --trace FILE          headless: write the trace to FILE\n"
    "  --snap-dir DIR        headless: the folder of the snapshots, made when missing\n"
    "                        (default: .)\n"
    "  --exit-snap NAME.png  headless: save the visible page when the process ends\n"
    "  --record FILE         append a record of the session to FILE (JSON Lines)\n"
    "  --record-dir DIR      each session's record in a file of its own in DIR (made\n"
    "                        when missing): USER-HOST-YYYYMMDD-HHMMSS-PID.jsonl\n"
    "  --results-csv DIR     every finished simulation writes its samples to\n"
    "                        DIR/variantNN-DATE-TIME.csv (the folder made when missing)\n"
    "  --student NAME        the student's name in the record\n"
    "  --problems DIR        also draw the problems of the .toml files in DIR (besides\n"
    "                        the working folder's problems/): numbers 27 on, by name\n"
    "  --problems-only LIST  draw only these problems: numbers, ranges N-M and file\n"
    "                        names, separated by commas (e.g. 1-5,27,disc.toml)\n"
    "  --check-problems      check the problem files FILE...: every mistake as\n"
    "                        FILE:LINE:COLUMN: message, exit 1 for any; with --snap-dir\n"
    "                        also the problem page, the first and the last picture of\n"
    "                        each on both cards as PNG files in DIR\n"
    "  --help                this text\n"
    "  --version             the program's version\n"
    "Values may also be given as --name=value. File and folder names are taken from the\n"
    "folder the command is given in.\n"
    "Settings: /etc/tavro/tavro.conf for the lab, then $XDG_CONFIG_HOME/tavro/tavro.conf\n"
    "(else ~/.config/tavro/tavro.conf) for the user, then the command line, each over the\n"
    "one before. TOML keys, each one option's: record = \"FILE\", record_dir = \"DIR\",\n"
    "results_dir = \"DIR\", hints = true, documents = true, student = \"NAME\", and\n"
    "ask_student = true (the start asks the student's name), problems_dir = \"DIR\",\n"
    "problems_only = \"LIST\", lang = \"en\" or \"ru\". For example:\n"
    "    record_dir = \"/srv/lab/records\"\n"
    "    hints = true\n"
    "    documents = true\n"
    "    ask_student = true\n"
    "Colours: tavro.cfg in the working folder, else /etc/tavro/tavro.cfg, else built in.\n"
    "In the window: Alt+Enter full screen, F12 a screenshot (tavro-DATE-TIME.png in the\n"
    "working folder), F11 on the results screens their samples (variantNN-DATE-TIME.csv\n"
    "there).\n"
    "Exit codes: 0 normal end, 1 graphics could not be started, 2 bad options or a file\n"
    "that cannot be used, 3 headless: no keys left, 4 headless: the trace or a snapshot\n"
    "could not be written, 5 the emergency exit (Ctrl+C).\n";

const char* const VERSION_LINE = "tavro 1.4\n";

namespace {

// getopt_long's code of each option: a short option's letter, or one of these.
enum OptionCode : int {
    // The letter itself, so that -h and --help reach the same case.
    HELP = 'h',
    // Numbering from 1000 keeps these codes clear of every character, including the ':' and '?'
    // that getopt_long returns for errors.
    HERCULES = 1000,
    HEADLESS,
    VERSION,
    VERBOSE,
    FULLSCREEN,
    DATA_DIR,
    DOCUMENTS,
    KEYS,
    TRACE,
    SNAP_DIR,
    EXIT_SNAP,
    SEED,
    RECORD,
    RECORD_DIR,
    RESULTS_CSV,
    HINTS,
    STUDENT,
    PROBLEMS,
    PROBLEMS_ONLY,
    CHECK_PROBLEMS,
    LANG,
};

// One option as both its users need it. Whether value is null decides if getopt_long demands an
// argument, and its text completes the error, as in "--seed needs a number".
struct OptionRow {
    const char* name;
    OptionCode code;
    const char* value; // what the value is, for "--name needs ..."; nullptr: no value
};

// Every option: one row here and one case in apply_option.
constexpr OptionRow OPTION_TABLE[] = {
    {"hercules", HERCULES, nullptr},
    {"headless", HEADLESS, nullptr},
    {"help", HELP, nullptr},
    {"version", VERSION, nullptr},
    {"verbose", VERBOSE, nullptr},
    {"fullscreen", FULLSCREEN, nullptr},
    {"data-dir", DATA_DIR, "a folder"},
    {"documents", DOCUMENTS, nullptr},
    {"keys", KEYS, "a file"},
    {"trace", TRACE, "a file"},
    {"snap-dir", SNAP_DIR, "a folder"},
    {"exit-snap", EXIT_SNAP, "a file name"},
    {"seed", SEED, "a number"},
    {"record", RECORD, "a file"},
    {"record-dir", RECORD_DIR, "a folder"},
    {"results-csv", RESULTS_CSV, "a folder"},
    {"hints", HINTS, nullptr},
    {"student", STUDENT, "a name"},
    {"problems", PROBLEMS, "a folder"},
    {"problems-only", PROBLEMS_ONLY, "a list of problems"},
    {"check-problems", CHECK_PROBLEMS, nullptr},
    {"lang", LANG, "en or ru"},
};
// '+': the first word that is no option ends the reading; ':': a missing value is told apart.
constexpr const char* SHORT_OPTIONS = "+:h";

// Also called with optopt after an error, which need not match a row, so callers must test for
// nullptr.
const OptionRow* row_of(int code) {
    for (const OptionRow& row : OPTION_TABLE)
        if (row.code == code) return &row;
    return nullptr;
}

// The row must have a value text, since the pointer is appended to a string. A ':' from
// getopt_long comes only from an option that requires an argument, and the other call tests the
// pointer first.
std::string needs_value(const OptionRow& row) {
    return std::string("--") + row.name + " needs " + row.value;
}

// Sets what one option says; an error text, empty when the option is right.
std::string apply_option(PortOptions& o, int code, const std::string& v) {
    // A repeated option overwrites its earlier value, so the last one counts, while a flag can
    // only be switched on.
    switch (code) {
    case HERCULES:
        o.hercules = true;
        break;
    case HEADLESS:
        o.headless = true;
        break;
    case HELP:
        o.help = true;
        break;
    case VERSION:
        o.version = true;
        break;
    case VERBOSE:
        o.verbose = true;
        break;
    case FULLSCREEN:
        o.fullscreen = true;
        break;
    case DATA_DIR:
        o.data_dir = v;
        break;
    case DOCUMENTS:
        o.documents = true;
        break;
    case KEYS:
        o.keys_file = v;
        break;
    case TRACE:
        o.trace_file = v;
        break;
    case SNAP_DIR:
        o.snap_dir = v;
        // The flag tells an explicit folder from the default even when both have the same name.
        o.snap_dir_given = true;
        break;
    case EXIT_SNAP:
        o.exit_snap = v;
        // The bad name is already stored, but the error makes parse_options drop the whole record.
        if (!valid_snap_name(v)) return "--exit-snap needs a plain file name ending in .png";
        break;
    case HINTS:
        o.hints = true;
        break;
    case PROBLEMS:
        o.problems_dir = v;
        break;
    case PROBLEMS_ONLY:
        o.problems_only = v;
        break;
    case CHECK_PROBLEMS:
        o.check_problems = true;
        break;
    case RECORD:
        o.record_file = v;
        break;
    case RECORD_DIR:
        o.record_dir = v;
        break;
    case RESULTS_CSV:
        o.results_dir = v;
        break;
    case STUDENT:
        o.student = v;
        break;
    case LANG:
        if (v != "en" && v != "ru") return "--lang needs en or ru";
        o.lang = v;
        break;
    case SEED: {
        char* end = nullptr;
        // strtoul reports overflow through errno and does not clear it on success, so an old error
        // would refuse a good number.
        errno = 0;
        // An empty text would give 0 with no error; parse_options has refused it before this call.
        const unsigned long n = std::strtoul(v.c_str(), &end, 10);
        // end stops at the x of "12x", which refuses trailing text. strtoul itself skips a leading
        // space and takes a sign, turning "-1" into a huge number, hence the tests of v[0]. Where
        // unsigned long has 64 bits, 4294967296 converts without an error, so the upper limit
        // needs its own test.
        if (*end != '\0' || errno != 0 || n > 0xFFFFFFFFul || v[0] == '-' || v[0] == '+' ||
            v[0] == ' ')
            return "--seed needs a number from 0 to 4294967295";
        o.seed = static_cast<unsigned>(n);
        break;
    }
    default:
        return "unknown option";
    }
    return {};
}

// The rules between options.
std::string check_combination(const PortOptions& o) {
    // The checker's rules are settled first and return, so none of the rules below apply to it.
    if (o.check_problems) {
        if (o.check_files.empty()) return "--check-problems needs the problem files";
        if (o.headless) return "--check-problems runs no program: no --headless";
        return {};
    }
    // An empty string stands for an option not given. This holds because parse_options refuses an
    // empty value for each option that takes one. Together with the next test it makes --headless
    // and --keys come as a pair.
    if (o.headless && o.keys_file.empty()) return "--headless needs --keys FILE";
    if (!o.headless && !o.keys_file.empty()) return "--keys needs --headless";
    if (!o.headless && (!o.trace_file.empty() || !o.exit_snap.empty()))
        return "--trace and --exit-snap need --headless";
    if (o.documents && !o.data_dir.empty()) return "--data-dir and --documents exclude each other";
    if (!o.record_file.empty() && !o.record_dir.empty())
        return "--record and --record-dir exclude each other";
    return {};
}

} // namespace

OptionsResult parse_options(const std::vector<std::string>& args) {
    std::vector<option> long_options;
    // The null flag pointer makes getopt_long return the row's code instead of storing it
    // somewhere.
    for (const OptionRow& row : OPTION_TABLE)
        long_options.push_back(
            {row.name, row.value ? required_argument : no_argument, nullptr, row.code});
    // getopt_long is given no length and stops at this row of zeros.
    long_options.push_back({nullptr, 0, nullptr, 0});

    // getopt_long reads argv as writable strings: it gets copies.
    std::vector<std::string> copies;
    copies.reserve(args.size() + 1);
    // Element 0 takes the place of the program name, which getopt_long skips. The first argument
    // is thus at index 1, and optind indexes copies and argv alike.
    copies.push_back("tavro");
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only once copies is complete. If it grew later, the strings could
    // move, and a short one that keeps its characters inside itself would leave its pointer
    // dangling.
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());

    PortOptions o;
    opterr = 0;                    // the messages are ours
    optind = 0;                    // 0: getopt_long starts afresh, also after an earlier reading
    std::vector<std::string> rest; // the words that are no options
    for (;;) {
        const int code =
            getopt_long(argc, argv.data(), SHORT_OPTIONS, long_options.data(), nullptr);
        // With '+' in the short options, -1 comes at an ordinary word as well as at the end.
        // Stepping optind over the word lets the next call go on: in "--check-problems a.toml
        // --snap-dir out" a.toml goes to rest and --snap-dir is still read as an option.
        if (code == -1) {
            // The checker's files may stand among its options.
            if (optind >= argc) break;
            rest.push_back(copies[static_cast<size_t>(optind++)]);
            continue;
        }
        if (code == ':') {
            // For a long option optopt holds the code from its row, so the message can name the
            // option.
            const OptionRow* row = row_of(optopt);
            return {std::nullopt, row ? needs_value(*row) : "an option needs a value"};
        }
        if (code == '?') {
            // optind has normally moved past the bad word, which is then one before it. In a
            // cluster such as -xh given first it still stands at 1, and max keeps the index off
            // the program name.
            const std::string given = copies[static_cast<size_t>(std::max(optind - 1, 1))];
            const OptionRow* row = row_of(optopt);
            if (row && !row->value) // "--name=value" for an option without a value
                return {std::nullopt, std::string("--") + row->name + " takes no value"};
            return {std::nullopt, "unknown or ambiguous option: " + given};
        }
        const OptionRow* row = row_of(code);
        const std::string value = optarg ? optarg : "";
        // getopt_long takes "--trace=" as a value of no characters; here it counts as missing.
        if (row && row->value && value.empty()) return {std::nullopt, needs_value(*row)};
        if (std::string error = apply_option(o, code, value); !error.empty())
            return {std::nullopt, error};
    }
    // This waits for the end of the loop because --check-problems may come after its files, as in
    // "a.toml --check-problems".
    if (!rest.empty() && !o.check_problems) return {std::nullopt, "not an option: " + rest[0]};
    o.check_files = std::move(rest);
    // Help and version skip the rules between options, so "--help --headless" passes without
    // --keys. An error in a single option has already returned by now.
    if (o.help || o.version) return {o, {}};
    if (std::string error = check_combination(o); !error.empty()) return {std::nullopt, error};
    return {o, {}};
}

} // namespace platform
