// The report's reading of records: sessions split at each start, who a session's student
// is, the figures of a problem from its problem_end or (in the earlier version's records)
// from its answers, damaged lines warned and skipped, fields of the wrong type.
#include "report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace report;

namespace {

Report read(const std::string& text, const std::string& file = "r.jsonl") {
    Report r;
    read_record(file, text, r);
    return r;
}

const std::string START1 = R"({"time":"2026-12-20T10:00:00.000+03:00","event":"start"})"
                           "\n";

std::string problem(int number, int questions) {
    return R"({"time":"2026-12-20T10:00:01.000+03:00","event":"problem","problem":)" +
           std::to_string(number) + R"(,"questions":)" + std::to_string(questions) + "}\n";
}

std::string answer(int q, const char* verdict, double seconds, bool hint = false) {
    return R"({"event":"answer","problem":4,"question":)" + std::to_string(q) + R"(,"verdict":")" +
           verdict + "\"" + (hint ? R"(,"hint":"Не тот знак")" : "") + R"(,"seconds":)" +
           std::to_string(seconds) + "}\n";
}

std::string skip(int q, double seconds) {
    return R"({"event":"skip","problem":4,"question":)" + std::to_string(q) + R"(,"seconds":)" +
           std::to_string(seconds) + "}\n";
}

} // namespace

