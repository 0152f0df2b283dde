// tavro-report on a class of three students (tests/report/class): one named by the program
// in two sessions of one file, one known by user@host with a torn line, one in a record of
// the earlier version that names nobody; a file that is no record in the folder. The
// expected summary and table are worked out by hand from the fixture's lines.
#include "support/problem_seeds.hpp"
#include "support/run_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using test_support::fresh_dir;
using test_support::read_file;

struct ReportRun {
    int exit_code = -1;
    std::string out, err;
};

// Runs tavro-report with args in the folder dir.
ReportRun run_report(const std::filesystem::path& dir, const std::string& args) {
    const auto outputs = fresh_dir("report_output");
    const std::string command = "cd '" + dir.string() + "' && '" + TAVRO_REPORT_BINARY + "' " +
                                args + " >'" + (outputs / "out.txt").string() + "' 2>'" +
                                (outputs / "err.txt").string() + "' </dev/null";
    const int status = std::system(command.c_str());
    ReportRun r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = read_file(outputs / "out.txt");
    r.err = read_file(outputs / "err.txt");
    return r;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const std::filesystem::path CLASS = std::filesystem::path(TAVRO_TEST_DATA) / "report" / "class";

// The cells of a CSV line: quoted cells with their doubled quotes.
std::vector<std::string> csv_cells(const std::string& line) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            cells.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

} // namespace

