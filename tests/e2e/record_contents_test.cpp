// What the session record tells a teacher, through the whole program and read back with the
// JSON library: who worked where (session, user, host, student, hints, the colour file), the
// problem's statement and asked quantities, every answer's attempt, how each problem ended,
// the saves of the results; the student's name asked at the start.
#include "support/problem_seeds.hpp"
#include "support/record_events.hpp"
#include "support/run_program.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace test_support;
using nlohmann::json;

namespace {

// The main menu's first entry, the assignment, which opens with the textbook problem.
const std::string TO_ASSIGNMENT = "Enter\n";
// Problem 12 (the crank, left panel; chosen by the seed): greeting, page, animation, notice.
const std::string CRANK_PAGES = TO_ASSIGNMENT + "Enter Enter Enter Enter\n";
// Its three questions: V_A wrong, then a syntax error, then right; w_AB and w_AO right at
// once; the closing box and the farewell.
const std::string CRANK_ANSWERS = "\"u\" Enter Enter\n"
                                  "\")\" Enter\n"
                                  "BS \"u/(2 sin \" F3 \"a)\" Enter Enter\n"
                                  "\"u/(2 b sin \" F3 \"a)\" Enter Enter\n"
                                  "F3 \"w\" Down \"AB\" Up Enter Enter\n"
                                  "Enter Enter\n";
// Any problem skipped: the hidden key at every wait before the first question and at its
// first attempt, Esc for each question, the closing box and the farewell.
const std::string SKIPPED_AT_ONCE = "C-F7 C-F7 C-F7 C-F7 C-F7 Esc Esc Esc Esc Esc Esc Esc\n";
// The assignment's form as it is, finished; the main menu's end of work.
const std::string FORM_AND_END = "F10 Enter \"y\"\nRight Right Enter\n";
// From the main menu straight to its end of work.
const std::string MENU_END = "Left Enter";

std::string crank_run_args(int problem) {
    return "--headless --keys keys.txt --record rec.jsonl --seed " +
           std::to_string(seed_for_problem(problem));
}

// The login name as the program finds it, in the same environment.
std::string login_of_tests() {
    char name[256] = {};
    if (::getlogin_r(name, sizeof name) == 0 && name[0] != '\0') return name;
    if (const char* user = std::getenv("USER"); user && user[0] != '\0') return user;
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? entry->pw_name : "";
}

std::string host_of_tests() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

bool is_session_id(const std::string& id) {
    if (id.size() != 32) return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::vector<json> record_of_run(const std::filesystem::path& dir, const std::string& args,
                                const std::string& keys, int exit_code) {
    const auto r = run_program(dir, args, keys);
    EXPECT_EQ(r.exit_code, exit_code) << r.err;
    return read_record_events(dir / "rec.jsonl");
}

} // namespace

TEST(RecordContents, TheStartSaysWhoWorksWhere) {
    const auto dir = fresh_dir("contents_start");
    const auto with = record_of_run(
        dir, "--headless --keys keys.txt --record rec.jsonl --hints --student 'Иванов Пётр'",
        MENU_END, 0);
    ASSERT_EQ(with.size(), 2u);
    const json& start = with[0];
    EXPECT_EQ(start["event"], "start");
    EXPECT_EQ(start["schema"], 2);
    ASSERT_TRUE(start["session"].is_string());
    EXPECT_TRUE(is_session_id(start["session"])) << start["session"];
    EXPECT_EQ(start["user"], login_of_tests());
    EXPECT_EQ(start["host"], host_of_tests());
    EXPECT_EQ(start["student"], "Иванов Пётр");
    EXPECT_EQ(start["hints"], true);
    EXPECT_TRUE(start["configuration"].is_null());
    // Today's fields stay.
    EXPECT_EQ(start["version"], "tavro 1.4");
    EXPECT_EQ(start["card"], "EGA");
    EXPECT_TRUE(start["seed"].is_number_unsigned());

    std::filesystem::remove(dir / "rec.jsonl");
    const auto without =
        record_of_run(dir, "--headless --keys keys.txt --record rec.jsonl", MENU_END, 0);
    ASSERT_EQ(without.size(), 2u);
    EXPECT_FALSE(without[0].contains("student"));
    EXPECT_EQ(without[0]["hints"], false);
    EXPECT_TRUE(is_session_id(without[0]["session"]));
    EXPECT_NE(without[0]["session"], start["session"]);
}

// Ten starts in one second still get ten sessions and, from the clock, their own seeds.
TEST(RecordContents, SessionsAndClockSeedsDifferFromStartToStart) {
    const auto dir = fresh_dir("contents_sessions");
    std::set<std::string> sessions;
    std::set<unsigned> seeds;
    for (int i = 0; i < 10; ++i) {
        const auto r = run_program(dir, "--headless --keys keys.txt --record rec.jsonl", MENU_END);
        ASSERT_EQ(r.exit_code, 0) << r.err;
    }
    for (const json& start : events_named(read_record_events(dir / "rec.jsonl"), "start")) {
        sessions.insert(start["session"].get<std::string>());
        seeds.insert(start["seed"].get<unsigned>());
    }
    EXPECT_EQ(sessions.size(), 10u);
    EXPECT_EQ(seeds.size(), 10u);
}

// The clock's seed in the record repeats the run with --seed: the same problem, the same
// screens, key by key.
TEST(RecordContents, TheRecordedSeedRepeatsTheRun) {
    const auto dir = fresh_dir("contents_repeat");
    const std::string keys = TO_ASSIGNMENT + "Enter Enter Enter Enter \"u\" Enter Enter";
    const auto first =
        run_program(dir, "--headless --keys keys.txt --record rec.jsonl --trace first.txt", keys);
    ASSERT_EQ(first.exit_code, 3) << first.err;
    const auto events = read_record_events(dir / "rec.jsonl");
    ASSERT_FALSE(events.empty());
    const unsigned seed = events[0]["seed"];
    const auto again = run_program(
        dir, "--headless --keys keys.txt --trace again.txt --seed " + std::to_string(seed), keys);
    ASSERT_EQ(again.exit_code, 3) << again.err;
    const std::string trace = read_file(dir / "first.txt");
    EXPECT_GT(trace.size(), 1000u);
    EXPECT_EQ(read_file(dir / "again.txt"), trace);
}

// The colour file as the path the program read: the working folder's by its name, the
// lab's by its full path, none as null.
TEST(RecordContents, TheColourFileIsThePathUsed) {
    std::string digits;
    for (int i = 0; i < 40; ++i) digits += "1";
    digits[2] = '6';
    digits[12] = '2';
    digits[22] = '6';
    const auto dir = fresh_dir("contents_colours");
    std::filesystem::create_directories(dir / LAB_CONFIG);
    std::ofstream(dir / LAB_CONFIG / "tavro.cfg") << digits << "\n";
    auto lab = record_of_run(dir, "--headless --keys keys.txt --record rec.jsonl", MENU_END, 0);
    ASSERT_FALSE(lab.empty());
    EXPECT_EQ(lab[0]["configuration"], (dir / LAB_CONFIG / "tavro.cfg").string());

    std::ofstream(dir / "tavro.cfg") << digits << "\n";
    std::filesystem::remove(dir / "rec.jsonl");
    auto own = record_of_run(dir, "--headless --keys keys.txt --record rec.jsonl", MENU_END, 0);
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own[0]["configuration"], "tavro.cfg");
}

