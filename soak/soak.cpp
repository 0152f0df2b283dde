// The soak: the headless program on long random key scripts. For every seed a seeded
// generator of our own writes a script of random keys drawn from the weighting table
// below; the program runs on it with that seed (and for a share of the seeds on the
// Hercules card); when a run ends before the script does (the end of work, or Ctrl-C),
// the next run goes on from the first key it did not read, until every key is used.
// Every run is made twice (the second time by the same program, or by --second, a build
// without the sanitizers, which must give the same trace), and must end with exit code 0, 3 or 5,
// without a sanitizer report, within its time bound, and with the same trace both times. A failure
// names the seed and the run; `tavro_soak TAVRO --first-seed S --seeds 1` repeats it, and
// --keep DIR keeps the scripts and traces.
//
// Usage: tavro_soak TAVRO [--second TAVRO2] [--seeds N] [--first-seed S] [--keys K]
//                         [--bound SECONDS] [--jobs J] [--work DIR] [--keep]
// Seeds are soaked J at a time (default: one per core).
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <signal.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- The keys and their weights ------------------------------------------------------
//
// A key class is a fixed token, or one of the character classes below. The weights lean
// towards what moves through the screens (Enter, Esc, the arrows, F1, F2, F10) and what
// is typed into them (digits, Cyrillic and Latin letters, the formula signs). To reach a
// new screen, add its keys here.

enum class Class { Token, Digit, Cyrillic, Latin, Sign };

struct Weighted {
    Class kind;
    std::string_view token; // for Class::Token
    int weight;
};

constexpr Weighted KEY_TABLE[] = {
    {Class::Token, "Enter", 22},
    {Class::Token, "Esc", 9},
    {Class::Token, "Up", 6},
    {Class::Token, "Down", 6},
    {Class::Token, "Left", 6},
    {Class::Token, "Right", 6},
    {Class::Token, "F1", 4},
    {Class::Token, "F2", 3},
    {Class::Token, "F10", 3},
    {Class::Token, "Tab", 1},
    {Class::Token, "BS", 3},
    {Class::Token, "Del", 1},
    {Class::Token, "Home", 1},
    {Class::Token, "End", 1},
    {Class::Token, "F3", 2},
    {Class::Token, "F4", 2},
    {Class::Token, "F5", 1},
    {Class::Token, "C-Enter", 1},
    {Class::Token, "PgUp", 1},
    {Class::Token, "PgDn", 1},
    {Class::Token, "C-F1", 1},
    // the hidden key that lets Esc skip a problem's questions: the screens after them
    {Class::Token, "C-F7", 2},
    {Class::Digit, {}, 9},
    {Class::Cyrillic, {}, 6},
    {Class::Latin, {}, 5},
    {Class::Sign, {}, 3},
};

// Cyrillic letters, the answers of the yes/no questions first.
constexpr std::string_view CYRILLIC[] = {"Д", "д", "Н", "н", "а", "б", "в", "г", "е",
                                         "и", "к", "л", "м", "о", "п", "р", "с", "т",
                                         "у", "ф", "х", "ч", "ш", "ы", "я", "Ж", "Э"};
constexpr std::string_view LATIN = "abcdefghijklmnopqrstuvwxyzAVJOYN";
constexpr std::string_view SIGNS = "+-*/()=. ^#<>";

// One Ctrl-C in this many keys, for the seeds that have them.
constexpr int CTRL_C_EVERY = 400;

// The screens, known by what their drawing leaves in the trace: a text they draw (the
// trace writes texts in UTF-8 with their markup) or another trace line.
struct Screen {
    std::string_view name;
    std::array<std::string_view, 3> marks; // any of them (empty ones are none)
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
    {"formula editor", {"Синтаксическая ошибка", "Неизвестная переменная"}},
    {"no way out of a question", {"От ответа Вам так просто не уйти"}},
    {"reproach", {"К сожалению, ", "Весьма сожалею, но ", "Вы ошиблись"}},
    {"praise", {"Великолепно", "Замечательно", "Чудесно"}},
    {"calculator", {"КАЛЬКУЛЯТОР"}},
    {"parameter form", {"Размеры звеньев"}},
    {"assignment form", {"Группы тел"}},
    {"variant entry", {"Введите номер своего варианта"}},
    {"data files", {"Вы впервые решаете эту задачу", "Есть ли у Вас файл с данными"}},
    {"control formulas", {"^bВ^Dвод очередной формулы"}},
    {"simulation", {"Пожалуйста, немного подождите"}},
    {"graphs", {"Хотите ли Вы строить графики", "^bЗ^Dавершить построение графиков"}},
    {"numeric table", {"Интересуют ли Вас численные результаты"}},
    {"farewell", {"Успехов Вам"}},
};

bool reached(const Screen& screen, const std::string& trace) {
    for (const std::string_view mark : screen.marks)
        if (!mark.empty() && trace.find(mark) != std::string::npos) return true;
    return false;
}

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

