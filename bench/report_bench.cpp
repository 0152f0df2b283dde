// tavro-report on a class of 30 students of 40 sessions each (a term's lab), about 10^5
// events in 30 record files: the reading alone (every line parsed), the reading with the
// summary, the table and the page, and all of it from the files in a folder as the program
// does it. After the table the whole report's time is set against its bound of one second
// on one core.
// On a busy machine: --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "report.hpp"

#include "median_reporter.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// With the 83 lines a session writes, 30 x 40 x 83 = 99600 events. The folder benchmark also
// compares its number of grouped students with STUDENTS.
constexpr int STUDENTS = 30;
constexpr int SESSIONS = 40;
// Each problem writes 8 lines (its opening, two for each of three questions, its end), so a
// session has 10 x 8 + 3 = 83.
constexpr int PROBLEMS = 10; // a session's

// Repeated in every problem line, so it makes up a large part of the bytes read. It goes into the
// JSON unescaped and must hold no double quote, backslash or line break.
const char* STATEMENT = "Кривошип OA длиной b вращается с угловой скоростью ω вокруг оси O. "
                        "Ползун B движется по направляющей. Найти скорость точки A, угловую "
                        "скорость шатуна AB и скорость ползуна B в положении, указанном на "
                        "рисунке.";

// Sessions fall on successive days from 09:00, 28 to a month so that every date exists: session 39
// is on 02-12, and second 574 of it is 09:09:34. Months stay valid below 336 sessions.
std::string time_of(int session, int second) {
    char t[64];
    std::snprintf(t, sizeof t, "2027-%02d-%02dT%02d:%02d:%02d.000+03:00", 1 + session / 28,
                  1 + session % 28, 9 + second / 3600, second / 60 % 60, second % 60);
    return t;
}

// One student's record of schema 2: per session a start, ten problems of three questions
// (two answers each, a hint at every third wrong answer, the third question of every
// fourth problem skipped) and their ends, a simulation and the end: 83 events.
std::string student_record(int student) {
    std::string out;
    // Seeded by the student alone, so every run of the benchmark gets the same texts and times
    // stay comparable.
    unsigned noise = 12345u + static_cast<unsigned>(student);
    // A linear congruential generator on unsigned arithmetic, which wraps by definition. The low
    // bits of such a generator repeat after short periods, hence the shift, which keeps the upper
    // half (0 to 65535 with 32-bit unsigned) for the remainders taken below.
    auto next = [&] { return (noise = noise * 1664525u + 1013904223u) >> 16; };
    for (int s = 0; s < SESSIONS; ++s) {
        int second = 0;
        // Appends one event as a JSON line and moves the session's clock on by 7 seconds. The
        // comma after the event's name is always written, so fields must not be empty.
        auto line = [&](const std::string& event, const std::string& fields) {
            out += "{\"time\":\"" + time_of(s, second) + "\",\"event\":\"" + event + "\"," +
                   fields + "}\n";
            second += 7;
        };
        // Four groups of eight hex digits, 32 characters and the terminator. Student and session
        // fill the first two groups, so no two sessions of the class share an id: student 3,
        // session 2 gives 00000003 00000002 00abcdef 00000041.
        char id[40];
        std::snprintf(id, sizeof id, "%08x%08x%08x%08x", student, s, 0xabcdef, s * 31 + student);
        line("start",
             "\"version\":\"tavro 1.4\",\"card\":\"EGA\",\"seed\":" + std::to_string(next()) +
                 ",\"configuration\":null,\"schema\":2,\"session\":\"" + id + "\",\"user\":\"s" +
                 std::to_string(student) + "\",\"host\":\"lab-07\",\"student\":\"Студент " +
                 std::to_string(student) + "\",\"hints\":true");
        for (int p = 0; p < PROBLEMS; ++p) {
            const int number = 1 + static_cast<int>(next() % 26);
            const std::string n = std::to_string(number);
            line("problem", "\"problem\":" + n +
                                ",\"set\":\"QS_CRANK\",\"type\":1,\"version\":\"left\","
                                "\"questions\":3,\"given\":{\"u\":[0,1],\"α\":[0.1,1.1],"
                                "\"b\":[1,2]},\"statement\":\"" +
                                STATEMENT + "\",\"asked\":[\"V_A\",\"ω_AB\",\"V_B\"]");
            std::string questions;
            for (int q = 1; q <= 3; ++q) {
                // True for the third question of problems 0, 4 and 8, the same problems whose end
                // says "skipped". The skip line takes the place of the second answer, so the
                // number of events stays the same.
                const bool skipped = q == 3 && p % 4 == 0;
                const bool first_right = next() % 2 == 0;
                const std::string qs = std::to_string(q);
                // The hint goes only with a wrong first answer in problems 0, 3, 6 and 9.
                line("answer", "\"problem\":" + n + ",\"question\":" + qs +
                                   ",\"text\":\"u/(2 sin α)\",\"verdict\":\"" +
                                   (first_right ? "right" : "wrong") + "\"" +
                                   (!first_right && p % 3 == 0 ? ",\"hint\":\"Не тот знак\"" : "") +
                                   ",\"seconds\":12.5,\"attempt\":1");
                if (skipped)
                    line("skip", "\"problem\":" + n + ",\"question\":" + qs + ",\"seconds\":20");
                else
                    line("answer", "\"problem\":" + n + ",\"question\":" + qs +
                                       ",\"text\":\"u/(2 b sin α)\",\"verdict\":\"right\","
                                       "\"seconds\":20.25,\"attempt\":2");
                // Gathers the objects of the array in problem_end; the comma comes before every
                // object but the first.
                questions += std::string(q > 1 ? "," : "") + "{\"question\":" + qs +
                             ",\"attempts\":2,\"first_right\":" + (first_right ? "true" : "false") +
                             ",\"hints\":0,\"seconds\":20.25}";
            }
            line("problem_end", "\"problem\":" + n + ",\"outcome\":\"" +
                                    (p % 4 == 0 ? "skipped" : "answered") + "\",\"questions\":[" +
                                    questions + "]");
        }
        line("simulation",
             "\"variant\":7,\"demonstration\":false,\"params\":{\"r1\":0.953,\"r2\":0.847,"
             "\"r3\":0.457,\"phi1_0\":0.9,\"phi2_0\":3.37,\"phi3_0\":2.87,\"x_M0\":-1.113,"
             "\"y_M0\":0.8,\"x_D0\":-0.748,\"y_D0\":-0.5,\"v_Dx\":0.232,\"v_Dy\":-0.154,"
             "\"delta\":0.022,\"tau\":1.134},\"formulas\":[\"ω_1z=0\",\"ω_2z=0\",\"ω_3z=0\","
             "\"v_Cx=0\"],\"catch\":{\"tip_gap\":0.31,\"guide_gap\":0.02,\"bound\":0.022,"
             "\"follows\":false}");
        line("end", "\"code\":0");
    }
    return out;
}