TEST(RecordContents, AProblemAnsweredTellsItsStatementAttemptsAndEnd) {
    const auto dir = fresh_dir("contents_answered");
    const auto events =
        record_of_run(dir, crank_run_args(12), CRANK_PAGES + CRANK_ANSWERS + FORM_AND_END, 0);
    std::vector<std::string> names;
    for (const json& e : events) names.push_back(e["event"]);
    const std::vector<std::string> expected = {"start",      "problem", "answer", "answer",
                                               "answer",     "answer",  "answer", "problem_end",
                                               "assignment", "end"};
    ASSERT_EQ(names, expected);

    // The crank's statement as the page shows it, in one line of plain text.
    const json& problem = events[1];
    EXPECT_EQ(problem["problem"], 12);
    EXPECT_EQ(problem["statement"],
              "В кривошипно-ползунном механизме длины кривошипа и шатуна совпадают. Точка С "
              "находится посередине шатуна АВ. Найти значения угловых скоростей кривошипа и "
              "шатуна, а также скорость точки С. Для данного момента времени положение "
              "механизма и скорость ползуна В заданы.");
    EXPECT_EQ(problem["asked"], json::array({"V_A", "ω_AB", "ω_AO"}));

    // Attempts count every verdict of a question, the input error among them.
    const int attempts[] = {1, 2, 3, 1, 1};
    const int questions[] = {1, 1, 1, 2, 3};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(events[2 + i]["question"], questions[i]) << i;
        EXPECT_EQ(events[2 + i]["attempt"], attempts[i]) << i;
    }

    const json& end = events[7];
    EXPECT_EQ(end["problem"], 12);
    EXPECT_EQ(end["outcome"], "answered");
    ASSERT_EQ(end["questions"].size(), 3u);
    const int tallied[] = {3, 1, 1};
    const bool first_right[] = {false, true, true};
    const size_t right_answer[] = {4, 5, 6}; // each question's right answer
    for (size_t q = 0; q < 3; ++q) {
        const json& t = end["questions"][q];
        EXPECT_EQ(t["question"], q + 1);
        EXPECT_EQ(t["attempts"], tallied[q]) << q;
        EXPECT_EQ(t["first_right"], first_right[q]) << q;
        EXPECT_EQ(t["hints"], 0) << q;
        // From its showing to its right answer.
        EXPECT_EQ(t["seconds"], events[right_answer[q]]["seconds"]) << q;
    }
}

