// The class's summary in the terminal, as a CSV table (one row per student and problem, and
// per manipulator run) and as one self-contained HTML page with its bar charts drawn in SVG.
#include "report.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace report {

namespace {

// The number of characters (code points) of a UTF-8 text.
size_t width_of(const std::string& s) {
    // A byte of the form 10xxxxxx continues a character and is not counted: "№1" takes four bytes
    // and gives 2.
    size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// A name as the terminal shows it: a control character (which could move the cursor or
// change the colours) as '?'.
std::string printable(const std::string& s) {
    // The bytes are replaced one for one and those of a multibyte character are 0x80 or above, so
    // width_of gives the same for the text before and after.
    std::string out = s;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

// The width is in characters, not bytes, so that Cyrillic names line up. A text that is already
// wide enough comes back whole, and the test also keeps the unsigned width - w from wrapping
// round.
std::string padded(const std::string& s, size_t width) {
    const size_t w = width_of(s);
    return w >= width ? s : s + std::string(width - w, ' ');
}

// The counterpart of padded for figures: the spaces go in front, so that the units stand under
// each other.
std::string right_aligned(const std::string& s, size_t width) {
    const size_t w = width_of(s);
    return w >= width ? s : std::string(width - w, ' ') + s;
}

// At most n characters of s, an ellipsis in place of the rest.
std::string shortened(const std::string& s, size_t n) {
    // n must be at least 1, because n - 1 below is unsigned.
    if (width_of(s) <= n) return s;
    size_t count = 0, i = 0;
    for (; i < s.size(); ++i) {
        // Stops at the first byte of the nth character, so no character is cut in half. With n =
        // 26 the text keeps 25 characters and the ellipsis is the 26th.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && count++ == n - 1) break;
    }
    return s.substr(0, i) + "…";
}

// A number with at most three decimals, no trailing zeros: 12.3, 4, 0.125.
std::string decimal(double v) {
    // NaN and infinity give an empty cell instead of the words printf would write.
    if (!std::isfinite(v)) return "";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    // "%.3f" writes three decimals, so removing zeros stops at the decimal point at the latest and
    // 100 keeps its own zeros: "100.000" becomes "100." and then "100".
    std::string s = buffer;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A small negative number such as -0.0001 is printed as "-0.000" and stripped to "-0"; the
    // sign goes too.
    return s == "-0" ? "0" : s;
}

// Six significant digits rather than fixed decimals, so that a very small gap does not become 0:
// 0.0000123 gives "1.23e-05". A value the record lacks arrives as NaN and gives an empty text.
std::string general(double v) {
    if (!std::isfinite(v)) return "";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

// Everything a student did, in the order of the record: problems and runs.
struct Work {
    // The three pointers borrow from the report's sessions and own nothing, so the report must
    // stay unchanged while a Work is in use.
    const Session* session;
    const ProblemResult* problem; // one of the two
    const RunResult* run;
};

// Sessions keep the order they have in the student; within each one, problems and runs are merged
// by their line in the record.
std::vector<Work> work_of(const Student& st) {
    std::vector<Work> out;
    for (const Session* s : st.sessions) {
        const size_t first = out.size();
        for (const ProblemResult& p : s->problems) out.push_back({s, &p, nullptr});
        for (const RunResult& r : s->runs) out.push_back({s, nullptr, &r});
        std::stable_sort(out.begin() + static_cast<long>(first), out.end(),
                         [](const Work& a, const Work& b) {
                             // Exactly one of the two pointers is set, so the order is taken from
                             // whichever is there.
                             return (a.problem ? a.problem->order : a.run->order) <
                                    (b.problem ? b.problem->order : b.run->order);
                         });
    }
    return out;
}

// A student's totals.
struct Totals {
    // The questions include those nobody answered, so right_first out of questions is a stricter
    // share than the one in questions_chart, which leaves unanswered questions out.
    int problems = 0, questions = 0, right_first = 0;
    double seconds = 0;
};

// Adds up the problems of all the student's sessions. Runs of the manipulator do not enter the
// totals, and a problem recorded twice counts twice.
Totals totals_of(const Student& st) {
    Totals t;
    for (const Session* s : st.sessions)
        for (const ProblemResult& p : s->problems) {
            ++t.problems;
            t.questions += static_cast<int>(p.questions.size());
            t.right_first += right_first(p);
            t.seconds += seconds(p);
        }
    return t;
}

// ---- CSV ----

// A cell of text: quoted when it holds a comma, a quote or a line break; a text that a
// spreadsheet would take for a formula gets an apostrophe before it.
std::string csv_text(const std::string& s) {
    // The apostrophe is added before the quoting, so that it ends up inside the quotes: =1,2
    // becomes '=1,2 and then "'=1,2".
    std::string v = s;
    if (!v.empty() && std::string_view("=+-@\t\r").find(v[0]) != std::string_view::npos)
        v = "'" + v;
    if (v.find_first_of(",\"\n\r") == std::string::npos) return v;
    std::string out = "\"";
    // A quote inside a quoted cell is written twice: a"b gives "a""b". Commas and line breaks stay
    // as they are.
    for (const char c : v) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// ---- HTML ----

std::string escaped(const std::string& s) {
    // For text between tags and for attribute values in either kind of quotes. The text is walked
    // once and the result is not looked at again, so the ampersand of an inserted entity is not
    // escaped a second time.
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The four known codes are those close_problem can assign. A code that is not among them, taken
// from the record by take_problem_end, is shown as it stands, so callers still have to escape the
// result.
std::string outcome_in_words(const std::string& outcome) {
    if (outcome == "answered") return "решена";
    if (outcome == "skipped") return "пропущена";
    if (outcome == "interrupted") return "прервана (Ctrl+C)";
    if (outcome == "ended") return "не окончена";
    return outcome;
}

// With nothing to divide by, a dash is shown instead of a percentage. Otherwise the share is
// rounded to the nearest whole number: 2 of 3 gives "67 %".
std::string percent(int part, int whole) {
    if (whole <= 0) return "—";
    return std::to_string(static_cast<int>(std::lround(100.0 * part / whole))) + " %";
}

// A horizontal bar of a chart: its label, its parts (a share of the full length each, with
// the class of its colour), the text after it.
struct Bar {
    // Label and text are plain text; bar_chart escapes them, and shortens the label.
    std::string label;
    // The parts are laid end to end from the left, so their shares should add up to at most 1. The
    // class name goes into the SVG unescaped and needs a matching rect rule in STYLE to get its
    // colour.
    std::vector<std::pair<double, const char*>> parts;
    std::string text;
};

// In pixels: labels end 8 before x = 190, bars run from 190 to 590, and the text after a bar
// starts at 598, which leaves it 122.
constexpr int CHART_WIDTH = 720;
constexpr int LABEL_WIDTH = 190;
constexpr int BAR_LENGTH = 400;
// A row holds a bar 16 high, with 3 above it and 5 below.
constexpr int ROW = 24;

// Rows are drawn from top to bottom in the order of bars. Names, labels and texts are appended to
// the string and not formatted into the fixed buffers, which get just numbers and the short class
// names of the parts.
std::string bar_chart(const std::vector<Bar>& bars, const std::string& name) {
    if (bars.empty()) return "<p class=\"none\">Нет данных.</p>\n";
    // The extra 4 are a margin of 2 above the first row and 2 below the last: 5 bars make 124.
    const int height = static_cast<int>(bars.size()) * ROW + 4;
    char head[200];
    std::snprintf(head, sizeof head,
                  "<svg class=\"chart\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
                  "role=\"img\" aria-label=\"",
                  CHART_WIDTH, height, CHART_WIDTH, height);
    std::string out = head + escaped(name) + "\">\n";
    int y = 2;
    for (const Bar& b : bars) {
        char line[400];
        std::snprintf(line, sizeof line, "<text x=\"%d\" y=\"%d\" text-anchor=\"end\">",
                      LABEL_WIDTH - 8, y + 16);
        // Shortened first and escaped after: the other way round, the cut could fall inside an
        // entity such as &amp;, and its letters would count as characters.
        out += line + escaped(shortened(b.label, 26)) + "</text>";
        std::snprintf(line, sizeof line,
                      "<rect class=\"track\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"16\"/>",
                      LABEL_WIDTH, y + 3, BAR_LENGTH);
        out += line;
        // The left edge of the next part. It stays a fraction so that rounding does not build up
        // over the parts.
        double x = LABEL_WIDTH;
        for (const auto& [share, colour] : b.parts) {
            // The clamp keeps a single part within the track: 0.75 gives 300 of 400, and 1.2 would
            // give 400.
            const double w = std::clamp(share, 0.0, 1.0) * BAR_LENGTH;
            if (w <= 0) continue;
            std::snprintf(line, sizeof line,
                          "<rect class=\"%s\" x=\"%.1f\" y=\"%d\" width=\"%.1f\" height=\"16\"/>",
                          colour, x, y + 3, w);
            out += line;
            x += w;
        }
        std::snprintf(line, sizeof line, "<text x=\"%d\" y=\"%d\">", LABEL_WIDTH + BAR_LENGTH + 8,
                      y + 16);
        out += line + escaped(b.text) + "</text>\n";
        y += ROW;
    }
    return out + "</svg>\n";
}

std::string problem_label(int number) {
    return "№" + std::to_string(number);
}

// Which questions the class finds hard: of those who answered a question, the share right
// at the first attempt.
std::string questions_chart(const std::vector<Student>& students) {
    // asked is the wording of the question, used as the label of its bar; right_first cannot
    // exceed answered, since both are raised for answered questions alone.
    struct Count {
        std::string asked;
        int answered = 0, right_first = 0;
    };
    // The key is the problem's number and the question's place in it, counted from 0. The map's
    // order is also the order of the bars: by problem, then by question.
    std::map<std::pair<int, size_t>, Count> counts;
    for (const Student& st : students)
        for (const Session* s : st.sessions)
            for (const ProblemResult& p : s->problems)
                for (size_t i = 0; i < p.questions.size(); ++i) {
                    const QuestionResult& q = p.questions[i];
                    Count& c = counts[{p.number, i}];
                    // The first wording found is kept. It is taken before the test for attempts,
                    // so that a student who never answered can still supply it.
                    if (c.asked.empty()) c.asked = q.asked;
                    // A question without an attempt, skipped or not reached, says nothing about a
                    // first answer and stays out of the share.
                    if (q.attempts == 0) continue;
                    ++c.answered;
                    c.right_first += q.first_right;
                }
    std::vector<Bar> bars;
    for (const auto& [key, c] : counts) {
        // The entry was made even if nobody answered; without this test the share below would
        // divide by zero.
        if (c.answered == 0) continue;
        const std::string label =
            problem_label(key.first) + " " +
            (c.asked.empty() ? "вопрос " + std::to_string(key.second + 1) : c.asked);
        // For 3 right of 4 the bar is 0.75 long and its text reads "75 % (3 из 4)".
        const double share = static_cast<double>(c.right_first) / c.answered;
        bars.push_back({label,
                        {{share, "right"}},
                        percent(c.right_first, c.answered) + " (" + std::to_string(c.right_first) +
                            " из " + std::to_string(c.answered) + ")"});
    }
    return bar_chart(bars, "Верно с первой попытки, по вопросам");
}

// The time the class spent on each problem: the mean over the students who worked on it.
std::string time_chart(const std::vector<Student>& students) {
    // For each problem number, the sum of the seconds and how many entries went into it.
    std::map<int, std::pair<double, int>> sums;
    for (const Student& st : students)
        for (const Session* s : st.sessions)
            for (const ProblemResult& p : s->problems) {
                // A problem with no time recorded would pull the mean down. Leaving it out also
                // means that each mean, and so longest, is above 0 when it is divided by below.
                if (seconds(p) <= 0) continue;
                auto& [sum, n] = sums[p.number];
                sum += seconds(p);
                ++n;
            }
    // The longest mean fills the track and the others are drawn in proportion: means of 120 s and
    // 60 s give shares of 1 and 0.5.
    double longest = 0;
    for (const auto& [number, sn] : sums) longest = std::max(longest, sn.first / sn.second);
    std::vector<Bar> bars;
    for (const auto& [number, sn] : sums) {
        const double mean = sn.first / sn.second;
        bars.push_back({problem_label(number),
                        {{mean / longest, "time"}},
                        minutes_seconds(mean) + " (" + std::to_string(sn.second) + ")"});
    }
    return bar_chart(bars, "Время на задачу, в среднем");
}

// The manipulator's runs of each variant: the links followed the gripper or not.
std::string runs_chart(const std::vector<Student>& students, int& demonstrations) {
    // Each run that is not a demonstration raises exactly one of these, so their sum is the number
    // of the variant's runs.
    struct Count {
        int follows = 0, not_follows = 0, unmeasured = 0;
    };
    std::map<int, Count> counts;
    // A second result for the caller, set afresh here whatever it held before.
    demonstrations = 0;
    for (const Student& st : students)
        for (const Session* s : st.sessions)
            for (const RunResult& r : s->runs) {
                if (r.demonstration) {
                    ++demonstrations;
                    continue;
                }
                // follows has a meaning only in a measured run, so measured is tested first.
                Count& c = counts[r.variant];
                (r.measured ? (r.follows ? c.follows : c.not_follows) : c.unmeasured) += 1;
            }
    // The variant with the most runs sets the scale, so the bars compare numbers of runs as well
    // as results. An entry exists only once a run was counted, so most is at least 1 when the bars
    // are made.
    int most = 0;
    for (const auto& [v, c] : counts)
        most = std::max(most, c.follows + c.not_follows + c.unmeasured);
    std::vector<Bar> bars;
    for (const auto& [v, c] : counts) {
        const int all = c.follows + c.not_follows + c.unmeasured;
        std::string text = std::to_string(c.follows) + " из " + std::to_string(all) + " следуют";
        if (c.unmeasured) text += ", не измерено " + std::to_string(c.unmeasured);
        // If the busiest variant has 8 runs, one with 3 that follow and 1 that does not gets parts
        // of 3/8 and 1/8, which are 150 and 50 pixels, and the rest of its track stays empty.
        bars.push_back({"вариант " + std::to_string(v),
                        {{static_cast<double>(c.follows) / most, "right"},
                         {static_cast<double>(c.not_follows) / most, "wrong"},
                         {static_cast<double>(c.unmeasured) / most, "unmeasured"}},
                        text});
    }
    return bar_chart(bars, "Моделирование манипулятора, по вариантам");
}

// The set drops repeated logins and sorts them: work on two machines gives "a@pc1, a@pc2". A
// session without a user adds nothing, even if its host is known.
std::string logins_of(const Student& st) {
    std::set<std::string> logins;
    for (const Session* s : st.sessions)
        if (!s->user.empty()) logins.insert(s->host.empty() ? s->user : s->user + "@" + s->host);
    std::string out;
    for (const std::string& l : logins) out += (out.empty() ? "" : ", ") + l;
    return out;
}

// index counts from 0 and the id from 1. The links in html_page's overview table are built the
// same way, so the two must change together.
std::string student_section(const Student& st, size_t index) {
    const Totals t = totals_of(st);
    std::string out = "<section id=\"student-" + std::to_string(index + 1) + "\">\n<h2>" +
                      escaped(st.name) + "</h2>\n<p>Сеансов: " + std::to_string(st.sessions.size());
    if (const std::string l = logins_of(st); !l.empty()) out += "; вход: " + escaped(l);
    out += "; задач: " + std::to_string(t.problems) + "; верно с первой попытки " +
           std::to_string(t.right_first) + " из " + std::to_string(t.questions) +
           " вопросов; время " + minutes_seconds(t.seconds) + ".</p>\n";
    // Built once and walked twice, first for the table of problems and then for that of runs; each
    // keeps the order of the record.
    const std::vector<Work> work = work_of(st);
    const bool any_problem =
        std::any_of(work.begin(), work.end(), [](const Work& w) { return w.problem; });
    const bool any_run = std::any_of(work.begin(), work.end(), [](const Work& w) { return w.run; });
    if (any_problem) {
        out += "<table class=\"problems\">\n<tr><th>Дата</th><th>Задача</th><th>Условие</th>"
               "<th>Вопросов</th><th>Верно с первой попытки</th><th>Попыток</th>"
               "<th>Подсказок</th><th>Исход</th><th>Время</th></tr>\n";
        for (const Work& w : work) {
            if (!w.problem) continue;
            const ProblemResult& p = *w.problem;
            // The cell shows the first words of the statement, with the whole of it in the title.
            // The outcome is used twice: its code as the cell's class, which STYLE colours, and
            // its wording as the text.
            out += "<tr><td class=\"date\">" + escaped(p.date) + "</td><td class=\"n\">" +
                   std::to_string(p.number) + "</td><td class=\"statement\" title=\"" +
                   escaped(p.statement) + "\">" + escaped(first_words(p.statement)) +
                   "</td><td class=\"n\">" + std::to_string(p.questions.size()) +
                   "</td><td class=\"n\">" + std::to_string(right_first(p)) +
                   "</td><td class=\"n\">" + std::to_string(attempts(p)) + "</td><td class=\"n\">" +
                   std::to_string(hints(p)) + "</td><td class=\"" + escaped(p.outcome) + "\">" +
                   escaped(outcome_in_words(p.outcome)) + "</td><td class=\"n\">" +
                   minutes_seconds(seconds(p)) + "</td></tr>\n";
        }
        out += "</table>\n";
    }
    if (any_run) {
        out += "<table class=\"runs\">\n<tr><th>Дата</th><th>Вариант</th><th>Отклонение</th>"
               "<th>Допуск</th><th>Звенья следуют за схватом</th></tr>\n";
        for (const Work& w : work) {
            if (!w.run) continue;
            const RunResult& r = *w.run;
            // An unmeasured run leaves gap and bound empty and says so in the last cell, so that
            // it is not taken for one whose links did not follow.
            out += "<tr><td class=\"date\">" + escaped(r.date) + "</td><td class=\"n\">" +
                   (r.demonstration ? std::string("демонстрация") : std::to_string(r.variant)) +
                   "</td><td class=\"n\">" + (r.measured ? general(r.gap) : "") +
                   "</td><td class=\"n\">" + (r.measured ? general(r.bound) : "") + "</td><td>" +
                   (r.measured ? (r.follows ? "да" : "нет") : "не измерено") + "</td></tr>\n";
        }
        out += "</table>\n";
    }
    // A student can have sessions in which nothing was done, since group_students keeps a session
    // that has a start event.
    if (!any_problem && !any_run) out += "<p class=\"none\">Ни задач, ни моделирования.</p>\n";
    return out + "</section>\n";
}

// The class names here must match those the code writes: n and date, the outcome codes from the
// records, and the parts of the bars. The colours of right, wrong and unmeasured are repeated in
// the legend in html_page.
constexpr const char* STYLE = R"(body{font-family:sans-serif;margin:1.5em;color:#222}
h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.5em}
table{border-collapse:collapse;margin:.5em 0}
th,td{border:1px solid #bbb;padding:.2em .5em;text-align:left;vertical-align:top}
th{background:#eee}td.n{text-align:right}td.date{white-space:nowrap}
td.skipped{color:#a40}td.interrupted,td.ended{color:#888}
svg.chart{display:block;margin:.5em 0}svg.chart text{font-size:13px;fill:#222}
rect.track{fill:#eee}rect.right{fill:#3a7}rect.wrong{fill:#c44}rect.time{fill:#47b}
rect.unmeasured{fill:#aaa}p.none{color:#888}
.legend span{display:inline-block;width:.9em;height:.9em;margin:0 .3em 0 1em;vertical-align:middle}
)";

} // namespace

std::string minutes_seconds(double seconds) {
    // Rounded to whole seconds before it is split, so that 59.6 gives "1:00" and not "0:60".
    // Negative, infinite and NaN times count as 0.
    const long s = std::isfinite(seconds) && seconds > 0 ? std::lround(seconds) : 0;
    char buffer[40];
    // There are no hours; the minutes go on past 60, so 3725 seconds are "62:05".
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld", s / 60, s % 60);
    return buffer;
}

std::string first_words(const std::string& statement) {
    constexpr int WORDS = 8;
    std::string out;
    int words = 0;
    size_t i = 0;
    while (i < statement.size()) {
        while (i < statement.size() && std::isspace(static_cast<unsigned char>(statement[i]))) ++i;
        // Reached when just white space was left. The test stands before the one for the limit, so
        // that eight words with a space after them get no ellipsis.
        if (i == statement.size()) break;
        // A ninth word does begin here, so something is really left out.
        if (words == WORDS) return out + "…";
        const size_t start = i;
        while (i < statement.size() && !std::isspace(static_cast<unsigned char>(statement[i]))) ++i;
        // The old value of words is tested: no space before the first word, one before each later
        // one. Runs of spaces and line breaks in the statement thus shrink to one space.
        if (words++) out += ' ';
        out.append(statement, start, i - start);
    }
    return out;
}

std::string terminal_summary(const std::vector<Student>& students) {
    // The column is at least as wide as its heading. Names are measured as they are printed, after
    // printable.
    size_t name_width = width_of("Student");
    for (const Student& st : students)
        name_width = std::max(name_width, width_of(printable(st.name)));
    // The widths in this heading, 8, 8, 26 and 8 with two spaces between, are repeated in the rows
    // below; changing one means changing the other.
    std::string out = padded("Student", name_width) +
                      "  Sessions  Problems  Right at the first attempt      Time\n";
    size_t sessions = 0;
    int problems = 0;
    for (const Student& st : students) {
        const Totals t = totals_of(st);
        sessions += st.sessions.size();
        problems += t.problems;
        out += padded(printable(st.name), name_width) + "  " +
               right_aligned(std::to_string(st.sessions.size()), 8) + "  " +
               right_aligned(std::to_string(t.problems), 8) + "  " +
               padded(std::to_string(t.right_first) + " of " + std::to_string(t.questions) +
                          " questions",
                      26) +
               "  " + right_aligned(minutes_seconds(t.seconds), 8) + "\n";
    }
    out += std::to_string(students.size()) + (students.size() == 1 ? " student, " : " students, ") +
           std::to_string(sessions) + (sessions == 1 ? " session, " : " sessions, ") +
           std::to_string(problems) + (problems == 1 ? " problem\n" : " problems\n");
    return out;
}

// Both kinds of row have the same 17 columns and leave the other kind's empty. The rows follow
// students, their sessions, then the order of the record; a student with no problem and no run has
// no row.
std::string csv_table(const std::vector<Student>& students) {
    std::string out = "student,user,host,session,date,problem,statement,questions,first_right,"
                      "attempts,hints,outcome,seconds,variant,catch_gap,catch_bound,follows\n";
    for (const Student& st : students)
        for (const Work& w : work_of(st)) {
            const Session& s = *w.session;
            out += csv_text(st.name) + "," + csv_text(s.user) + "," + csv_text(s.host) + "," +
                   csv_text(s.id) + ",";
            if (w.problem) {
                const ProblemResult& p = *w.problem;
                // The four commas at the end stand for the empty columns of a run: variant,
                // catch_gap, catch_bound and follows.
                out += csv_text(p.date) + "," + std::to_string(p.number) + "," +
                       csv_text(first_words(p.statement)) + "," +
                       std::to_string(p.questions.size()) + "," + std::to_string(right_first(p)) +
                       "," + std::to_string(attempts(p)) + "," + std::to_string(hints(p)) + "," +
                       csv_text(p.outcome) + "," + decimal(seconds(p)) + ",,,,\n";
            } else {
                const RunResult& r = *w.run;
                // The commas after the date step over the eight columns of a problem. follows
                // stays empty for an unmeasured run, which keeps it apart from "no".
                out += csv_text(r.date) + ",,,,,,,,," + std::to_string(r.variant) + "," +
                       (r.measured ? general(r.gap) : "") + "," +
                       (r.measured ? general(r.bound) : "") + "," +
                       (r.measured ? (r.follows ? "yes" : "no") : "") + "\n";
            }
        }
    return out;
}

std::string html_page(const std::vector<Student>& students) {
    // Dates are compared as text. That gives the order in time because date_of puts the year
    // first, then month, day and time.
    std::string first, last;
    for (const Student& st : students)
        for (const Session* s : st.sessions) {
            // An empty text sorts before any date and would otherwise be taken for the earliest.
            if (s->date.empty()) continue;
            if (first.empty() || s->date < first) first = s->date;
            if (last.empty() || s->date > last) last = s->date;
        }
    // The policy lets the page load nothing and run no script; inline styles are allowed because
    // the style element and the legend's coloured squares need them. A script or an outside image
    // added later would be blocked by the browser.
    std::string out = "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                      "style-src 'unsafe-inline'\">\n"
                      "<title>ТАВРО: отчёт по классу</title>\n<style>\n" +
                      std::string(STYLE) + "</style>\n</head>\n<body>\n<h1>Отчёт по классу</h1>\n";
    if (!first.empty()) out += "<p>Сеансы с " + escaped(first) + " по " + escaped(last) + ".</p>\n";
    out += "<h2>Обзор</h2>\n<table class=\"overview\">\n<tr><th>Студент</th><th>Сеансов</th>"
           "<th>Задач</th><th>Верно с первой попытки</th><th>Время</th></tr>\n";
    // The number in the link must match the id that student_section writes for the same i, so both
    // loops go over students in the same order.
    for (size_t i = 0; i < students.size(); ++i) {
        const Totals t = totals_of(students[i]);
        out += "<tr><td><a href=\"#student-" + std::to_string(i + 1) + "\">" +
               escaped(students[i].name) + "</a></td><td class=\"n\">" +
               std::to_string(students[i].sessions.size()) + "</td><td class=\"n\">" +
               std::to_string(t.problems) + "</td><td class=\"n\">" +
               std::to_string(t.right_first) + " из " + std::to_string(t.questions) + " (" +
               percent(t.right_first, t.questions) + ")</td><td class=\"n\">" +
               minutes_seconds(t.seconds) + "</td></tr>\n";
    }
    out += "</table>\n";
    out += "<h3>Верно с первой попытки, по вопросам</h3>\n"
           "<p>Доля ответивших на вопрос, кто ответил верно с первой попытки.</p>\n" +
           questions_chart(students);
    out += "<h3>Время на задачу</h3>\n<p>В среднем по студентам (в скобках: сколько их).</p>\n" +
           time_chart(students);
    // Filled in by runs_chart, so it may be read only after that call.
    int demonstrations = 0;
    const std::string runs = runs_chart(students, demonstrations);
    out += "<h3>Моделирование манипулятора</h3>\n<p class=\"legend\"><span class=\"right\" "
           "style=\"background:#3a7\"></span>звенья следуют за схватом<span "
           "style=\"background:#c44\"></span>не следуют<span "
           "style=\"background:#aaa\"></span>не измерено</p>\n" +
           runs;
    if (demonstrations)
        out += "<p>Демонстрация: запусков " + std::to_string(demonstrations) +
               " (в диаграмму не входят).</p>\n";
    for (size_t i = 0; i < students.size(); ++i) out += student_section(students[i], i);
    return out + "</body>\n</html>\n";
}

} // namespace report
