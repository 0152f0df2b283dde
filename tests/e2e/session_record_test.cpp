// The session record and the results file through the whole program, headless: a problem
// answered wrong, with an input error and right, a variant's simulation and its data file
// saved, a second problem skipped with the hidden key, the assignment; the emergency exit in
// the middle of a question; the demonstration's samples against its table; files that
// cannot be written.
#include "app/startup.hpp"
#include "support/data_files.hpp"
#include "support/json_value.hpp"
#include "support/problem_seeds.hpp"
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// The record's lines, each read as one JSON value; a line that is none fails the test.
std::vector<Json> read_record(const std::filesystem::path& path) {
    std::vector<Json> events;
    std::istringstream in(read_file(path));
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        const auto v = parse_json(line);
        EXPECT_TRUE(v && v->is_object()) << "line " << n << ": " << line;
        if (v) events.push_back(*v);
    }
    return events;
}

// Python's own reader takes every line too.
bool python_reads_every_line(const std::filesystem::path& path) {
    const std::string command = "python3 -c 'import json,sys\n"
                                "for line in open(sys.argv[1], encoding=\"utf-8\"):\n"
                                "    json.loads(line)' '" +
                                path.string() + "'";
    return std::system(command.c_str()) == 0;
}

// Whether text has the shape given: in it '#' stands for a decimal digit, '~' for a sign
// ('+' or '-'), every other character for itself.
bool has_shape(const std::string& text, const std::string& shape) {
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool fits = shape[i] == '#'   ? c >= '0' && c <= '9'
                          : shape[i] == '~' ? c == '+' || c == '-'
                                            : c == shape[i];
        if (!fits) return false;
    }
    return true;
}

// Every event starts with its time in ISO 8601 with the zone, then its name.
void expect_time_and_name_first(const Json& e) {
    ASSERT_GE(e.size(), 2u);
    EXPECT_EQ(e.begin().key(), "time");
    EXPECT_TRUE(has_shape(e.begin().value().get<std::string>(), "####-##-##T##:##:##.###~##:##"))
        << e.begin().value().get<std::string>();
    EXPECT_EQ(std::next(e.begin()).key(), "event");
}

// From the main menu to the sub-menu's own variant, variant 7 for the first time.
const std::string VARIANT_7 = "Right Enter Right Enter\n\"7\" Enter \"y\" \"y\"\n";
// The same, not for the first time, with a data file.
const std::string VARIANT_7_FROM_A_FILE =
    "Right Enter Right Enter\n\"7\" Enter \"y\" \"n\" \"y\"\n";
// Problem 12 (the crank, left panel; chosen by the seed): greeting, page, animation, notice.
const std::string PROBLEM_12 = "Enter Enter Enter Enter\n";
// Its three questions: V_A = u / (2 sin a), w_AB = u / (2 b sin a), w_AO = w_AB; the first
// one wrong, then a syntax error, then right.
const std::string ANSWERS_12 = "\"u\" Enter Enter\n"
                               "\")\" Enter\n"
                               "BS \"u/(2 sin \" F3 \"a)\" Enter Enter\n"
                               "\"u/(2 b sin \" F3 \"a)\" Enter Enter\n"
                               "F3 \"w\" Down \"AB\" Up Enter Enter\n"
                               "Enter Enter\n"; // the closing box, the farewell
// The four formulas "= 0", the simulation, its animation, no graphs, no table.
const std::string FORMULAS_AND_RUN = "F10\n"
                                     "Enter F3 \"w\" Down \"1z\" Up \"=0\" Enter \"y\"\n"
                                     "Enter F3 \"w\" Down \"2z\" Up \"=0\" Enter \"y\"\n"
                                     "Enter F3 \"w\" Down \"3z\" Up \"=0\" Enter \"y\"\n"
                                     "Enter \"v\" Down \"Cx\" Up \"=0\" Enter \"y\"\n"
                                     "Down Down Enter\n"
                                     "\"x\" \"n\" \"n\"\n";
