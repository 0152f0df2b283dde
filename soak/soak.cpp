// The soak: the headless program on long random key scripts, directed at every screen. For
// every seed the program is run once for each entry of the directed table below: a fixed
// prefix of keys leads it to that entry's screen (a problem's question, the parameter form,
// the range form, the calculator, the control formulas, the simulation, the graphs, the
// table, the assignment form, the variant and file dialogs ...), then random keys follow,
// drawn from a weighting table made for that screen. The runs that need to pass a textbook
// problem are given a program seed that chooses problem 12, whose keys are known; the
// others take any seed. A seed's runs share its student data files: each run starts with
// the files the runs before it saved (and a damaged file, another variant's file and a
// FIFO), so that later runs load what earlier ones saved.
//
// Every run is made twice (the second time by the same program, or by --second, a build
// without the sanitizers, which must give the same trace and the same files), and must end
// with exit code 0, 3 or 5, without a sanitizer report, within its time bound. A failure
// names the seed and the run; `tavro_soak TAVRO --first-seed S --seeds 1` repeats it, and
// --keep keeps the scripts, traces and files of every run of a seed. The summary tells in how
// many runs every screen was reached, and how many of the directed runs reached the screen
// they aimed at.
//
// A seed's folder holds the harness's own files (the script, the traces, the messages, the
// memory measure) in harness/, the program's working folder files/, where every entry is the
// program's and every one is compared between the two runs, and, with --keep, run1/, run2/,
// ... with the script, trace, messages and files of each run. The peak memory is the
// program's own: it is started by a small process of its own (this program again, with
// --measure FILE), not by the runner, whose memory a child forked from it would count.
//
// Usage: tavro_soak TAVRO [--second TAVRO2] [--seeds N] [--first-seed S] [--keys K]
//                         [--bound SECONDS] [--jobs J] [--work DIR] [--keep] [--script FILE]
// K random keys a seed, shared among its directed runs; seeds are soaked J at a time
// (default: one per core). --script FILE runs FILE as every seed's only script (a run that
// passes a textbook problem: the program seed chooses problem 12).
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <signal.h>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- The keys and their weights ------------------------------------------------------
//
// A key class is a fixed token (a key, or a typed text in quotes), or one of the character
// classes below. Every screen has its table: the menus lean towards Enter, Esc and the
// arrows; the questions and the formulas towards what a formula is typed with; the forms
// towards digits and the moves between their fields; the dialogs towards names and
// yes/no answers.

enum class Class { Token, Digit, Cyrillic, Latin, Sign };

struct Weighted {
    Class kind;
    std::string_view token; // for Class::Token
    int weight;
};

constexpr Weighted MENU_KEYS[] = {
    {Class::Token, "Enter", 22}, {Class::Token, "Esc", 9},  {Class::Token, "Up", 6},
    {Class::Token, "Down", 6},   {Class::Token, "Left", 6}, {Class::Token, "Right", 6},
    {Class::Token, "F1", 4},     {Class::Token, "F2", 3},   {Class::Token, "F10", 3},
    {Class::Token, "Tab", 1},    {Class::Token, "BS", 3},   {Class::Token, "Del", 1},
    {Class::Token, "Home", 1},   {Class::Token, "End", 1},  {Class::Token, "F3", 2},
    {Class::Token, "F4", 2},     {Class::Token, "F5", 1},   {Class::Token, "C-Enter", 1},
    {Class::Token, "PgUp", 1},   {Class::Token, "PgDn", 1}, {Class::Token, "C-F1", 1},
    {Class::Token, "C-F7", 2}, // lets Esc skip a problem's questions
    {Class::Digit, {}, 9},       {Class::Cyrillic, {}, 6},  {Class::Latin, {}, 5},
    {Class::Sign, {}, 3},
};

// An answer to a question, or an expression for the calculator.
constexpr Weighted ANSWER_KEYS[] = {
    {Class::Token, "Enter", 14},    {Class::Token, "Esc", 2},      {Class::Token, "BS", 6},
    {Class::Token, "Left", 3},      {Class::Token, "Right", 3},    {Class::Token, "Home", 1},
    {Class::Token, "End", 1},       {Class::Token, "Del", 2},      {Class::Token, "Up", 4},
    {Class::Token, "Down", 4},      {Class::Token, "F3", 6},       {Class::Token, "F4", 2},
    {Class::Token, "F1", 1},        {Class::Token, "C-Enter", 1},  {Class::Token, "C-F7", 1},
    {Class::Token, "\"u\"", 4},     {Class::Token, "\"sin \"", 2}, {Class::Token, "\"cos \"", 1},
    {Class::Token, "\"sqrt(\"", 1}, {Class::Token, "\"y\"", 3},    {Class::Token, "\"n\"", 2},
    {Class::Latin, {}, 10},         {Class::Digit, {}, 6},         {Class::Sign, {}, 8},
    {Class::Cyrillic, {}, 2},
};

