// The records read into sessions. Each line is parsed by the JSON library; a field of the
// wrong type counts as missing, so that a record of an older or a newer program, or one
// edited by hand, is summarised as far as it goes.
#include "report.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace report {

namespace {

using nlohmann::json;

// The largest number of questions a problem is taken to have (the system's have at most 6).
constexpr int MOST_QUESTIONS = 64;
// Ctrl+C's exit code.
constexpr int EMERGENCY_EXIT = 5;

// Null when e has no such member; a member whose value is JSON null is still found. The pointer
// leads into e and is good only while e lives unchanged.
const json* field(const json& e, const char* name) {
    const auto it = e.find(name);
    return it == e.end() ? nullptr : &*it;
}

// A missing field, one of another type and an empty text all give the same empty result.
std::string text_field(const json& e, const char* name) {
    const json* f = field(e, name);
    return f && f->is_string() ? f->get<std::string>() : std::string();
}

// Lets a caller keep the value it already has when the event brings none, where number_field would
// put its default in its place.
bool has_number(const json& e, const char* name) {
    const json* f = field(e, name);
    return f && f->is_number();
}

double number_field(const json& e, const char* name, double otherwise = 0) {
    const json* f = field(e, name);
    return f && f->is_number() ? f->get<double>() : otherwise;
}

// A whole number in [low, high]; otherwise when there is none or it is out of range.
int integer_field(const json& e, const char* name, int low, int high, int otherwise) {
    // NaN stands for a missing number. Its comparisons are false, so the negated test below
    // catches it together with values out of range.
    const double v = number_field(e, name, std::nan(""));
    if (!(v >= low && v <= high)) return otherwise;
    // The range was checked first because converting a double that does not fit into an int is
    // undefined. A fraction is rounded down: 2.7 gives 2.
    return static_cast<int>(std::floor(v));
}

bool bool_field(const json& e, const char* name, bool otherwise = false) {
    const json* f = field(e, name);
    return f && f->is_boolean() ? f->get<bool>() : otherwise;
}

// "2027-01-04T09:05:03.250+03:00" as "2027-01-04 09:05:03" (the writer's local time).
std::string date_of(const json& e) {
    std::string t = text_field(e, "time");
    // A time in another form is kept as text, cut to 19 characters. The length is tested first, so
    // that t[10] exists.
    if (t.size() < 19 || t[10] != 'T') return t.substr(0, std::min<size_t>(t.size(), 19));
    t.resize(19);
    t[10] = ' ';
    return t;
}

// The reading of one file: the session it is in and whether its last problem is open. The
// sessions are held by their place in the report, whose vector grows as sessions are read.
struct Reading {
    // Both references belong to the caller of read_record and must outlive the reading.
    const std::string& file;
    Report& into;
    // -1 while no session is open.
    long session_at = -1;
    bool problem_open = false;