// The sub-menu's end of work: the data saved as ivanov.dat.
const std::string SAVED = "Right Enter Esc \"y\" \"ivanov\" Enter \"y\" Enter\n";
// Any problem skipped: the hidden key at every wait before the first question (three or
// four of them) and at its first attempt, then Esc for each question, the closing box and
// the farewell; the Esc left over only gives the form its highlight back.
const std::string ANY_PROBLEM_SKIPPED = "C-F7 C-F7 C-F7 C-F7 C-F7 Esc Esc Esc Esc Esc Esc Esc\n";
// The assignment's form as it is, its answers, finished; then the main menu's end of work.
const std::string ASSIGNMENT_AND_END = "F10 Enter \"y\"\nRight Right Enter\n";

std::string seed_args(int problem) {
    return "--headless --seed " + std::to_string(seed_for_problem(problem)) +
           " --trace t.txt --keys keys.txt";
}

} // namespace

// The shapes the record's times and the results' names are checked against.
TEST(SessionRecord, ShapesAreReadCharacterByCharacter) {
    const char* time = "####-##-##T##:##:##.###~##:##";
    EXPECT_TRUE(has_shape("2026-12-25T19:04:05.123+03:00", time));
    EXPECT_TRUE(has_shape("2026-12-25T19:04:05.123-10:30", time));
    EXPECT_FALSE(has_shape("2026-12-25T19:04:05.123Z", time));      // shorter
    EXPECT_FALSE(has_shape("2026-12-25T19:04:05,123+03:00", time)); // another character
    EXPECT_FALSE(has_shape("2026-12-25T19:04:05.12a+03:00", time)); // a letter for a digit
    EXPECT_FALSE(has_shape("2026-12-25T19:04:05.123*03:00", time)); // no sign
    EXPECT_TRUE(has_shape("variant07-20261225-190405.csv", "variant07-########-######.csv"));
    EXPECT_FALSE(has_shape("variant08-20261225-190405.csv", "variant07-########-######.csv"));
}