// A form of numbers: the parameter form, the range form, the assignment form.
constexpr Weighted FORM_KEYS[] = {
    {Class::Token, "Enter", 12}, {Class::Token, "Esc", 2},   {Class::Token, "Up", 5},
    {Class::Token, "Down", 5},   {Class::Token, "Left", 5},  {Class::Token, "Right", 5},
    {Class::Token, "Home", 1},   {Class::Token, "End", 1},   {Class::Token, "BS", 4},
    {Class::Token, "\".\"", 4},  {Class::Token, "\"-\"", 3}, {Class::Token, "\"e\"", 1},
    {Class::Token, "F2", 2},     {Class::Token, "C-F10", 2}, {Class::Token, "F10", 2},
    {Class::Token, "F1", 1},     {Class::Digit, {}, 14},     {Class::Sign, {}, 1},
    {Class::Latin, {}, 1},
};

// The control formulas: the menu of the four, the formula line, the confirmations.
constexpr Weighted FORMULA_KEYS[] = {
    {Class::Token, "Enter", 12}, {Class::Token, "Esc", 3},   {Class::Token, "Up", 5},
    {Class::Token, "Down", 6},   {Class::Token, "Left", 2},  {Class::Token, "Right", 2},
    {Class::Token, "F3", 6},     {Class::Token, "\"=\"", 4}, {Class::Token, "\"y\"", 4},
    {Class::Token, "\"n\"", 3},  {Class::Token, "F10", 2},   {Class::Token, "BS", 3},
    {Class::Token, "F1", 1},     {Class::Token, "F2", 1},    {Class::Latin, {}, 10},
    {Class::Digit, {}, 5},       {Class::Sign, {}, 4},       {Class::Cyrillic, {}, 2},
};

// The simulation and its results: the animation, the graphs and the table, their questions.
constexpr Weighted RESULT_KEYS[] = {
    {Class::Token, "\"x\"", 4},  {Class::Token, "\"y\"", 6}, {Class::Token, "\"n\"", 6},
    {Class::Token, "Enter", 10}, {Class::Token, "Esc", 3},   {Class::Token, "Left", 3},
    {Class::Token, "Right", 3},  {Class::Token, "Up", 3},    {Class::Token, "Down", 3},
    {Class::Token, "F10", 2},    {Class::Token, "F1", 1},    {Class::Token, "PgUp", 1},
    {Class::Token, "PgDn", 1},   {Class::Digit, {}, 2},      {Class::Latin, {}, 3},
};

// The variant and file dialogs: numbers, names, yes and no.
constexpr Weighted DIALOG_KEYS[] = {
    {Class::Token, "Enter", 12}, {Class::Token, "\"y\"", 6}, {Class::Token, "\"n\"", 5},
    {Class::Token, "\"*\"", 1},  {Class::Token, "\"7\"", 2}, {Class::Token, "\"four\"", 1},
    {Class::Token, "Esc", 3},    {Class::Token, "BS", 3},    {Class::Token, "Left", 2},
    {Class::Token, "Right", 3},  {Class::Token, "Up", 1},    {Class::Token, "Down", 1},
    {Class::Token, "F1", 1},     {Class::Digit, {}, 10},     {Class::Latin, {}, 8},
    {Class::Cyrillic, {}, 3},    {Class::Sign, {}, 2},
};

// Cyrillic letters, the answers of the yes/no questions first.
constexpr std::string_view CYRILLIC[] = {"Д", "д", "Н", "н", "а", "б", "в", "г", "е",
                                         "и", "к", "л", "м", "о", "п", "р", "с", "т",
                                         "у", "ф", "х", "ч", "ш", "ы", "я", "Ж", "Э"};
constexpr std::string_view LATIN = "abcdefghijklmnopqrstuvwxyzAVJOYN";
constexpr std::string_view SIGNS = "+-*/()=. ^#<>";

// One Ctrl-C in this many random keys, for the seeds that have them.
constexpr int CTRL_C_EVERY = 400;

// A screen reached in fewer runs than this share (per cent) is named in the summary.
constexpr double RARE_SHARE = 5.0;