    // The pointer holds only until another session is added, which can move the vector's contents;
    // ask again after open_session.
    Session* session() {
        return session_at < 0 ? nullptr : &into.sessions[static_cast<size_t>(session_at)];
    }
    // problem_open may be true only while a session is open and has a problem, since back() of an
    // empty list is undefined. Opening or closing a session therefore clears it.
    ProblemResult* problem() { return problem_open ? &session()->problems.back() : nullptr; }
};

// Finds the question an answer or a skip is about, or null when the event fits no open problem;
// the caller then drops the event. The pointer holds until the list of questions grows again.
QuestionResult* question_of(Reading& r, const json& e) {
    ProblemResult* p = r.problem();
    if (!p) return nullptr;
    // An event without a problem number is taken to mean the open problem; one that names another
    // is not counted for it.
    const int number = integer_field(e, "problem", 0, 1 << 30, p->number);
    if (number != p->number) return nullptr;
    // Questions count from 1 in the record, which leaves 0 free to mean missing or out of range.
    const int q = integer_field(e, "question", 1, MOST_QUESTIONS, 0);
    if (q == 0) return nullptr;
    auto& questions = p->questions;
    // A question beyond the announced number makes the list longer: an answer to question 4 of a
    // problem with 3 gives it 4. The limit in integer_field keeps a wild number from making a huge
    // list.
    if (questions.size() < static_cast<size_t>(q)) questions.resize(static_cast<size_t>(q));
    return &questions[static_cast<size_t>(q - 1)];
}

// A problem whose end the record does not say: its outcome from its questions and from what
// ended it.
void close_problem(Reading& r, bool by_emergency_exit) {
    // Fetched before the flag is cleared, because problem() gives null afterwards.
    ProblemResult* p = r.problem();
    r.problem_open = false;
    if (!p || p->closed) return;
    p->closed = true;
    const auto& q = p->questions;
    // all_of is true for an empty list, so a problem without questions has to be ruled out
    // separately.
    const bool all_right =
        !q.empty() && std::all_of(q.begin(), q.end(), [](const auto& x) { return x.right; });
    const bool any_skipped =
        std::any_of(q.begin(), q.end(), [](const auto& x) { return x.skipped; });
    // The first case that fits wins. Two right questions give "answered" even after Ctrl+C; one
    // skipped and one unanswered give "skipped"; one right and one unanswered give "interrupted"
    // or "ended", depending on how the session stopped.
    p->outcome = all_right           ? "answered"
                 : any_skipped       ? "skipped"
                 : by_emergency_exit ? "interrupted"
                                     : "ended";
}

// The problem is closed first, since it is reached through the session.
void close_session(Reading& r, bool by_emergency_exit) {
    close_problem(r, by_emergency_exit);
    r.session_at = -1;
}

Session& open_session(Reading& r, long line) {
    Session s;
    s.file = r.file;
    s.line = line;
    // A stand-by identifier such as "a.jsonl:12", which take_start replaces when the record gives
    // one.
    s.id = r.file + ":" + std::to_string(line);
    r.into.sessions.push_back(std::move(s));
    r.session_at = static_cast<long>(r.into.sessions.size()) - 1;
    r.problem_open = false;
    return r.into.sessions.back();
}

void take_start(Reading& r, const json& e, long line) {
    // A start while a session is still open means that its end was never recorded; its last
    // problem is closed as not interrupted.
    close_session(r, false);
    Session& s = open_session(r, line);
    s.started = true;
    s.schema = integer_field(e, "schema", 1, 1 << 30, 1);
    if (const std::string id = text_field(e, "session"); !id.empty()) s.id = id;
    s.user = text_field(e, "user");
    s.host = text_field(e, "host");
    s.student = text_field(e, "student");
    s.date = date_of(e);
}

void take_problem(Reading& r, const json& e, long line) {
    // The problem before may have had no end event; it gets its outcome here, before the new one
    // takes its place as the last.
    close_problem(r, false);
    ProblemResult p;
    // The line number is what the outputs later use to put problems and runs of a session in one
    // order.
    p.order = line;
    p.date = date_of(e);
    p.number = integer_field(e, "problem", 0, 1 << 30, 0);
    p.statement = text_field(e, "statement");
    const int count = integer_field(e, "questions", 0, MOST_QUESTIONS, 0);
    p.questions.resize(static_cast<size_t>(count));
    if (const json* asked = field(e, "asked"); asked && asked->is_array()) {
        for (size_t i = 0; i < asked->size() && i < MOST_QUESTIONS; ++i) {
            // The list of wordings may be longer than the announced number: 3 questions with 5
            // wordings make 5.
            if (p.questions.size() <= i) p.questions.resize(i + 1);
            // A wording that is not text is left empty but keeps its place, so that the later ones
            // stay with their own questions.
            if ((*asked)[i].is_string()) p.questions[i].asked = (*asked)[i].get<std::string>();
        }
    }
    // The problem must be in the list before the flag is set, because problem() takes the last one
    // there.
    r.session()->problems.push_back(std::move(p));
    r.problem_open = true;
}

void take_answer(Reading& r, const json& e) {
    QuestionResult* q = question_of(r, e);
    if (!q) return;
    const bool right = text_field(e, "verdict") == "right";
    // Must come before the count is raised, as it is what tells the first attempt. Wrong and then
    // right gives two attempts, first_right false and right true.
    if (q->attempts == 0) q->first_right = right;
    ++q->attempts;
    // Once right, a question stays right, whatever answer follows.
    q->right = q->right || right;
    // The presence of the field counts, whatever its value or type.
    if (field(e, "hint")) ++q->hints;
    // The new time replaces the earlier one and is not added to it.
    if (has_number(e, "seconds")) q->seconds = number_field(e, "seconds");
}

void take_skip(Reading& r, const json& e) {
    QuestionResult* q = question_of(r, e);
    if (!q) return;
    // A skip is not an attempt: a question skipped without an answer keeps its count of attempts
    // and stays out of the chart of first answers.
    q->skipped = true;
    if (has_number(e, "seconds")) q->seconds = number_field(e, "seconds");
}

// The problem's end as the record tells it: its outcome and every question's figures.
void take_problem_end(Reading& r, const json& e) {
    ProblemResult* p = r.problem();
    // The end of another problem is passed over and leaves the open one open.
    if (!p || integer_field(e, "problem", 0, 1 << 30, p->number) != p->number) return;
    p->outcome = text_field(e, "outcome");
    if (const json* list = field(e, "questions"); list && list->is_array()) {
        for (size_t i = 0; i < list->size() && i < MOST_QUESTIONS; ++i) {
            const json& item = (*list)[i];
            if (!item.is_object()) continue;
            // An item without a usable number is taken by its place in the list, the first being
            // question 1.
            const int n =
                integer_field(item, "question", 1, MOST_QUESTIONS, static_cast<int>(i + 1));
            if (p->questions.size() < static_cast<size_t>(n))
                p->questions.resize(static_cast<size_t>(n));
            QuestionResult& q = p->questions[static_cast<size_t>(n - 1)];
            // The figures given here replace those counted from the answers; one that is missing
            // leaves the counted value as it was.
            q.attempts = integer_field(item, "attempts", 0, 1 << 30, q.attempts);
            q.first_right = bool_field(item, "first_right", q.first_right);
            q.hints = integer_field(item, "hints", 0, 1 << 30, q.hints);
            if (has_number(item, "seconds")) q.seconds = number_field(item, "seconds");
        }
    }
    // Without an outcome it is worked out from the questions, which is why this comes after their
    // figures have been taken over.
    if (p->outcome.empty())
        close_problem(r, false);
    else
        p->closed = true;
    r.problem_open = false;
}

void take_simulation(Reading& r, const json& e, long line) {
    RunResult run;
    run.order = line;
    run.date = date_of(e);
    run.variant = integer_field(e, "variant", 0, 1 << 30, 0);
    run.demonstration = bool_field(e, "demonstration");
    // A run counts as measured only when the record says whether the links followed; gap and bound
    // alone are not enough.
    if (const json* c = field(e, "catch"); c && c->is_object() && field(*c, "follows")) {
        run.measured = true;
        run.follows = bool_field(*c, "follows");
        // The larger of the two gaps. std::max returns its first argument when either is NaN, so a
        // missing guide_gap leaves tip_gap, while a missing tip_gap gives NaN and the next line
        // falls back on guide_gap.
        run.gap = std::max(number_field(*c, "tip_gap", std::nan("")),
                           number_field(*c, "guide_gap", std::nan("")));
        if (std::isnan(run.gap)) run.gap = number_field(*c, "guide_gap", std::nan(""));
        run.bound = number_field(*c, "bound", std::nan(""));
    }
    r.session()->runs.push_back(run);
}

void take_event(Reading& r, const json& e, const std::string& name, long line) {
    // A start opens its own session, so it must not reach the line below, which would open one
    // more before it.
    if (name == "start") return take_start(r, e, line);
    // Events before any start (a record begun by hand, a start line torn) open a session.
    if (!r.session()) open_session(r, line);
    if (name == "problem")
        take_problem(r, e, line);
    else if (name == "answer")
        take_answer(r, e);
    else if (name == "skip")
        take_skip(r, e);
    else if (name == "problem_end")
        take_problem_end(r, e);
    else if (name == "simulation")
        take_simulation(r, e, line);
    else if (name == "end") {
        // The reference is used up before close_session, which needs the code to tell an
        // interrupted problem from one merely left.
        Session& s = *r.session();
        s.ended = true;
        s.code = integer_field(e, "code", -(1 << 30), 1 << 30, 0);
        close_session(r, s.code == EMERGENCY_EXIT);
    }
}

bool blank(std::string_view line) {
    // The carriage return is included so that the empty lines of a file with Windows line ends are
    // passed over without a warning.
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

} // namespace

int right_first(const ProblemResult& p) {
    return static_cast<int>(std::count_if(p.questions.begin(), p.questions.end(),
                                          [](const QuestionResult& q) { return q.first_right; }));
}

int attempts(const ProblemResult& p) {
    int n = 0;
    for (const QuestionResult& q : p.questions) n += q.attempts;
    return n;
}

int hints(const ProblemResult& p) {
    int n = 0;
    for (const QuestionResult& q : p.questions) n += q.hints;
    return n;
}

// Adds up the questions' times, passing over those that are negative, infinite or NaN, so that one
// bad value does not spoil the sum.
double seconds(const ProblemResult& p) {
    double s = 0;
    for (const QuestionResult& q : p.questions)
        if (std::isfinite(q.seconds) && q.seconds > 0) s += q.seconds;
    return s;
}

void read_record(const std::string& file, std::string_view text, Report& into) {
    // One Reading for each file: a session never runs on from one file into the next.
    Reading r{file, into};
    long line = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack its line break and is still read.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view l = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank lines are skipped, so that the numbers in warnings and identifiers
        // match those an editor shows.
        ++line;
        if (blank(l)) continue;
        std::string fault;
        json e;
        // A line that does not parse costs only itself; the session and the problem stay open and
        // the next lines go on from there.
        try {
            e = json::parse(l);
            const json* name = e.is_object() ? field(e, "event") : nullptr;
            if (!name || !name->is_string()) fault = "not an event";
        } catch (const json::parse_error& error) {
            // The byte is counted from the start of the line, since each line is parsed by itself.
            fault = "not JSON (byte " + std::to_string(error.byte) + ")";
        }
        if (!fault.empty()) {
            into.warnings.push_back(file + ":" + std::to_string(line) + ": " + fault +
                                    ", the line is skipped");
            continue;
        }
        // The checks above have made sure that "event" is there and is text. The name is a
        // reference into e, which lives until the call returns.
        take_event(r, e, e["event"].get_ref<const std::string&>(), line);
    }
    // The file ended without an end event; its last problem is closed as "ended" unless its
    // questions say otherwise.
    close_session(r, false);
}