TEST(SessionRecord, AWholeRunWithEveryKindOfEvent) {
    const std::string keys = VARIANT_7 + PROBLEM_12 + ANSWERS_12 + FORMULAS_AND_RUN + SAVED +
                             "Left Enter\n" + ANY_PROBLEM_SKIPPED + ASSIGNMENT_AND_END;
    const auto dir = fresh_dir("record_whole");
    const auto r = run_program(dir, seed_args(12) + " --record rec.jsonl --results-csv csv", keys);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(python_reads_every_line(dir / "rec.jsonl"));
    const std::vector<Json> events = read_record(dir / "rec.jsonl");
    ASSERT_FALSE(events.empty());
    for (const Json& e : events) expect_time_and_name_first(e);

    std::vector<std::string> names;
    for (const Json& e : events) names.push_back(e.at("event").get<std::string>());
    const std::vector<std::string> expected_start = {
        "start",  "problem",     "answer",     "answer", "answer", "answer",
        "answer", "problem_end", "simulation", "file",   "file",   "problem"};
    ASSERT_GE(names.size(), expected_start.size() + 3);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 12), expected_start);
    EXPECT_EQ(names.back(), "end");
    EXPECT_EQ(names[names.size() - 2], "assignment");

    const Json& start = events[0];
    EXPECT_EQ(start.at("version").get<std::string>(), "tavro 1.4");
    EXPECT_EQ(start.at("card").get<std::string>(), "EGA");
    EXPECT_EQ(start.at("seed").get<double>(), seed_for_problem(12));
    EXPECT_TRUE(start.at("configuration").is_null()); // no tavro.cfg in the folder

    const Json& problem = events[1];
    EXPECT_EQ(problem.at("problem").get<double>(), 12);
    EXPECT_EQ(problem.at("set").get<std::string>(), "QS_CRANK");
    EXPECT_EQ(problem.at("version").get<std::string>(), "left");
    EXPECT_EQ(problem.at("questions").get<double>(), 3);
    // The left version's given quantities: u = k/10000, a = k/10000 + 0.1, b = k/10000 + 1.
    const Json& given = problem.at("given");
    ASSERT_EQ(given.size(), 3u);
    auto range_is = [&](const char* name, double from, double to) {
        const Json& g = given.at(name);
        ASSERT_EQ(g.size(), 2u) << name;
        EXPECT_DOUBLE_EQ(g.at(0).get<double>(), from) << name;
        EXPECT_DOUBLE_EQ(g.at(1).get<double>(), to) << name;
    };
    range_is("u", 0, 1);
    range_is("α", 0.1, 1.1);
    range_is("b", 1, 2);
    EXPECT_FALSE(given.contains("β")); // not named in the left version

    struct Answer {
        int question;
        const char* text;
        const char* verdict;
        double seconds; // since the question was shown: only the messages' 1.2 s pass
    };
    const Answer answers[] = {
        {1, "u", "wrong", 0},
        {1, ")", "input error", 1.2},
        {1, "u/(2 sin α)", "right", 1.2},
        {2, "u/(2 b sin α)", "right", 0},
        {3, "ω_AB", "right", 0},
    };
    for (size_t i = 0; i < std::size(answers); ++i) {
        const Json& a = events[2 + i];
        EXPECT_EQ(a.at("problem").get<double>(), 12) << i;
        EXPECT_EQ(a.at("question").get<double>(), answers[i].question) << i;
        EXPECT_EQ(a.at("text").get<std::string>(), answers[i].text) << i;
        EXPECT_EQ(a.at("verdict").get<std::string>(), answers[i].verdict) << i;
        EXPECT_NEAR(a.at("seconds").get<double>(), answers[i].seconds, 1e-9) << i;
        EXPECT_FALSE(a.contains("hint")) << i; // no hints asked for
        EXPECT_EQ(a.contains("message"), i == 1) << i;
    }
    EXPECT_EQ(events[3].at("message").get<std::string>(), "Синтаксическая ошибка в выражении");

    const Json& run = events[8];
    EXPECT_EQ(run.at("variant").get<double>(), 7);
    EXPECT_FALSE(run.at("demonstration").get<bool>());
    const std::pair<const char*, double> defaults[] = {
        {"r1", 0.953},    {"r2", 0.847},    {"r3", 0.457},    {"phi1_0", 0.9},  {"phi2_0", 3.37},
        {"phi3_0", 2.87}, {"x_M0", -1.113}, {"y_M0", 0.8},    {"x_D0", -0.748}, {"y_D0", -0.5},
        {"v_Dx", 0.232},  {"v_Dy", -0.154}, {"delta", 0.022}, {"tau", 1.134}};
    EXPECT_EQ(run.at("params").size(), 14u);
    for (const auto& [name, value] : defaults)
        EXPECT_EQ(run.at("params").at(name).get<double>(), value) << name;
    ASSERT_EQ(run.at("formulas").size(), 4u);
    const char* formulas[] = {"ω_1z=0", "ω_2z=0", "ω_3z=0", "v_Cx=0"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(run.at("formulas").at(i).get<std::string>(), formulas[i]) << i;
    // Formulas that hold the links still: the gripper moves away, and the record says so.
    const Json& measured = run.at("catch");
    EXPECT_FALSE(measured.at("follows").get<bool>());
    EXPECT_GT(measured.at("bound").get<double>(), 0.0);
    EXPECT_GT(
        std::max(measured.at("tip_gap").get<double>(), measured.at("guide_gap").get<double>()),
        measured.at("bound").get<double>());

    // The run's samples in the results folder, then the data file.
    const Json& results = events[9];
    EXPECT_EQ(results.at("action").get<std::string>(), "results");
    EXPECT_TRUE(
        has_shape(results.at("name").get<std::string>(), "csv/variant07-########-######.csv"))
        << results.at("name").get<std::string>();
    EXPECT_EQ(results.at("outcome").get<std::string>(), "saved");
    const Json& file = events[10];
    EXPECT_EQ(file.at("action").get<std::string>(), "save");
    EXPECT_EQ(file.at("name").get<std::string>(), "ivanov.dat");
    EXPECT_EQ(file.at("outcome").get<std::string>(), "saved");
    EXPECT_TRUE(std::filesystem::exists(dir / "ivanov.dat"));

    // The second problem, whichever it is, skipped question by question.
    const Json& second = events[11];
    const int count = static_cast<int>(second.at("questions").get<double>());
    ASSERT_GE(count, 3);
    ASSERT_EQ(names.size(), 12u + static_cast<size_t>(count) + 3);
    for (int q = 1; q <= count; ++q) {
        const Json& skip = events[static_cast<size_t>(11 + q)];
        EXPECT_EQ(skip.at("event").get<std::string>(), "skip");
        EXPECT_EQ(skip.at("problem").get<double>(), second.at("problem").get<double>());
        EXPECT_EQ(skip.at("question").get<double>(), q);
    }
    const Json& skipped = events[static_cast<size_t>(12 + count)];
    EXPECT_EQ(skipped.at("event").get<std::string>(), "problem_end");
    EXPECT_EQ(skipped.at("outcome").get<std::string>(), "skipped");

    // The defaults of the assignment and the answers they give (2.700 and 0.697).
    const Json& assignment = events[names.size() - 2];
    const std::pair<const char*, double> data[] = {{"A", 6},     {"B", 11},     {"alpha", 9},
                                                   {"beta", 11}, {"omega1", 3}, {"L1", 1.44},
                                                   {"R1", 0.62}, {"L2", 1.62},  {"r2", 0.45}};
    for (const auto& [name, value] : data)
        EXPECT_EQ(assignment.at("data").at(name).get<double>(), value) << name;
    EXPECT_NEAR(assignment.at("answers").at("omega2").get<double>(), 2.700, 0.0005);
    EXPECT_NEAR(assignment.at("answers").at("v_D").get<double>(), 0.697, 0.0005);
    EXPECT_EQ(events.back().at("code").get<double>(), 0);

    // The run's samples under the variant's number.
    std::vector<std::string> csv;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "csv"))
        csv.push_back(entry.path().filename().string());
    ASSERT_EQ(csv.size(), 1u);
    EXPECT_TRUE(has_shape(csv[0], "variant07-########-######.csv")) << csv[0];
}