// The script of one seed, one key a token.
std::vector<std::string> generate_keys(unsigned seed, int count, bool with_ctrl_c) {
    Random random{seed * 0x100000001B3ull + 7};
    int total = 0;
    for (const Weighted& w : KEY_TABLE) total += w.weight;
    std::vector<std::string> keys;
    keys.reserve(static_cast<size_t>(count));
    while (static_cast<int>(keys.size()) < count) {
        if (with_ctrl_c && random.below(CTRL_C_EVERY) == 0) {
            keys.push_back("C-C");
            continue;
        }
        int pick = random.below(total);
        const Weighted* chosen = &KEY_TABLE[0];
        for (const Weighted& w : KEY_TABLE) {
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

// Starts the program in dir on keys.txt, writing trace NAME.trace and NAME.err.
pid_t start(const std::string& tavro, const fs::path& dir, const std::string& name, unsigned seed,
            bool hercules) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.c_str()) != 0) _exit(126);
    const std::string err = name + ".err", trace = name + ".trace",
                      seed_text = std::to_string(seed);
    if (!freopen("/dev/null", "r", stdin) || !freopen("/dev/null", "w", stdout) ||
        !freopen(err.c_str(), "w", stderr))
        _exit(126);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::vector<const char*> args = {tavro.c_str(), "--headless",      "--keys",  "keys.txt",
                                     "--seed",      seed_text.c_str(), "--trace", trace.c_str()};
    if (hercules) args.push_back("--hercules");
    args.push_back(nullptr);
    execv(tavro.c_str(), const_cast<char* const*>(args.data()));
    _exit(127);
}

// What a run leaves in its folder besides its own trace (a student's file saved, say) would
// change the next run: every run starts with the script and the traces before it only.
void clear_written_files(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == "keys.txt" || name == "a.trace" || name == "a.err") continue;
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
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
        rusage usage{};
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        const double elapsed = std::chrono::duration<double>(clock::now() - began).count();
        if (done == 0) {
            if (elapsed > bound && !o.timed_out) {
                o.timed_out = true;
                kill(pid, SIGKILL);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        o.seconds = elapsed;
        o.peak_rss_kb = usage.ru_maxrss;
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
    std::map<int, int> exit_codes;
    long peak_rss = 0;
    double slowest = 0;
    std::string slowest_run;
    int runs = 0, failures = 0;
    long keys = 0;
};

// All the runs of one seed; false when one of them broke a rule.
bool soak_seed(const Options& o, unsigned seed, Totals& totals) {
    const bool hercules = seed % 4 == 1, with_ctrl_c = seed % 3 == 2;
    const std::vector<std::string> keys = generate_keys(seed, o.keys, with_ctrl_c);
    const fs::path dir = o.work / ("seed" + std::to_string(seed));
    fs::create_directories(dir);
    const std::string& second = o.second.empty() ? o.tavro : o.second;
    bool ok = true;
    size_t from = 0;
    for (int part = 1; from < keys.size(); ++part) {
        {
            std::ofstream script(dir / "keys.txt", std::ios::binary);
            for (size_t k = from; k < keys.size(); ++k)
                script << keys[k] << (k % 16 == 15 ? '\n' : ' ');
        }
        clear_written_files(dir);
        const Outcome a = run_one(o.tavro, dir, "a", seed, hercules, o.bound);
        clear_written_files(dir);
        const Outcome b = run_one(second, dir, "b", seed, hercules, o.bound);
        const std::string trace = read_file(dir / "a.trace");
        const std::string name = "seed " + std::to_string(seed) + " run " + std::to_string(part) +
                                 " (from key " + std::to_string(from + 1) + ")";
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
            if (sanitizer_report(read_file(dir / err)))
                fault = "a sanitizer report in " + std::string(err);
        if (fault.empty() && a.exit_code != b.exit_code) fault = "two exit codes for one script";
        if (fault.empty() && trace != read_file(dir / "b.trace"))
            fault = "two traces for one script";
        const int read = keys_read(trace);
        if (fault.empty() && a.exit_code != 3 && read == 0) fault = "no key read";

        const std::lock_guard<std::mutex> guard(totals.lock);
        totals.runs += 2;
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
            std::fprintf(stderr, "%s", read_file(dir / "a.err").substr(0, 3000).c_str());
            ++totals.failures;
            ok = false;
            break;
        }
        ++totals.exit_codes[a.exit_code];
        for (const Screen& s : SCREENS)
            if (reached(s, trace)) ++totals.screens_seen[s.name];
        from += static_cast<size_t>(read);
        if (a.exit_code == 3) break; // the script's end: every key it could read is read
    }
    {
        const std::lock_guard<std::mutex> guard(totals.lock);
        totals.keys += static_cast<long>(keys.size());
        std::printf("soak: seed %u%s%s done\n", seed, hercules ? " (Hercules)" : "",
                    with_ctrl_c ? " (with Ctrl-C)" : "");
        std::fflush(stdout);
    }
    if (ok && !o.keep) fs::remove_all(dir);
    return ok;
}

int main(int argc, char** argv) {
    Options o;
    if (!parse_options(argc, argv, o)) {
        std::fprintf(stderr, "usage: tavro_soak TAVRO [--second TAVRO2] [--seeds N] "
                             "[--first-seed S] [--keys K] [--bound SECONDS] [--jobs J] "
                             "[--work DIR] [--keep]\n");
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

    std::printf("soak: %d seeds x %d keys (%ld keys), %d runs, exit codes:", o.seeds, o.keys,
                totals.keys, totals.runs);
    for (const auto& [code, n] : totals.exit_codes) std::printf(" %d x%d", code, n);
    std::printf("\nsoak: peak RSS %.1f MiB, slowest run %.2f s (%s), bound %.0f s\n",
                static_cast<double>(totals.peak_rss) / 1024.0, totals.slowest,
                totals.slowest_run.c_str(), o.bound);
    std::printf("soak: screens reached (runs):");
    for (const Screen& s : SCREENS)
        std::printf(" %s %d;", std::string(s.name).c_str(), totals.screens_seen[s.name]);
    std::printf("\n");
    if (totals.failures) std::printf("soak: %d seeds FAILED\n", totals.failures);
    return totals.failures ? 1 : 0;
}