// ---- The screens ------------------------------------------------------------------------
//
// Known by what their drawing leaves in the trace: a text they draw (the trace writes texts
// in UTF-8 with their markup) or another trace line.

struct Screen {
    std::string_view name;
    std::array<std::string_view, 7> marks; // any of them (empty ones are none)
};

constexpr Screen SCREENS[] = {
    {"main menu", {"^bИ^D^1нди^1видуал^1ьное"}},
    {"sub-menu", {"^bЗ^D^1наком^1ство с заданием"}},
    {"help menu", {"Доброго Вам здоровья"}},
    {"help page", {"#_Как ответить на вопрос программы"}},
    {"problem greeting", {"рад^10помочь"}},
    {"problem animation", {"show 1"}},
    {"questions notice", {"будут предложены вопросы"}},
    {"question", {"Запишите", "Чему равн", "Найдите"}},
    {"formula errors", {"Синтаксическая ошибка", "Неизвестная переменная"}},
    {"no way out of a question", {"От ответа Вам так просто не уйти"}},
    {"reproach",
     {"К сожалению, ", "Любопытно ... но ",
      "Вынужден Вас огорчить^2: ", "Должен Вас разочаровать^2: ", "Весьма сожалею, но ",
      "Досадно, конечнo, но ", "Придется Вас расстроить^2: "}},
    {"praise", {"^3!^11"}}, // the end of every praise
    {"farewell", {"Успехов Вам"}},
    {"calculator", {"КАЛЬКУЛЯТОР"}},
    {"parameter form", {"Размеры звеньев"}},
    {"range form", {"#>нижн#="}},
    {"control formulas", {"^bВ^Dвод очередной формулы"}},
    {"simulation", {"Пожалуйста, немного подождите"}},
    {"graphs", {"График зависимости"}},
    {"numeric table", {"Численные результаты моделирования"}},
    {"assignment form", {"Группы тел"}},
    {"variant entry", {"Введите номер своего варианта"}},
    {"load dialog", {"Вы впервые решаете эту задачу", "Есть ли у Вас файл с данными"}},
    {"save dialog", {"Хотите ли Вы сохранить"}},
    {"file name", {"имя Вашего файла"}},
};

bool reached(const Screen& screen, const std::string& trace) {
    for (const std::string_view mark : screen.marks)
        if (!mark.empty() && trace.find(mark) != std::string::npos) return true;
    return false;
}

const Screen& screen_named(std::string_view name) {
    for (const Screen& s : SCREENS)
        if (s.name == name) return s;
    std::abort(); // the directed table names a screen that is not listed
}

// ---- The directed runs ------------------------------------------------------------------
//
// Problem 12 (the crank, with a notice and three questions): greeting, page, animation and
// notice are passed with Enter; the hidden key, then Esc skips the three questions; the
// closing box and the farewell.

#define SKIP_PROBLEM_12 "Enter Enter Enter Enter C-F7 Esc Esc Esc Enter Enter "
// The main menu's second entry, its sub-menu's second entry: the variant entry.
#define TO_VARIANT "Right Enter Right Enter "
// Variant 7, the first time: the parameter form after the problem.
#define TO_PARAMETERS TO_VARIANT "\"7\" Enter \"y\" \"y\" " SKIP_PROBLEM_12
// The main menu's first entry, the problem's greeting, page, animation and notice.
#define TO_FIRST_QUESTION "Enter Enter Enter Enter Enter "
// The sub-menu's first entry: the demonstration, its simulation at once.
#define TO_DEMONSTRATION "Right Enter Enter "
// Four control formulas (two with constants), each confirmed, then the menu's last entry:
// the simulation; its animation, no graphs, no table, and back in the sub-menu.
#define FOUR_FORMULAS                                                                              \
    "Enter F3 \"w\" Down \"1z\" Up \"=(v\" Down \"Mx\" Up \"cos \" F3 \"f\" Down \"2\" Up "        \
    "\"+v\" Down \"My\" Up \"sin \" F3 \"f\" Down \"2\" Up \")/2r\" Down \"1\" Up \"sin(\" F3 "    \
    "\"f\" Down \"2\" Up \"-\" F3 \"f\" Down \"1\" Up \")\" Enter \"y\" "                          \
    "Enter F3 \"w\" Down \"2z\" Up \"=-\" F3 \"w\" Down \"1z\" Up \"r\" Down \"1\" Up \"/r\" "     \
    "Down \"2\" Up Enter \"y\" "                                                                   \
    "Enter F3 \"w\" Down \"3z\" Up \"=0.5\" F3 \"w\" Down \"2z\" Up \"+1.25\" Enter \"y\" "        \
    "Enter \"v\" Down \"Cx\" Up \"=r\" Down \"3\" Up F3 \"w\" Down \"3z\" Up \"+0.03\" Enter "     \
    "\"y\" Down Down Enter \"x\" \"n\" \"n\" "