// With hints on, the end counts the hint lines shown with the answers.
TEST(RecordContents, TheEndCountsTheHintsShown) {
    const auto dir = fresh_dir("contents_hints");
    // With hints the reproach of the wrong "u" waits for a key, and "u" stays in the field
    // after it: BS takes it away before the syntax error.
    const std::string keys = "\"u\" Enter Enter Enter\n"
                             "BS \")\" Enter\n" +
                             CRANK_ANSWERS.substr(CRANK_ANSWERS.find("BS \"u/(2"));
    const auto events =
        record_of_run(dir, crank_run_args(12) + " --hints", CRANK_PAGES + keys + FORM_AND_END, 0);
    const auto answers = events_named(events, "answer");
    const auto ends = events_named(events, "problem_end");
    ASSERT_EQ(ends.size(), 1u);
    int shown[3] = {};
    for (const json& a : answers)
        if (a.contains("hint")) ++shown[a["question"].get<int>() - 1];
    EXPECT_GT(shown[0], 0); // "u" for V_A = u / (2 sin α) has a finding
    for (size_t q = 0; q < 3; ++q) EXPECT_EQ(ends[0]["questions"][q]["hints"], shown[q]) << q;
}

TEST(RecordContents, AProblemEndsSkippedInterruptedOrEnded) {
    struct Case {
        const char* name;
        std::string keys;
        int exit_code;
        const char* outcome;
        int first_attempts;
    };
    const Case cases[] = {
        {"skipped", TO_ASSIGNMENT + SKIPPED_AT_ONCE + FORM_AND_END, 0, "skipped", 0},
        {"interrupted", CRANK_PAGES + "\"u\" Enter Enter \"u/(2\" C-C", 5, "interrupted", 1},
        // The key script runs out in the middle of the first question.
        {"ended", CRANK_PAGES + "\"u\" Enter Enter \"u/(2\"", 3, "ended", 1},
    };
    for (const Case& c : cases) {
        const auto dir = fresh_dir(std::string("contents_") + c.name);
        const auto events = record_of_run(dir, crank_run_args(12), c.keys, c.exit_code);
        const auto ends = events_named(events, "problem_end");
        ASSERT_EQ(ends.size(), 1u) << c.name;
        EXPECT_EQ(ends[0]["outcome"], c.outcome) << c.name;
        EXPECT_EQ(ends[0]["questions"][0]["attempts"], c.first_attempts) << c.name;
        EXPECT_EQ(ends[0]["questions"][0]["first_right"], false) << c.name;
        EXPECT_EQ(ends[0]["questions"].size(), events_named(events, "problem")[0]["questions"])
            << c.name;
        // The problem's end comes before the program's.
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[events.size() - 2]["event"],
                  c.exit_code == 0 ? "assignment" : "problem_end")
            << c.name;
        EXPECT_EQ(events.back()["event"], "end") << c.name;
        EXPECT_EQ(events.back()["code"], c.exit_code) << c.name;
    }
}