TEST(SessionRecord, TheEmergencyExitKeepsEverythingUpToTheLastAnswer) {
    // The main menu's assignment, the problem, a wrong answer; C-C in the next attempt.
    const std::string keys = "Enter " + PROBLEM_12 + "\"u\" Enter Enter \"u/(2\" C-C";
    const auto dir = fresh_dir("record_emergency");
    const auto r = run_program(dir, seed_args(12) + " --record rec.jsonl", keys);
    ASSERT_EQ(r.exit_code, 5) << r.err;
    EXPECT_TRUE(python_reads_every_line(dir / "rec.jsonl"));
    const std::vector<Json> events = read_record(dir / "rec.jsonl");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].at("event").get<std::string>(), "start");
    EXPECT_EQ(events[1].at("event").get<std::string>(), "problem");
    EXPECT_EQ(events[2].at("event").get<std::string>(), "answer");
    EXPECT_EQ(events[2].at("text").get<std::string>(), "u");
    EXPECT_EQ(events[2].at("verdict").get<std::string>(), "wrong");
    EXPECT_EQ(events[3].at("event").get<std::string>(), "problem_end");
    EXPECT_EQ(events[3].at("outcome").get<std::string>(), "interrupted");
    EXPECT_EQ(events[4].at("event").get<std::string>(), "end");
    EXPECT_EQ(events[4].at("code").get<double>(), 5);
}