// The names the load dialog is given: the file the save run writes, a damaged file, a file
// of another variant, a FIFO, no such file, and no file at all.
constexpr std::string_view LOAD_NAMES[] = {"\"four\"", "\"four\"",   "\"bad\"", "\"other\"",
                                           "\"pipe\"", "\"nobody\"", "\"*\""};

struct Directed {
    std::string_view screen; // the screen the prefix leads to
    bool problem_12;         // the run must be given a seed that chooses problem 12
    std::string_view prefix;
    std::span<const Weighted> keys;
    bool load_name = false; // the prefix ends at the load dialog's name field
};

// In this order for every seed: the save run comes before the load run.
const Directed DIRECTED[] = {
    {"help menu", false, "F1 ", MENU_KEYS},
    {"problem greeting", false, "Enter ", ANSWER_KEYS}, // any problem
    {"reproach", true, TO_FIRST_QUESTION "\"u\" Enter Enter ", ANSWER_KEYS},
    {"praise", true, TO_FIRST_QUESTION "\"u/(2 sin \" F3 \"a)\" Enter Enter ", ANSWER_KEYS},
    {"formula errors", true, TO_FIRST_QUESTION "\")\" Enter ", ANSWER_KEYS},
    {"assignment form", true, "Enter " SKIP_PROBLEM_12, FORM_KEYS},
    {"variant entry", false, TO_VARIANT, DIALOG_KEYS},
    {"parameter form", true, TO_PARAMETERS, FORM_KEYS},
    {"range form", true, TO_PARAMETERS "C-F10 ", FORM_KEYS},
    {"calculator", true, TO_PARAMETERS "F2 ", ANSWER_KEYS},
    {"control formulas", true, TO_PARAMETERS "F10 ", FORMULA_KEYS},
    {"save dialog", true,
     TO_PARAMETERS "F10 " FOUR_FORMULAS "Right Enter \"y\" \"four\" Enter \"y\" ", DIALOG_KEYS},
    {"simulation", false, TO_DEMONSTRATION, RESULT_KEYS},
    {"graphs", false, TO_DEMONSTRATION "\"x\" \"y\" ", RESULT_KEYS},
    {"numeric table", false, TO_DEMONSTRATION "\"x\" \"n\" \"y\" ", RESULT_KEYS},
    {"load dialog", true, TO_VARIANT "\"7\" Enter \"y\" \"n\" \"y\" ", DIALOG_KEYS, true},
};
constexpr int DIRECTED_RUNS = static_cast<int>(std::size(DIRECTED));

// ---- The generator: a seeded sequence of our own, the same on every machine -----------