TEST(ClassReport, TheFixtureClassAsWorkedOutByHand) {
    const auto dir = fresh_dir("report_class");
    const auto r = run_report(CLASS, ". --csv '" + (dir / "class.csv").string() + "' --html '" +
                                         (dir / "class.html").string() + "'");
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // The torn line of petrova's first session, and a line of sidorov's that is JSON but no
    // event; notes.txt is no .jsonl and is not read.
    EXPECT_EQ(lines_of(r.err),
              (std::vector<std::string>{
                  "tavro-report: ./lab2/petrova-lab-03.jsonl:10: not JSON (byte 76), the line is "
                  "skipped",
                  "tavro-report: ./old/sidorov.jsonl:6: not an event, the line is skipped"}));

    // petrova@lab-03: problem 12 (3 questions, right at once 1 and 3; 15 + 35 + 5.25 s),
    // problem 17 (1 wrong attempt of 30 s, then the torn line: ended), problem 3 (2 of 2;
    // 8 + 12.5 s): 4 of 8, 105.75 s. sidorov: problem 8 (2nd question right at once;
    // 20 + 5 + 7 s), 9 (1st; 3 + 9 s), 10 (6 s): 2 of 8, 50 s. Иванов Пётр: problem 12
    // (2nd question; 45.25 + 30 + 25 s), problem 5 (1st; 12 + 40 s): 2 of 5, 152.25 s.
    EXPECT_EQ(lines_of(r.out),
              (std::vector<std::string>{
                  "Student         Sessions  Problems  Right at the first attempt      Time",
                  "petrova@lab-03         2         3  4 of 8 questions                1:46",
                  "sidorov                1         3  2 of 8 questions                0:50",
                  "Иванов Пётр            2         2  2 of 5 questions                2:32",
                  "3 students, 5 sessions, 8 problems"}));

    const std::string A = "petrova@lab-03,petrova,lab-03,aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa,";
    const std::string B = "petrova@lab-03,petrova,lab-03,bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb,";
    const std::string S = "sidorov,,,./old/sidorov.jsonl:1,";
    const std::string I1 = "Иванов Пётр,stud,lab-01,0123456789abcdef0123456789abcdef,";
    const std::string I2 = "Иванов Пётр,stud,lab-02,fedcba9876543210fedcba9876543210,";
    const std::string CRANK = "Кривошип OA длиной b вращается с угловой скоростью…";
    EXPECT_EQ(
        lines_of(read_file(dir / "class.csv")),
        (std::vector<std::string>{
            "student,user,host,session,date,problem,statement,questions,first_right,attempts,"
            "hints,outcome,seconds,variant,catch_gap,catch_bound,follows",
            A + "2027-01-04 09:01:10,12," + CRANK + ",3,2,4,1,answered,55.25,,,,",
            A + "2027-01-04 09:05:00,17,Найти скорость точки M.,3,0,1,0,ended,30,,,,",
            // The runs: the larger of the two gaps.
            B + "2027-01-04 09:31:00,,,,,,,,,7,0.002,0.022,yes",
            B + "2027-01-04 09:35:00,,,,,,,,,7,0.3,0.022,no",
            B + "2027-01-04 09:40:00,3,Колесо радиуса r катится без скольжения.,2,2,2,0,answered,"
                "20.5,,,,",
            // Schema 1: attempts counted from the answers, the hint from the answer's field,
            // the outcomes from the skip, the answers and the emergency exit's code.
            S + "2026-12-20 10:00:05,8,,3,1,3,1,skipped,32,,,,",
            S + "2026-12-20 10:02:00,9,,2,1,3,0,answered,12,,,,",
            S + "2026-12-20 10:03:00,10,,3,0,1,0,interrupted,6,,,,",
            I1 + "2027-01-04 09:00:10,12," + CRANK + ",3,1,6,1,answered,100.25,,,,",
            I1 + "2027-01-04 09:10:00,,,,,,,,,7,0.5,0.022,no",
            // A statement with a comma in its first words is quoted.
            I2 + "2027-01-11 09:00:30,5,\"Ползун B движется со скоростью u, стержень AB…\",2,1,1,"
                 "0,skipped,52,,,,",
            I2 + "2027-01-11 09:05:00,,,,,,,,,31,0.001,0.022,yes"}));

    // Python's csv module reads the table: 13 rows of 17 cells.
    const std::string python = "python3 -c 'import csv,sys\n"
                               "rows = list(csv.reader(open(sys.argv[1], newline=\"\")))\n"
                               "assert len(rows) == 13 and all(len(r) == 17 for r in rows)' '" +
                               (dir / "class.csv").string() + "'";
    EXPECT_EQ(std::system(python.c_str()), 0);

    // The page: the class's table and one section a student.
    const std::string page = read_file(dir / "class.html");
    for (const char* cell :
         {"<td><a href=\"#student-1\">petrova@lab-03</a></td><td class=\"n\">2</td>"
          "<td class=\"n\">3</td><td class=\"n\">4 из 8 (50 %)</td><td class=\"n\">1:46</td>",
          "<td><a href=\"#student-2\">sidorov</a></td><td class=\"n\">1</td><td class=\"n\">3</td>"
          "<td class=\"n\">2 из 8 (25 %)</td><td class=\"n\">0:50</td>",
          "<td><a href=\"#student-3\">Иванов Пётр</a></td><td class=\"n\">2</td>"
          "<td class=\"n\">2</td><td class=\"n\">2 из 5 (40 %)</td><td class=\"n\">2:32</td>",
          "<section id=\"student-3\">\n<h2>Иванов Пётр</h2>",
          "<p>Сеансов: 2; вход: stud@lab-01, stud@lab-02; задач: 2;"})
        EXPECT_NE(page.find(cell), std::string::npos) << cell;
    // Problem 12's first question: right at once for petrova, not for Иванов; problem 5's
    // second, skipped unanswered, has no bar; variant 7: one run of three followed.
    EXPECT_NE(page.find(">№12 V_A</text>"), std::string::npos);
    EXPECT_NE(page.find(">50 % (1 из 2)</text>"), std::string::npos);
    EXPECT_EQ(page.find("№5 ω_2"), std::string::npos);
    EXPECT_NE(page.find(">1 из 3 следуют</text>"), std::string::npos);
    EXPECT_NE(page.find(">1:18 (2)</text>"), std::string::npos); // (100.25 + 55.25) / 2
}

TEST(ClassReport, PathsThatCannotBeReadAndWrongOptions) {
    const auto dir = fresh_dir("report_paths");
    ASSERT_EQ(::mkfifo((dir / "pipe.jsonl").c_str(), 0600), 0);
    // A FIFO named is refused at once (it could block the reading for ever); a missing path
    // is told; the class is still summarised and the exit status says something failed.
    const auto r = run_report(dir, "pipe.jsonl missing.jsonl '" + CLASS.string() + "'");
    EXPECT_EQ(r.exit_code, 1);
    const auto err = lines_of(r.err);
    ASSERT_EQ(err.size(), 4u) << r.err;
    EXPECT_EQ(err[0], "tavro-report: cannot read pipe.jsonl: not a regular file");
    EXPECT_EQ(err[1].rfind("tavro-report: cannot read missing.jsonl: ", 0), 0u) << err[1];
    EXPECT_NE(r.out.find("3 students, 5 sessions, 8 problems"), std::string::npos) << r.out;

    const auto none = run_report(dir, "");
    EXPECT_EQ(none.exit_code, 2);
    EXPECT_EQ(none.err.rfind("tavro-report: no record named\nusage: tavro-report", 0), 0u);
    EXPECT_EQ(run_report(dir, "--frobnicate x").exit_code, 2);
    const auto help = run_report(dir, "--help");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("ivanov.jsonl: ivanov"), std::string::npos) << help.out;
    EXPECT_EQ(run_report(dir, "--version").out, "tavro-report 1.4\n");
}