TEST(SessionRecord, EveryTryAtLoadingADataFile) {
    const auto dir = fresh_dir("record_load");
    FileSpec mine;
    mine.values = default_values();
    FileSpec other = mine;
    other.variant = 8;
    write_bytes(dir / "mine.dat", build_file(mine));
    write_bytes(dir / "other.dat", build_file(other));
    std::vector<uint8_t> cut = build_file(mine);
    cut.resize(cut.size() - 3); // no trailer
    write_bytes(dir / "cut.dat", cut);
    auto try_name = [](const std::string& name, int erase) {
        std::string keys;
        for (int i = 0; i < erase; ++i) keys += "BS ";
        return keys + "\"" + name + "\" Enter \"y\"\n";
    };
    // A missing file, another variant's, a damaged one (whose message ends the dialog); in
    // a second run the right one.
    const std::string keys = VARIANT_7_FROM_A_FILE + try_name("none", 0) + try_name("other", 4) +
                             try_name("cut", 5) + "Enter\n" + "C-C";
    const auto r = run_program(dir, seed_args(12) + " --record rec.jsonl", keys);
    ASSERT_EQ(r.exit_code, 5) << r.err;
    const std::vector<Json> events = read_record(dir / "rec.jsonl");
    std::vector<std::pair<std::string, std::string>> files;
    for (const Json& e : events)
        if (e.at("event").get<std::string>() == "file") {
            EXPECT_EQ(e.at("action").get<std::string>(), "load");
            files.emplace_back(e.at("name").get<std::string>(), e.at("outcome").get<std::string>());
        }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"none.dat", "not opened"}, {"other.dat", "not yours"}, {"cut.dat", "damaged"}};
    EXPECT_EQ(files, expected);

    const auto loaded = run_program(dir, seed_args(12) + " --record rec2.jsonl",
                                    VARIANT_7_FROM_A_FILE + try_name("mine", 0) + "C-C");
    ASSERT_EQ(loaded.exit_code, 5) << loaded.err;
    const std::vector<Json> again = read_record(dir / "rec2.jsonl");
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[1].at("event").get<std::string>(), "file");
    EXPECT_EQ(again[1].at("name").get<std::string>(), "mine.dat");
    EXPECT_EQ(again[1].at("outcome").get<std::string>(), "loaded");
}

TEST(SessionRecord, AppendsToTheRecordOfAnEarlierRun) {
    const auto dir = fresh_dir("record_append");
    std::ofstream(dir / "rec.jsonl") << "{\"event\":\"earlier\"}\n";
    const auto r = run_program(dir, "--headless --keys keys.txt --record rec.jsonl", "Left Enter");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // A second run on the Hercules card with a colours' file of its own.
    std::string digits;
    for (const uint8_t d : app::DEFAULT_CONFIG) digits += static_cast<char>('0' + d);
    std::ofstream(dir / "tavro.cfg") << digits << "\n";
    const auto second = run_program(
        dir, "--hercules --seed 99 --headless --keys keys.txt --record rec.jsonl", "Left Enter");
    ASSERT_EQ(second.exit_code, 0) << second.err;
    const std::vector<Json> events = read_record(dir / "rec.jsonl");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].at("event").get<std::string>(), "earlier");
    EXPECT_EQ(events[1].at("event").get<std::string>(), "start");
    EXPECT_EQ(events[1].at("card").get<std::string>(), "EGA");
    EXPECT_TRUE(events[1].at("configuration").is_null());
    EXPECT_EQ(events[2].at("event").get<std::string>(), "end");
    EXPECT_EQ(events[3].at("event").get<std::string>(), "start");
    EXPECT_EQ(events[3].at("card").get<std::string>(), "Hercules");
    EXPECT_EQ(events[3].at("seed").get<double>(), 99);
    EXPECT_EQ(events[3].at("configuration").get<std::string>(), "tavro.cfg");
    EXPECT_EQ(events[4].at("event").get<std::string>(), "end");
}

namespace {

// Main menu: the standard calculation; sub-menu: the demonstration; then the animation,
// graphs wanted, the menu's last entry, the numbers wanted, the table; back and the end.
const std::string DEMONSTRATION_TABLE =
    "Right Enter Enter \"x\" \"y\" Up Enter \"y\" \"x\" Right Right Enter Right Enter";

std::vector<std::string> split_csv_line(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        if (c == ',') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(cell);
    return cells;
}

// A cell of the numeric table as the screen prints it: three decimals, zero as "0.0",
// more than seven characters as asterisks (blanks around left out).
std::string table_cell(double v, int width) {
    if (v == 0) return "0.0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%#*.3f", width, v);
    std::string s = std::strlen(buffer) > 7 ? "*******" : buffer;
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

} // namespace