struct Random {
    uint64_t state;
    uint64_t next() { // splitmix64
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

std::string typed(std::string_view character) {
    std::string out = "\"";
    if (character == "\"" || character == "\\") out += '\\';
    return out + std::string(character) + "\"";
}

// Random keys from a weighting table, one key a token.
std::vector<std::string> random_keys(Random& random, std::span<const Weighted> table, int count,
                                     bool with_ctrl_c) {
    int total = 0;
    for (const Weighted& w : table) total += w.weight;
    std::vector<std::string> keys;
    keys.reserve(static_cast<size_t>(count));
    while (static_cast<int>(keys.size()) < count) {
        if (with_ctrl_c && random.below(CTRL_C_EVERY) == 0) {
            keys.push_back("C-C");
            continue;
        }
        int pick = random.below(total);
        const Weighted* chosen = &table[0];
        for (const Weighted& w : table) {
            if (pick < w.weight) {
                chosen = &w;
                break;
            }
            pick -= w.weight;
        }
        switch (chosen->kind) {
        case Class::Token:
            keys.emplace_back(chosen->token);
            break;
        case Class::Digit:
            keys.push_back(typed(std::string(1, static_cast<char>('0' + random.below(10)))));
            break;
        case Class::Cyrillic:
            keys.push_back(typed(CYRILLIC[random.below(static_cast<int>(std::size(CYRILLIC)))]));
            break;
        case Class::Latin:
            keys.push_back(typed(LATIN.substr(
                static_cast<size_t>(random.below(static_cast<int>(LATIN.size()))), 1)));
            break;
        case Class::Sign:
            keys.push_back(typed(SIGNS.substr(
                static_cast<size_t>(random.below(static_cast<int>(SIGNS.size()))), 1)));
            break;
        }
    }
    return keys;
}

// The script of one directed run: its prefix, then random keys for its screen.
std::string directed_script(unsigned seed, int run, int count, bool with_ctrl_c) {
    const Directed& d = DIRECTED[run];
    Random random{seed * 0x100000001B3ull + 7 + static_cast<uint64_t>(run) * 0x9E3779B9ull};
    std::string script = "# directed at: " + std::string(d.screen) + "\n" + std::string(d.prefix);
    if (d.load_name) {
        script += LOAD_NAMES[random.below(static_cast<int>(std::size(LOAD_NAMES)))];
        script += " Enter \"y\" ";
    }
    script += "\n";
    const std::vector<std::string> keys = random_keys(random, d.keys, count, with_ctrl_c);
    for (size_t k = 0; k < keys.size(); ++k) script += keys[k] + (k % 16 == 15 ? "\n" : " ");
    return script + "\n";
}

// The program's random generator (machine/runtime.cpp), and the problem a seed's first draw
// chooses: 1 + value * 26 / 32768. The first seed from `from` on that chooses problem 12.
unsigned problem_12_seed(unsigned from) {
    for (unsigned seed = from;; ++seed) {
        const uint32_t state = seed * 1664525u + 1013904223u;
        const int value = static_cast<int>((state >> 16) & 0x7FFF);
        if (1 + value * 26 / 32768 == 12) return seed;
    }
}

// ---- Running the program ---------------------------------------------------------------

struct Outcome {
    int exit_code = -1; // -1: ended by a signal
    int signal = 0;
    bool timed_out = false;
    long peak_rss_kb = 0;
    double seconds = 0;
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// This program, which starts every run through its --measure mode.
std::string self_path() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).string();
}

// The folders of a seed: the harness's own files, and the program's working folder.
fs::path harness_dir(const fs::path& dir) {
    return dir / "harness";
}
fs::path files_dir(const fs::path& dir) {
    return dir / "files";
}

// Starts the program in dir's files/ on harness/keys.txt, writing harness/NAME.trace,
// NAME.err and NAME.rss (its peak memory in KiB). The run has a process group of its own,
// so that the bound stops the program with its measuring parent.
//
// The runner has threads: a child forked from it may find the allocator's lock held by a
// thread that no longer exists in it, and wait for ever. So every string, the argument list
// and the environment are made before the fork, and the child makes only system calls until
// it runs the measuring process.
pid_t start(const std::string& tavro, const fs::path& dir, const std::string& name, unsigned seed,
            bool hercules) {
    const fs::path harness = harness_dir(dir);
    const std::string err = (harness / (name + ".err")).string(),
                      trace = (harness / (name + ".trace")).string(),
                      keys = (harness / "keys.txt").string(),
                      rss = (harness / (name + ".rss")).string(), seed_text = std::to_string(seed),
                      self = self_path(), work = files_dir(dir).string();
    std::vector<const char*> args = {self.c_str(),      "--measure", rss.c_str(),  tavro.c_str(),
                                     "--headless",      "--keys",    keys.c_str(), "--seed",
                                     seed_text.c_str(), "--trace",   trace.c_str()};
    if (hercules) args.push_back("--hercules");
    args.push_back(nullptr);
    // The environment, without a display, and with configuration roots of the run's own,
    // where nothing is: no colour or settings file of the machine or of its user reaches
    // the soak.
    std::vector<std::string> environment = {
        "TAVRO_SYSTEM_CONFIG_DIR=" + (harness / "lab-config").string(),
        "XDG_CONFIG_HOME=" + (harness / "user-config").string(), "HOME=" + harness.string()};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const std::string_view key = entry.substr(0, entry.find('='));
        if (key != "DISPLAY" && key != "WAYLAND_DISPLAY" && key != "TAVRO_SYSTEM_CONFIG_DIR" &&
            key != "XDG_CONFIG_HOME" && key != "HOME")
            environment.emplace_back(entry);
    }
    std::vector<const char*> envp;
    for (const std::string& e : environment) envp.push_back(e.c_str());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid != 0) return pid;
    setpgid(0, 0);
    if (chdir(work.c_str()) != 0) _exit(126);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC),
              out = ::open("/dev/null", O_WRONLY | O_CLOEXEC),
              error_file = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (in < 0 || out < 0 || error_file < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(error_file, 2) < 0)
        _exit(126);
    execve(self.c_str(), const_cast<char* const*>(args.data()),
           const_cast<char* const*>(envp.data()));
    _exit(127);
}

