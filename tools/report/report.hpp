// tavro-report: the session records of a class read into sessions, grouped by student, and
// written as a summary for the terminal, a CSV table and a self-contained HTML page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace report {

// One question of a problem as the student went through it.
struct QuestionResult {
    std::string asked; // the asked quantity's readable name, when the record gives it
    int attempts = 0;  // every verdict given on the question
    bool first_right = false;
    int hints = 0; // hints shown
    double seconds = 0;
    bool right = false;   // answered right at some attempt
    bool skipped = false; // left with the hidden key
};

// One problem shown in a session.
struct ProblemResult {
    long order = 0;   // the line of its problem event, for the order of a session's rows
    std::string date; // "YYYY-MM-DD HH:MM:SS" of its problem event
    int number = 0;
    std::string statement; // readable text; empty in records that do not give it
    std::vector<QuestionResult> questions;
    // "answered", "skipped", "interrupted" (Ctrl+C) or "ended" (the program ended in it)
    std::string outcome;
    bool closed = false; // its end is known (problem_end, the next problem, the session's end)
};

int right_first(const ProblemResult& p);
int attempts(const ProblemResult& p);
int hints(const ProblemResult& p);
double seconds(const ProblemResult& p); // the questions' seconds together

// One simulation of the manipulator.
struct RunResult {
    long order = 0;
    std::string date;
    int variant = 0;
    bool demonstration = false;
    bool measured = false; // the record holds how well the links followed the gripper
    double gap = 0;        // the larger of the tip's and the guided point's gaps
    double bound = 0;
    bool follows = false;
};

// One session: from a start event to the next start or the end of its file.
struct Session {
    std::string file;     // as named to the reader
    long line = 0;        // of its start event (of its first event when there is none)
    bool started = false; // it has a start event
    int schema = 1;
    std::string id; // the record's session id; FILE:LINE where there is none
    std::string user, host, student;
    std::string date;
    std::vector<ProblemResult> problems;
    std::vector<RunResult> runs;
    bool ended = false; // an end event closes it
    int code = 0;       // its exit code
};

struct Report {
    std::vector<Session> sessions;
    std::vector<std::string> warnings; // one line each, without the program's name
    bool failed = false;               // a named path could not be read
};

// Reads one record's text: every line one event; a line that is no JSON object with an
// event's name is skipped with a warning naming file and line.
void read_record(const std::string& file, std::string_view text, Report& into);

// Reads files and folders: a named file whatever its name, in a folder (and its folders)
// every regular file whose name ends in .jsonl, in the order of their names.
void read_paths(const std::vector<std::string>& paths, Report& into);

// Who worked in a session: the student's name, else user@host, else (in a record that
// names neither) the record file's name without its folder and its .jsonl.
std::string student_of(const Session& s);

struct Student {
    std::string name;
    std::vector<const Session*> sessions; // in the order of their dates
};

// The sessions grouped by student, in the order of the names.
std::vector<Student> group_students(const Report& r);

// Whole seconds as M:SS (minutes as many as there are).
std::string minutes_seconds(double seconds);

// The first words of a statement (at most eight), an ellipsis when there are more.
std::string first_words(const std::string& statement);

std::string terminal_summary(const std::vector<Student>& students);
std::string csv_table(const std::vector<Student>& students);
std::string html_page(const std::vector<Student>& students);

// Writes text to path whole or not at all: into a new file beside it, then renamed over it.
// False with the reason in error when it could not be written; nothing is then left.
bool write_whole(const std::string& path, const std::string& text, std::string& error);

} // namespace report