TEST(ClassReport, OutputsAreWrittenWholeOrNotAtAll) {
    const auto dir = fresh_dir("report_whole");
    std::filesystem::create_directory(dir / "folder");
    std::ofstream(dir / "old.csv") << "an earlier table\n";
    const std::string cls = " '" + CLASS.string() + "'";

    // An earlier file is replaced whole; nothing else is left in the folder.
    auto r = run_report(dir, "--csv old.csv --html page.html" + cls);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(read_file(dir / "old.csv").rfind("student,user,host,", 0), 0u);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder", "old.csv", "page.html"}));

    // Into a missing folder, over a folder: told, nothing written, the other output is.
    r = run_report(dir, "--csv missing/t.csv --html folder" + cls);
    EXPECT_EQ(r.exit_code, 1);
    const auto err = lines_of(r.err);
    ASSERT_EQ(err.size(), 4u) << r.err; // after the class's two warnings
    EXPECT_EQ(err[2], "tavro-report: cannot write the table missing/t.csv: No such file or "
                      "directory");
    EXPECT_EQ(err[3], "tavro-report: cannot write the page folder: not a regular file");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

// The program's own records, whichever version of them it writes: problem 12 (the crank)
// answered with a wrong answer and an input error before the first question's right one,
// the others right at once (the messages' 1.2 s the only time that passes headless), then
// the emergency exit; in a second session of the same file, one wrong answer and the
// emergency exit, the open question timed to the Ctrl-C (its reproach's 1.2 s), not to the
// end of the alarm.
TEST(ClassReport, TheProgramsOwnRecordsAreSummarised) {
    const auto dir = test_support::fresh_dir("report_program");
    const std::string args = "--headless --seed " +
                             std::to_string(test_support::seed_for_problem(12)) +
                             " --keys keys.txt --record rec.jsonl";
    const std::string problem_12 = "Enter Enter Enter Enter Enter\n";
    const std::string answers = "\"u\" Enter Enter\n"
                                "\")\" Enter\n"
                                "BS \"u/(2 sin \" F3 \"a)\" Enter Enter\n"
                                "\"u/(2 b sin \" F3 \"a)\" Enter Enter\n"
                                "F3 \"w\" Down \"AB\" Up Enter Enter\n"
                                "Enter Enter\n";
    auto r = test_support::run_program(dir, args, problem_12 + answers + "C-C");
    ASSERT_EQ(r.exit_code, 5) << r.err;
    r = test_support::run_program(dir, args, problem_12 + "\"u\" Enter Enter \"u/(2\" C-C");
    ASSERT_EQ(r.exit_code, 5) << r.err;

    const auto report = run_report(dir, "--csv table.csv rec.jsonl");
    ASSERT_EQ(report.exit_code, 0) << report.err;
    EXPECT_EQ(report.err, "");
    const auto rows = lines_of(read_file(dir / "table.csv"));
    ASSERT_EQ(rows.size(), 3u) << read_file(dir / "table.csv");
    // From the problem's number to the seconds.
    auto figures = [](const std::string& row) {
        auto cells = csv_cells(row);
        EXPECT_EQ(cells.size(), 17u) << row;
        cells.erase(cells.begin() + 6); // the statement's words, where the record has them
        return std::vector<std::string>(cells.begin() + 5, cells.begin() + 12);
    };
    EXPECT_EQ(figures(rows[1]),
              (std::vector<std::string>{"12", "3", "2", "5", "0", "answered", "1.2"}));
    EXPECT_EQ(figures(rows[2]),
              (std::vector<std::string>{"12", "3", "0", "1", "0", "interrupted", "1.2"}));
    EXPECT_NE(csv_cells(rows[1])[3], csv_cells(rows[2])[3]); // two sessions
    EXPECT_NE(report.out.find(" 2         2  2 of 6 questions "), std::string::npos) << report.out;
}