// --measure FILE PROGRAM ARGS...: runs the program as a child of this small process, writes
// its peak resident memory (KiB) into FILE and ends as the program ended.
int measure(int argc, char** argv) {
    if (argc < 4) return 126;
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[3], argv + 3);
        _exit(127);
    }
    if (pid < 0) return 126;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) return 126;
    std::ofstream(argv[2]) << usage.ru_maxrss << "\n";
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 126;
}

// ---- The student data files of a seed ---------------------------------------------------

using Files = std::map<std::string, std::string>; // name: bytes ("FIFO", "folder" ...: kind)

// Every entry a run left in the working folder: a regular file by its bytes, anything else
// (a FIFO is not read) by its kind.
Files saved_files(const fs::path& dir) {
    Files files;
    for (const auto& entry : fs::directory_iterator(files_dir(dir))) {
        const std::string name = entry.path().filename().string();
        std::error_code error;
        const fs::file_status st = entry.symlink_status(error);
        if (fs::is_regular_file(st))
            files[name] = "file " + read_file(entry.path());
        else if (fs::is_fifo(st))
            files[name] = "FIFO";
        else if (fs::is_directory(st))
            files[name] = "folder";
        else
            files[name] = "other";
    }
    return files;
}

// Every run starts with the seed's files and nothing else of an earlier run: the second
// run of a script sees what the first saw. A FIFO stands where no file took its name.
void prepare_files(const fs::path& dir, const Files& files) {
    const fs::path work = files_dir(dir);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    fs::create_directories(work);
    for (const auto& [name, kind] : files) {
        if (kind.rfind("file ", 0) == 0)
            std::ofstream(work / name, std::ios::binary) << kind.substr(5);
        else if (kind == "FIFO")
            ::mkfifo((work / name).c_str(), 0600);
        else if (kind == "folder")
            fs::create_directories(work / name);
    }
    if (!files.count("pipe.dat")) ::mkfifo((work / "pipe.dat").c_str(), 0600);
}

// The files a seed starts with: one damaged (cut off after its parameters) and one of
// another variant.
Files first_files() {
    const std::string header = std::string("Datumaro por robot3.c: ") + '\0';
    return {{"bad.dat", "file " + header + std::string("\x07\x00", 2) + std::string(60, '\x11')},
            {"other.dat", "file " + header + std::string("\x08\x00", 2) + std::string(140, '\0')}};
}

// Runs the program and waits for it; it is stopped at the bound.
Outcome run_one(const std::string& tavro, const fs::path& dir, const std::string& name,
                unsigned seed, bool hercules, double bound) {
    using clock = std::chrono::steady_clock;
    const auto began = clock::now();
    const pid_t pid = start(tavro, dir, name, seed, hercules);
    Outcome o;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        const double elapsed = std::chrono::duration<double>(clock::now() - began).count();
        if (done == 0) {
            if (elapsed > bound && !o.timed_out) {
                o.timed_out = true;
                kill(-pid, SIGKILL);
                kill(pid, SIGKILL);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        o.seconds = elapsed;
        o.peak_rss_kb = std::atol(read_file(harness_dir(dir) / (name + ".rss")).c_str());
        if (WIFEXITED(status)) o.exit_code = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
        return o;
    }
}

int keys_read(const std::string& trace) {
    int n = 0;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) n += line.rfind("key ", 0) == 0;
    return n;
}

bool sanitizer_report(const std::string& err) {
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                             "runtime error:", "UndefinedBehaviorSanitizer", "SUMMARY: "})
        if (err.find(mark) != std::string::npos) return true;
    return false;
}

struct Options {
    std::string tavro;
    std::string second; // the program of the second run: the same when empty
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    unsigned first_seed = 1;
    int seeds = 20;
    int keys = 20000;
    double bound = 300;
    fs::path work = fs::temp_directory_path() / ("tavro_soak_" + std::to_string(getpid()));
    bool keep = false;
    std::string script; // --script: the one script of every seed; empty: the directed runs
};