// Records that name no outcome: problem 4 of two questions, and what followed it.
TEST(ReportRecords, AnEarlierRecordsProblemsAreSummarisedFromTheirAnswers) {
    const struct {
        const char* what;
        std::string lines; // after the start and the problem
        const char* outcome;
        int first_right, attempts, hints;
        double seconds;
    } cases[] = {
        {"both right, the second at the third attempt",
         answer(1, "right", 4) + answer(2, "wrong", 5, true) + answer(2, "input error", 6) +
             answer(2, "right", 9),
         "answered", 1, 4, 1, 13},
        {"the second skipped", answer(1, "wrong", 2) + answer(1, "right", 3) + skip(2, 8),
         "skipped", 0, 2, 0, 11},
        {"Ctrl+C in the second",
         answer(1, "right", 1) + R"({"event":"end","code":5})"
                                 "\n",
         "interrupted", 1, 1, 0, 1},
        {"the program ended normally in it",
         answer(1, "right", 1) + R"({"event":"end","code":0})"
                                 "\n",
         "ended", 1, 1, 0, 1},
        {"the record ends (a process killed)", answer(1, "refused", 2), "ended", 0, 1, 0, 2},
        {"the next session starts", answer(1, "right", 2) + START1, "ended", 1, 1, 0, 2},
        {"the next problem", answer(1, "right", 2) + problem(5, 1), "ended", 1, 1, 0, 2},
        {"answers of another problem are not its own",
         R"({"event":"answer","problem":9,"question":1,"verdict":"right","seconds":3})"
         "\n",
         "ended", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Report r = read(START1 + problem(4, 2) + c.lines);
        ASSERT_GE(r.sessions.size(), 1u) << c.what;
        ASSERT_GE(r.sessions[0].problems.size(), 1u) << c.what;
        const ProblemResult& p = r.sessions[0].problems[0];
        EXPECT_EQ(p.number, 4) << c.what;
        EXPECT_EQ(p.questions.size(), 2u) << c.what;
        EXPECT_EQ(p.outcome, c.outcome) << c.what;
        EXPECT_EQ(right_first(p), c.first_right) << c.what;
        EXPECT_EQ(attempts(p), c.attempts) << c.what;
        EXPECT_EQ(hints(p), c.hints) << c.what;
        EXPECT_DOUBLE_EQ(seconds(p), c.seconds) << c.what;
        EXPECT_TRUE(r.warnings.empty()) << c.what;
    }
}

TEST(ReportRecords, AProblemEndsFiguresAreTheRecordsOwn) {
    // The end says two hints were shown and 40 s spent, more than the answers alone tell.
    const Report r =
        read(START1 + problem(4, 2) + answer(1, "right", 3) + answer(2, "right", 4, true) +
             R"({"event":"problem_end","problem":4,"outcome":"answered","questions":[)"
             R"({"question":1,"attempts":1,"first_right":true,"hints":0,"seconds":10},)"
             R"({"question":2,"attempts":1,"first_right":true,"hints":2,"seconds":30}]})"
             "\n" +
             answer(1, "wrong", 99)); // after its end: no problem's
    ASSERT_EQ(r.sessions.size(), 1u);
    ASSERT_EQ(r.sessions[0].problems.size(), 1u);
    const ProblemResult& p = r.sessions[0].problems[0];
    EXPECT_EQ(p.outcome, "answered");
    EXPECT_EQ(right_first(p), 2);
    EXPECT_EQ(attempts(p), 2);
    EXPECT_EQ(hints(p), 2);
    EXPECT_DOUBLE_EQ(seconds(p), 40);
}

TEST(ReportRecords, SessionsAndTheirStudents) {
    const std::string text =
        R"({"event":"answer","problem":1,"question":1,"verdict":"right"})"
        "\n" // before any start
        R"({"time":"2027-01-04T09:00:00.000+03:00","event":"start","schema":2,"session":"s1","user":"u","host":"h","student":"Петров"})"
        "\n"
        R"({"time":"2027-01-04T10:00:00.000+03:00","event":"start","schema":2,"session":"s2","user":"u","host":"h"})"
        "\n"
        R"({"event":"start","schema":2,"user":"u"})"
        "\n"
        R"({"event":"start"})"
        "\n"
        R"({"event":"simulation","variant":7})"
        "\n";
    const Report r = read(text, "lab/ivanov.jsonl");
    ASSERT_EQ(r.sessions.size(), 5u);
    EXPECT_FALSE(r.sessions[0].started);
    EXPECT_EQ(r.sessions[1].id, "s1");
    EXPECT_EQ(r.sessions[1].schema, 2);
    EXPECT_EQ(r.sessions[1].date, "2027-01-04 09:00:00");
    EXPECT_EQ(student_of(r.sessions[1]), "Петров");
    EXPECT_EQ(student_of(r.sessions[2]), "u@h");
    EXPECT_EQ(student_of(r.sessions[3]), "u");
    EXPECT_EQ(r.sessions[4].id, "lab/ivanov.jsonl:5"); // no id of its own
    EXPECT_EQ(student_of(r.sessions[4]), "ivanov");
    ASSERT_EQ(r.sessions[4].runs.size(), 1u);
    EXPECT_FALSE(r.sessions[4].runs[0].measured);

    // The lines before any start did no work a student could be named for: left out.
    const std::vector<Student> students = group_students(r);
    ASSERT_EQ(students.size(), 4u);
    EXPECT_EQ(students[0].name, "ivanov");
    EXPECT_EQ(students[1].name, "u");
    EXPECT_EQ(students[2].name, "u@h");
    EXPECT_EQ(students[3].name, "Петров");
}

// The byte named is the first that cannot be read, counted from 1 (one past the end of a
// line that stops short).
TEST(ReportRecords, DamagedLinesAreWarnedWithFileAndLineAndSkipped) {
    const std::string text = START1 +                                       // 1
                             "{\"event\":\"answer\",\"problem\":4,\n"       // 2: torn
                             "\n"                                           // 3: blank, skipped
                             "[1,2]\n"                                      // 4: no object
                             "{\"event\":7}\n"                              // 5: no name
                             "{\"time\":\"x\"}\n"                           // 6: no event
                             "{\"event\":\"problem\"} trailing\n"           // 7
                             "{\"event\":\"start\",\"student\":\"\xff\"}\n" // 8: no UTF-8
                             "{'event':'start'}\n"                          // 9
                             "  \t\r\n"                                     // 10: blank
                             + problem(4, 1)                                // 11
                             + answer(1, "right", 2) + "{\"event\":\"end\",\"code\":0}";
    const Report r = read(text, "a.jsonl");
    const std::vector<std::string> expected = {
        "a.jsonl:2: not JSON (byte 31), the line is skipped",
        "a.jsonl:4: not an event, the line is skipped",
        "a.jsonl:5: not an event, the line is skipped",
        "a.jsonl:6: not an event, the line is skipped",
        "a.jsonl:7: not JSON (byte 23), the line is skipped",
        "a.jsonl:8: not JSON (byte 29), the line is skipped",
        "a.jsonl:9: not JSON (byte 2), the line is skipped",
    };
    EXPECT_EQ(r.warnings, expected);
    ASSERT_EQ(r.sessions.size(), 1u);
    ASSERT_EQ(r.sessions[0].problems.size(), 1u);
    EXPECT_EQ(r.sessions[0].problems[0].outcome, "answered");
    EXPECT_TRUE(r.sessions[0].ended); // the last line needs no line feed
}

TEST(ReportRecords, FieldsOfTheWrongTypeCountAsMissing) {
    const std::string text =
        R"({"event":"start","schema":"2","session":5,"student":["x"],"user":null})"
        "\n"
        R"({"event":"problem","problem":"12","questions":1e300,"asked":"V_A","statement":3})"
        "\n"
        R"({"event":"answer","problem":0,"question":-1,"verdict":"right"})"
        "\n"
        R"({"event":"answer","problem":0,"question":1e9,"verdict":"right"})"
        "\n"
        R"({"event":"answer","problem":0,"question":2,"verdict":true,"seconds":"5"})"
        "\n"
        R"({"event":"problem_end","problem":0,"outcome":7,"questions":[1,{"attempts":-4,"first_right":1}]})"
        "\n"
        R"({"event":"simulation","variant":1e20,"catch":{"follows":true,"tip_gap":null,"guide_gap":null}})"
        "\n"
        R"({"event":"end","code":"5"})"
        "\n";
    const Report r = read(text, "w.jsonl");
    EXPECT_TRUE(r.warnings.empty());
    ASSERT_EQ(r.sessions.size(), 1u);
    const Session& s = r.sessions[0];
    EXPECT_EQ(s.schema, 1);
    EXPECT_EQ(s.id, "w.jsonl:1");
    EXPECT_EQ(student_of(s), "w");
    ASSERT_EQ(s.problems.size(), 1u);
    const ProblemResult& p = s.problems[0];
    EXPECT_EQ(p.number, 0);
    EXPECT_EQ(p.statement, "");
    // The second question's wrong-typed verdict is an attempt not right; the end's outcome
    // of the wrong type leaves the outcome to the answers.
    ASSERT_EQ(p.questions.size(), 2u);
    EXPECT_EQ(p.questions[1].attempts, 1);
    EXPECT_FALSE(p.questions[1].first_right);
    EXPECT_EQ(p.outcome, "ended");
    ASSERT_EQ(s.runs.size(), 1u);
    EXPECT_EQ(s.runs[0].variant, 0);
    EXPECT_TRUE(s.runs[0].measured);
    EXPECT_TRUE(s.runs[0].follows);
    EXPECT_EQ(s.code, 0);
}

TEST(ReportRecords, FirstWordsAndTimes) {
    EXPECT_EQ(first_words(""), "");
    EXPECT_EQ(first_words("  Найти  скорость\nточки M. "), "Найти скорость точки M.");
    EXPECT_EQ(first_words("1 2 3 4 5 6 7 8"), "1 2 3 4 5 6 7 8");
    EXPECT_EQ(first_words("1 2 3 4 5 6 7 8 9"), "1 2 3 4 5 6 7 8…");
    EXPECT_EQ(minutes_seconds(0), "0:00");
    EXPECT_EQ(minutes_seconds(59.4), "0:59");
    EXPECT_EQ(minutes_seconds(59.5), "1:00");
    EXPECT_EQ(minutes_seconds(3725), "62:05");
    EXPECT_EQ(minutes_seconds(-3), "0:00");
}

TEST(ReportRecords, AStudentsSessionsFromManyFilesComeTogetherInTheirOrder) {
    Report r;
    read_record("b.jsonl",
                R"({"time":"2027-01-05T09:00:00.000+03:00","event":"start","student":"Аня"})"
                "\n" +
                    problem(1, 1),
                r);
    read_record(
        "a.jsonl",
        R"({"time":"2027-01-04T09:00:00.000+03:00","event":"start","student":"Аня"})"
        "\n" +
            problem(2, 1) +
            R"({"time":"2027-01-04T10:00:00.000+03:00","event":"start","user":"b","host":"h"})"
            "\n",
        r);
    const std::vector<Student> students = group_students(r);
    ASSERT_EQ(students.size(), 2u);
    EXPECT_EQ(students[0].name, "b@h");
    EXPECT_EQ(students[1].name, "Аня");
    ASSERT_EQ(students[1].sessions.size(), 2u);
    EXPECT_EQ(students[1].sessions[0]->file, "a.jsonl"); // the earlier
    EXPECT_EQ(students[1].sessions[0]->problems.at(0).number, 2);
    EXPECT_EQ(students[1].sessions[1]->problems.at(0).number, 1);
}