// The samples saved by --results-csv (as by F11) are a file event; a folder that cannot be
// made says why.
TEST(RecordContents, SavedResultsAreFileEvents) {
    const std::string demonstration =
        "Right Enter Enter \"x\" \"n\" \"n\" Right Right Enter Right Enter";
    const auto dir = fresh_dir("contents_results");
    const auto events = record_of_run(
        dir, "--headless --keys keys.txt --record rec.jsonl --results-csv csv", demonstration, 0);
    const auto files = events_named(events, "file");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]["action"], "results");
    const std::string name = files[0]["name"];
    EXPECT_EQ(name.rfind("csv/variant31-", 0), 0u) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / name)) << name;
    EXPECT_EQ(files[0]["outcome"], "saved");

    std::ofstream(dir / "afile.txt") << "a file, not a folder";
    std::filesystem::remove(dir / "rec.jsonl");
    const auto r =
        run_program(dir, "--headless --keys keys.txt --record rec.jsonl --results-csv afile.txt",
                    demonstration);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.err.find("tavro: cannot write the results afile.txt/variant31-"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(": Not a directory\n"), std::string::npos) << r.err;
    const auto failed = events_named(read_record_events(dir / "rec.jsonl"), "file");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["action"], "results");
    EXPECT_EQ(failed[0]["outcome"], "not written");
}

// Where the students of a lab share one login, the settings ask for the name at the start.
TEST(RecordContents, TheStartAsksTheStudentsNameWhenTheSettingsSaySo) {
    struct Case {
        const char* name;
        std::string settings;
        std::string args;
        std::string keys;
        const char* student; // nullptr: no student in the record
    };
    const Case cases[] = {
        {"typed", "ask_student = true\n", "", "\"  Петров Иван \" Enter " + MENU_END,
         "Петров Иван"},
        {"left_empty", "ask_student = true\n", "", "\"Петров\" Esc " + MENU_END, nullptr},
        {"given", "ask_student = true\n", "--student Сидоров", MENU_END, "Сидоров"},
        {"in_settings", "ask_student = true\nstudent = \"Кузнецова Анна\"\n", "", MENU_END,
         "Кузнецова Анна"},
        {"not_asked", "", "", MENU_END, nullptr},
        // The emergency exit in the box: the session has its start all the same.
        {"emergency_exit", "ask_student = true\n", "", "\"Пет\" C-C", nullptr},
    };
    for (const Case& c : cases) {
        const auto dir = fresh_dir(std::string("contents_ask_") + c.name);
        std::filesystem::create_directories(dir / LAB_CONFIG);
        std::ofstream(dir / LAB_CONFIG / "tavro.conf") << c.settings;
        const bool emergency = std::string(c.name) == "emergency_exit";
        const auto events =
            record_of_run(dir, "--headless --keys keys.txt --record rec.jsonl " + c.args, c.keys,
                          emergency ? 5 : 0);
        ASSERT_EQ(events.size(), 2u) << c.name;
        EXPECT_EQ(events[0]["event"], "start") << c.name;
        EXPECT_EQ(events[1]["code"], emergency ? 5 : 0) << c.name;
        if (c.student)
            EXPECT_EQ(events[0]["student"], c.student) << c.name;
        else
            EXPECT_FALSE(events[0].contains("student")) << c.name;
    }
}