bool parse_options(int argc, char** argv, Options& o) {
    if (argc < 2) return false;
    o.tavro = fs::absolute(argv[1]).string();
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--keep") {
            o.keep = true;
        } else if (a == "--seeds" && has_value) {
            o.seeds = std::atoi(argv[++i]);
        } else if (a == "--first-seed" && has_value) {
            o.first_seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--keys" && has_value) {
            o.keys = std::atoi(argv[++i]);
        } else if (a == "--second" && has_value) {
            o.second = fs::absolute(argv[++i]).string();
        } else if (a == "--jobs" && has_value) {
            o.jobs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--bound" && has_value) {
            o.bound = std::atof(argv[++i]);
        } else if (a == "--script" && has_value) {
            o.script = read_file(argv[++i]);
        } else if (a == "--work" && has_value) {
            o.work = fs::absolute(argv[++i]);
            o.keep = true;
        } else {
            return false;
        }
    }
    return o.seeds > 0 && o.keys > 0 && o.bound > 0;
}

} // namespace

// What the runs found, over all seeds.
struct Totals {
    std::mutex lock;
    std::map<std::string_view, int> screens_seen; // screen: the runs that reached it
    std::map<std::string_view, int> aims_met;     // directed screen: its runs that reached it
    std::map<std::string_view, int> aims;         // directed screen: its runs
    std::map<int, int> exit_codes;
    long peak_rss = 0;
    double slowest = 0;
    std::string slowest_run;
    int scripts = 0, failures = 0;
    long keys = 0;
};