void read_paths(const std::vector<std::string>& paths, Report& into) {
    namespace fs = std::filesystem;
    // A file that cannot be opened leaves a warning and sets failed, and the other paths are still
    // read. A faulty line inside a file gives a warning but does not set failed.
    auto read_one = [&](const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        if (!in) {
            into.warnings.push_back("cannot read " + name + ": " + std::strerror(errno));
            into.failed = true;
            return;
        }
        std::ostringstream s;
        s << in.rdbuf();
        read_record(name, s.str(), into);
    };
    for (const std::string& path : paths) {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        // Two ways to fail: an error while asking, which brings its own message, and a path that
        // is simply not there.
        if (ec || !fs::exists(status)) {
            into.warnings.push_back("cannot read " + path + ": " +
                                    (ec ? ec.message() : std::string("no such file")));
            into.failed = true;
        } else if (fs::is_directory(status)) {
            std::vector<std::string> files;
            fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied,
                                                ec);
            for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                const fs::path& p = it->path();
                // In a folder only regular files ending in .jsonl are taken; a file named directly
                // as a path may have any ending.
                if (p.extension() == ".jsonl" && it->is_regular_file(ec)) files.push_back(p);
            }
            if (ec) {
                into.warnings.push_back("cannot read the folder " + path + ": " + ec.message());
                into.failed = true;
            }
            // A folder is listed in no set order, so the names are sorted to give the same report
            // from the same files.
            std::sort(files.begin(), files.end());
            // The files found before an error in the listing are still read.
            for (const std::string& f : files) read_one(f);
        } else if (!fs::is_regular_file(status)) {
            // A FIFO or a device could block the reading or never end it.
            into.warnings.push_back("cannot read " + path + ": not a regular file");
            into.failed = true;
        } else {
            read_one(path);
        }
    }
}