// texts[i] holds the same bytes as the file student<i>.jsonl in folder, so the benchmarks in
// memory and from the folder read the same records.
struct ClassRecords {
    std::vector<std::string> texts;
    long events = 0;
    size_t bytes = 0;
    std::filesystem::path folder;
};

// Built once, at the first call. Each benchmark calls it before its loop, so making the texts and
// files is never timed.
const ClassRecords& class_records() {
    static const ClassRecords records = [] {
        ClassRecords c;
        // The process id keeps two runs at the same time out of each other's folder.
        c.folder = std::filesystem::temp_directory_path() /
                   ("tavro_report_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(c.folder);
        for (int s = 0; s < STUDENTS; ++s) {
            c.texts.push_back(student_record(s));
            // One event per line, so the line ends are the events.
            for (const char ch : c.texts.back()) c.events += ch == '\n';
            c.bytes += c.texts.back().size();
            // The temporary stream closes at the end of the statement, so each file is written out
            // before the next begins.
            std::ofstream(c.folder / ("student" + std::to_string(s) + ".jsonl"), std::ios::binary)
                << c.texts.back();
        }
        return c;
    }();
    return records;
}

void count(benchmark::State& state) {
    state.counters["events"] = static_cast<double>(class_records().events);
    state.counters["MB"] = static_cast<double>(class_records().bytes) / 1e6;
}

void BM_ReadTheClass(benchmark::State& state) {
    const ClassRecords& c = class_records();
    for (auto _ : state) {
        // A new report for every iteration, otherwise the sessions of earlier ones would pile up;
        // building and freeing it are part of the time.
        report::Report r;
        for (size_t i = 0; i < c.texts.size(); ++i)
            report::read_record("student" + std::to_string(i) + ".jsonl", c.texts[i], r);
        benchmark::DoNotOptimize(r.sessions.data());
    }
    count(state);
}
BENCHMARK(BM_ReadTheClass)->Unit(benchmark::kMillisecond);

// Repeats the whole reading, so its time less that of BM_ReadTheClass is the cost of grouping and
// of the three outputs.
void BM_SummariseTheClass(benchmark::State& state) {
    const ClassRecords& c = class_records();
    for (auto _ : state) {
        report::Report r;
        for (size_t i = 0; i < c.texts.size(); ++i)
            report::read_record("student" + std::to_string(i) + ".jsonl", c.texts[i], r);
        const auto students = report::group_students(r);
        std::string out = report::terminal_summary(students) + report::csv_table(students) +
                          report::html_page(students);
        benchmark::DoNotOptimize(out.data());
    }
    count(state);
}
BENCHMARK(BM_SummariseTheClass)->Unit(benchmark::kMillisecond);

// As the program does it: the folder read, the table and the page written whole.
void BM_TheReportFromItsFolder(benchmark::State& state) {
    const ClassRecords& c = class_records();
    // Both outputs go into the folder being read, so from the second iteration on they lie beside
    // the records.
    const std::string csv = (c.folder / "class.csv").string();
    const std::string html = (c.folder / "class.html").string();
    for (auto _ : state) {
        report::Report r;
        report::read_paths({c.folder.string()}, r);
        const auto students = report::group_students(r);
        std::string error;
        std::string summary = report::terminal_summary(students);
        benchmark::DoNotOptimize(summary.data());
        // The table is written first, the page only if that succeeded; the number of students is
        // checked last.
        if (!report::write_whole(csv, report::csv_table(students), error) ||
            !report::write_whole(html, report::html_page(students), error) ||
            students.size() != STUDENTS)
            state.SkipWithError(error.c_str());
    }
    count(state);
}
// main compares this time with 1000, so the unit must stay milliseconds.
BENCHMARK(BM_TheReportFromItsFolder)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must match the registered name. When a filter leaves this benchmark out, the result is not a
    // number and the closing line is not printed.
    const double ms = reporter.kept("BM_TheReportFromItsFolder");
    if (!std::isnan(ms))
        std::printf("\nA class of %d students x %d sessions (%ld events, %.1f MB): reported in "
                    "%.0f ms on one core (bound: 1000 ms) -- %s\n",
                    STUDENTS, SESSIONS, class_records().events,
                    static_cast<double>(class_records().bytes) / 1e6, ms,
                    ms < 1000 ? "within" : "OVER");
    // Removes the records together with the table and the page. If no benchmark has asked for the
    // records, this call first makes them.
    std::filesystem::remove_all(class_records().folder);
    benchmark::Shutdown();
    return 0;
}