// All the runs of one seed; false when one of them broke a rule.
bool soak_seed(const Options& o, unsigned seed, Totals& totals) {
    const bool hercules = seed % 4 == 1, with_ctrl_c = seed % 3 == 2;
    const int random_count = std::max(50, o.keys / DIRECTED_RUNS);
    const fs::path dir = o.work / ("seed" + std::to_string(seed));
    fs::create_directories(harness_dir(dir));
    const std::string& second = o.second.empty() ? o.tavro : o.second;
    Files files = first_files();
    bool ok = true;
    const int runs = o.script.empty() ? DIRECTED_RUNS : 1;
    const fs::path harness = harness_dir(dir);
    for (int run = 0; run < runs; ++run) {
        const Directed& d = DIRECTED[run];
        const std::string script =
            o.script.empty() ? directed_script(seed, run, random_count, with_ctrl_c) : o.script;
        std::ofstream(harness / "keys.txt", std::ios::binary) << script;
        const unsigned base = seed * 100 + static_cast<unsigned>(run);
        const unsigned program_seed =
            d.problem_12 || !o.script.empty() ? problem_12_seed(base) : base;
        prepare_files(dir, files);
        const Outcome a = run_one(o.tavro, dir, "a", program_seed, hercules, o.bound);
        const Files after_a = saved_files(dir);
        prepare_files(dir, files);
        const Outcome b = run_one(second, dir, "b", program_seed, hercules, o.bound);
        const Files after_b = saved_files(dir);
        const std::string trace = read_file(harness / "a.trace");
        const std::string name = "seed " + std::to_string(seed) + " run " +
                                 std::to_string(run + 1) + " (" + std::string(d.screen) +
                                 ", program seed " + std::to_string(program_seed) + ")";
        std::string fault;
        for (const Outcome* r : {&a, &b}) {
            if (r->timed_out)
                fault = "over its time bound";
            else if (r->signal)
                fault = "ended by signal " + std::to_string(r->signal);
            else if (r->exit_code != 0 && r->exit_code != 3 && r->exit_code != 5)
                fault = "exit code " + std::to_string(r->exit_code);
        }
        for (const char* err : {"a.err", "b.err"})
            if (sanitizer_report(read_file(harness / err)))
                fault = "a sanitizer report in " + std::string(err);
        if (fault.empty() && a.exit_code != b.exit_code) fault = "two exit codes for one script";
        if (fault.empty() && trace != read_file(harness / "b.trace"))
            fault = "two traces for one script";
        if (fault.empty() && after_a != after_b) fault = "two sets of saved files for one script";
        if (fault.empty() && a.exit_code != 3 && keys_read(trace) == 0) fault = "no key read";

        const std::lock_guard<std::mutex> guard(totals.lock);
        totals.scripts += 1;
        totals.keys += keys_read(trace);
        for (const Outcome* r : {&a, &b}) {
            totals.peak_rss = std::max(totals.peak_rss, r->peak_rss_kb);
            if (r->seconds > totals.slowest) {
                totals.slowest = r->seconds;
                totals.slowest_run = name + (r == &a ? ", first" : ", second");
            }
        }
        if (!fault.empty()) {
            std::fprintf(stderr,
                         "soak: %s%s: %s; repeat: tavro_soak %s --first-seed %u --seeds 1 "
                         "--keys %d --keep\n",
                         name.c_str(), hercules ? " (Hercules)" : "", fault.c_str(),
                         o.tavro.c_str(), seed, o.keys);
            std::fprintf(stderr, "%s", read_file(harness / "a.err").substr(0, 3000).c_str());
            ++totals.failures;
            ok = false;
            break;
        }
        ++totals.exit_codes[a.exit_code];
        for (const Screen& s : SCREENS)
            if (reached(s, trace)) ++totals.screens_seen[s.name];
        ++totals.aims[d.screen];
        totals.aims_met[d.screen] += reached(screen_named(d.screen), trace);
        if (o.keep) {
            const fs::path kept = dir / ("run" + std::to_string(run + 1));
            fs::create_directories(kept);
            for (const char* f : {"keys.txt", "a.trace", "a.err"})
                fs::copy_file(harness / f, kept / f, fs::copy_options::overwrite_existing);
            fs::create_directories(kept / "files");
            for (const auto& [file, kind] : after_a)
                if (kind.rfind("file ", 0) == 0)
                    std::ofstream(kept / "files" / file, std::ios::binary) << kind.substr(5);
        }
        files = after_a; // what this run saved, the next one finds
    }
    {
        const std::lock_guard<std::mutex> guard(totals.lock);
        std::printf("soak: seed %u%s%s done\n", seed, hercules ? " (Hercules)" : "",
                    with_ctrl_c ? " (with Ctrl-C)" : "");
        std::fflush(stdout);
    }
    if (ok && !o.keep) fs::remove_all(dir);
    return ok;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--measure") return measure(argc, argv);
    Options o;
    if (!parse_options(argc, argv, o)) {
        std::fprintf(stderr, "usage: tavro_soak TAVRO [--second TAVRO2] [--seeds N] "
                             "[--first-seed S] [--keys K] [--bound SECONDS] [--jobs J] "
                             "[--work DIR] [--keep] [--script FILE]\n");
        return 2;
    }
    Totals totals;
    std::atomic<unsigned> next_seed{o.first_seed};
    const unsigned end_seed = o.first_seed + static_cast<unsigned>(o.seeds);
    std::vector<std::thread> workers;
    for (int j = 0; j < std::min(o.jobs, o.seeds); ++j)
        workers.emplace_back([&] {
            for (unsigned seed; (seed = next_seed++) < end_seed;) soak_seed(o, seed, totals);
        });
    for (std::thread& w : workers) w.join();
    if (!o.keep && totals.failures == 0) fs::remove_all(o.work);

    std::printf("soak: %d seeds x %d directed runs (%d random keys each), %d scripts run twice "
                "(%ld keys read), exit codes:",
                o.seeds, DIRECTED_RUNS, std::max(50, o.keys / DIRECTED_RUNS), totals.scripts,
                totals.keys);
    for (const auto& [code, n] : totals.exit_codes) std::printf(" %d x%d", code, n);
    std::printf("\nsoak: peak RSS %.1f MiB, slowest run %.2f s (%s), bound %.0f s\n",
                static_cast<double>(totals.peak_rss) / 1024.0, totals.slowest,
                totals.slowest_run.c_str(), o.bound);
    const int runs = std::max(1, totals.scripts);
    std::printf("soak: screens reached (runs of %d):\n", totals.scripts);
    std::string rare;
    for (const Screen& s : SCREENS) {
        const int n = totals.screens_seen[s.name];
        const double share = 100.0 * n / runs;
        std::printf("soak:   %-26s %5d  %5.1f %%\n", std::string(s.name).c_str(), n, share);
        if (share < RARE_SHARE) rare += (rare.empty() ? "" : ", ") + std::string(s.name);
    }
    if (rare.empty())
        std::printf("soak: every screen reached in at least %.0f %% of the runs\n", RARE_SHARE);
    else
        std::printf("soak: screens reached in fewer than %.0f %% of the runs: %s\n", RARE_SHARE,
                    rare.c_str());
    std::printf("soak: directed runs that reached their screen:");
    for (const Directed& d : DIRECTED)
        std::printf(" %s %d/%d;", std::string(d.screen).c_str(), totals.aims_met[d.screen],
                    totals.aims[d.screen]);
    std::printf("\n");
    if (totals.failures) std::printf("soak: %d seeds FAILED\n", totals.failures);
    return totals.failures ? 1 : 0;
}