std::string student_of(const Session& s) {
    // The name comes from the best source there is: the student the record names, then user@host,
    // then the user, and last the file's name without its ending, so that "work.jsonl" gives
    // "work".
    if (!s.student.empty()) return s.student;
    if (!s.user.empty() && !s.host.empty()) return s.user + "@" + s.host;
    if (!s.user.empty()) return s.user;
    std::string name = std::filesystem::path(s.file).filename().string();
    // More than 6, the length of the ending, so that a file called just ".jsonl" does not end up
    // with an empty name.
    if (name.size() > 6 && name.ends_with(".jsonl")) name.resize(name.size() - 6);
    return name;
}

std::vector<Student> group_students(const Report& r) {
    // Sessions with the same name from different files come together here, and the map puts the
    // students in order of name.
    std::map<std::string, Student> by_name;
    for (const Session& s : r.sessions) {
        if (!s.started && s.problems.empty() && s.runs.empty())
            continue; // lines of no session and of nothing a student did
        Student& st = by_name[student_of(s)];
        st.name = student_of(s);
        // The students point into r.sessions, so the report must outlive them and get no more
        // sessions after this.
        st.sessions.push_back(&s);
    }
    std::vector<Student> out;
    for (auto& [name, st] : by_name) {
        // The dates sort as text. Sessions without a date come first, and those with equal dates
        // keep the order in which they were read.
        std::stable_sort(st.sessions.begin(), st.sessions.end(),
                         [](const Session* a, const Session* b) { return a->date < b->date; });
        out.push_back(std::move(st));
    }
    return out;
}

} // namespace report