TEST(ResultsCsv, TheDemonstrationsSamplesMatchItsTable) {
    const auto dir = fresh_dir("results_demo");
    const auto r =
        run_program(dir, "--headless --seed 7 --trace t.txt --keys keys.txt --results-csv out",
                    DEMONSTRATION_TABLE);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(has_shape(files[0].filename().string(), "variant31-########-######.csv"))
        << files[0];

    // Python's csv module reads it: a header and 101 rows of 14 numbers (or empty cells).
    const std::string python =
        "python3 -c 'import csv,sys\n"
        "rows = list(csv.reader(open(sys.argv[1], newline=\"\")))\n"
        "assert len(rows) == 102 and all(len(r) == 14 for r in rows), len(rows)\n"
        "[float(c) for r in rows[1:] for c in r if c]' '" +
        files[0].string() + "'";
    EXPECT_EQ(std::system(python.c_str()), 0);

    std::vector<std::vector<std::string>> rows;
    std::istringstream in(read_file(files[0]));
    for (std::string line; std::getline(in, line);) rows.push_back(split_csv_line(line));
    ASSERT_EQ(rows.size(), 102u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"t", "x_M", "y_M", "v_Mx", "v_My", "phi1", "phi2", "phi3",
                                        "omega1z", "omega2z", "omega3z", "v_Cx", "x_D", "y_D"}));
    // Sample k at k tau / 100 (tau 1.134); D starts at (-0.748, -0.5).
    for (size_t k = 0; k <= 100; ++k)
        EXPECT_NEAR(std::stod(rows[1 + k][0]), 1.134 * static_cast<double>(k) / 100, 1e-12) << k;
    EXPECT_EQ(std::stod(rows[1][12]), -0.748);
    EXPECT_EQ(std::stod(rows[1][13]), -0.5);

    // The table's eleven rows of twelve cells, left to right, against the samples 0, 10, ...
    std::map<int, std::vector<TracedText>> table;
    for (const TracedText& t : traced_texts(r))
        if (t.y >= 71 && t.y <= 71 + 14 * 10 && (t.y - 71) % 14 == 0) table[t.y].push_back(t);
    ASSERT_EQ(table.size(), 11u);
    for (auto& [y, cells] : table) {
        const size_t j = static_cast<size_t>((y - 71) / 14);
        ASSERT_EQ(cells.size(), 12u) << y;
        std::sort(cells.begin(), cells.end(),
                  [](const TracedText& a, const TracedText& b) { return a.x < b.x; });
        for (size_t i = 0; i < 12; ++i) {
            const double v = std::stod(rows[1 + 10 * j][i]);
            EXPECT_EQ(trimmed(cells[i].text), table_cell(v, i == 0 ? 4 : 6))
                << "row " << j << " column " << i;
        }
    }
}

TEST(SessionRecord, FilesThatCannotBeWrittenAreToldOnceAndTheRunGoesOn) {
    const auto dir = fresh_dir("record_unwritable");
    std::ofstream(dir / "plain") << "a file, not a folder";
    // Two simulations: the folder's failure is told at the first only.
    const std::string keys = "Right Enter Enter \"x\" \"n\" \"n\" Enter \"x\" \"n\" \"n\" "
                             "Right Right Enter Right Enter";
    const auto plain = run_program(dir, "--headless --keys keys.txt", keys);
    const auto r = run_program(
        dir, "--headless --keys keys.txt --record missing/rec.jsonl --results-csv plain/csv", keys);
    EXPECT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_EQ(r.exit_code, plain.exit_code) << r.err;
    std::vector<std::string> lines;
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines[0].rfind("tavro: cannot open the record missing/rec.jsonl", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("tavro: cannot write the results plain/csv/variant31-", 0), 0u)
        << lines[1];
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(SessionRecord, NamesAreTakenFromTheFolderOfTheCommand) {
    // With --data-dir the program works in another folder; the record and the results'
    // folder named on the command line still land where the command was given.
    const auto dir = fresh_dir("record_data_dir");
    const std::string keys = "Right Enter Enter \"x\" \"n\" \"n\" Right Right Enter Right Enter";
    const auto r = run_program(
        dir, "--headless --keys keys.txt --data-dir=lab --record rec.jsonl --results-csv csv",
        keys);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "rec.jsonl"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "csv"));
    EXPECT_FALSE(std::filesystem::exists(dir / "lab" / "rec.jsonl"));
    EXPECT_FALSE(std::filesystem::exists(dir / "lab" / "csv"));
}
